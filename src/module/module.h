// The module in memory: the song every other subsystem works on.
#pragma once
#include <array>
#include <cstdint>

constexpr int InstrumentCount = 31;
constexpr int MaxPatterns = 60;
constexpr int RowsPerPattern = 64;
constexpr int TrackCount = 4;
constexpr int OrderCount = 128;
constexpr int LastOrder = OrderCount - 1;
constexpr uint8_t EndOfSong = 99;
// The loudest an instrument is set (a voice plays at most MaxVoiceVolume).
constexpr uint16_t MaxInstrumentVolume = 64;

struct InstrumentRecord {
    uint8_t name[22];
    uint16_t length;         // sample bytes, 0 = no sample
    uint16_t volume;         // volume word; a MOD's finetune sits in its high byte
    uint16_t repeatStart;    // bytes
    uint16_t repeatLength;   // bytes; below 2 = no repeat
    uint16_t sampleSegment;  // handle of the sample block, 0 = none
};

struct PatternCell {
    uint8_t note;  // octave * 16 + semitone, 0 = no note
    uint8_t effectParam;
    uint8_t effectCommand;  // 0..15
    uint8_t instrument;     // 1..31, 0 = keep the track's instrument

    bool operator==(const PatternCell&) const = default;
};

// The effect commands of a cell, by their numbers. The design's engine plays 1, 2 and A to F
// (B there goes to row p of the same pattern) and shows and edits 4; the standard engine plays
// them all as the format's common players do.
enum EffectCommand : uint8_t {
    EffectArpeggio = 0x0,
    EffectPortamentoUp = 0x1,
    EffectPortamentoDown = 0x2,
    EffectTonePortamento = 0x3,
    EffectVibrato = 0x4,
    EffectTonePortamentoVolumeSlide = 0x5,
    EffectVibratoVolumeSlide = 0x6,
    EffectTremolo = 0x7,
    EffectPanning = 0x8,
    EffectSampleOffset = 0x9,
    EffectVolumeSlide = 0xA,
    EffectPositionJump = 0xB,
    EffectSetVolume = 0xC,
    EffectPatternBreak = 0xD,
    EffectExtended = 0xE,  // the parameter's high digit names one of ExtendedCommand
    EffectSetSpeed = 0xF,
};

// The commands of E, by the high digit of its parameter (the standard engine's).
enum ExtendedCommand : uint8_t {
    ExtendedFilter = 0x0,
    ExtendedFinePortamentoUp = 0x1,
    ExtendedFinePortamentoDown = 0x2,
    ExtendedGlissando = 0x3,
    ExtendedVibratoWaveform = 0x4,
    ExtendedSetFinetune = 0x5,
    ExtendedPatternLoop = 0x6,
    ExtendedTremoloWaveform = 0x7,
    ExtendedRetrigger = 0x9,
    ExtendedFineVolumeUp = 0xA,
    ExtendedFineVolumeDown = 0xB,
    ExtendedNoteCut = 0xC,
    ExtendedNoteDelay = 0xD,
    ExtendedPatternDelay = 0xE,
    ExtendedInvertLoop = 0xF,
};

using OrderTable = std::array<uint8_t, OrderCount>;
using Pattern = PatternCell[RowsPerPattern][TrackCount];

// The song is pattern p once: order 0 plays it, the rest are end marks.
inline void SongOfOnePattern(OrderTable& orders, uint8_t p) {
    orders.fill(EndOfSong);
    orders[0] = p;
}

struct Module {
    uint8_t name[20];
    InstrumentRecord instruments[InstrumentCount];  // instrument n is instruments[n - 1]
    uint8_t patternCount;
    uint8_t restartByte;
    OrderTable orders;
    Pattern patterns[MaxPatterns];
};

static_assert(sizeof(InstrumentRecord) == 32);
static_assert(sizeof(PatternCell) == 4);
static_assert(sizeof(Module) == 62582, "the module block keeps its size");

// The twelve Amiga periods of octave 1, C to B.
constexpr std::array<uint16_t, 12> PeriodTable = {856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453};

inline InstrumentRecord& Instrument(Module& m, int number) {
    return m.instruments[number - 1];
}
inline const InstrumentRecord& Instrument(const Module& m, int number) {
    return m.instruments[number - 1];
}

uint8_t PeriodToNote(uint16_t period);
uint16_t NoteToPeriod(uint8_t note);
// The period a note is written to a MOD file with (0 for no note): the format's own within
// its three octaves, NoteToPeriod beyond them.
uint16_t WrittenPeriod(uint8_t note);

// Sample blocks: paragraphs of 16 bytes; the handle goes into sampleSegment.
bool AllocateBlock(uint16_t& segment, uint32_t paragraphs);
void FreeBlock(uint16_t segment);
void FreeAllSamples(Module& m);
// The sample bytes of a block (nullptr for 0).
int8_t* SampleBytes(uint16_t segment);
// The instrument's sample bytes for a change in place: a block that another holder (the undo
// history) shares is first copied into a block of the instrument's own. nullptr without a
// block, or without memory for the copy (the instrument keeps the shared block then).
int8_t* WritableSampleBytes(InstrumentRecord& inst);
// Paragraphs for a sample of length bytes, rounded up without 16-bit overflow.
constexpr uint32_t ParagraphsFor(uint32_t lengthBytes) {
    return (lengthBytes + 15) / 16;
}

// The empty module: samples released, everything zero, orders 99 but entry 0, restart 120,
// one pattern, every instrument at volume 64 with repeat length 1.
void ClearModule(Module& m);
