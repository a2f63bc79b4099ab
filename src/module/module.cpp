// Period and note conversion, sample blocks and the empty module.
#include "module/module.h"

#include <cstring>

#include "platform/memory.h"

namespace {

// The semitone of a period normalised to 27..53, indexed by period - 27 (B at the bottom, C at the top).
// clang-format off
constexpr std::array<uint8_t, 27> SemitoneOfPeriod = {
    11, 11,                 // 27..28  B
    10, 10,                 // 29..30  A#
     9,  9,                 // 31..32  A
     8,  8,                 // 33..34  G#
     7,  7,                 // 35..36  G
     6,  6,  6,             // 37..39  F#
     5,  5,                 // 40..41  F
     4,  4,                 // 42..43  E
     3,  3,                 // 44..45  D#
     2,  2,  2,             // 46..48  D
     1,  1,                 // 49..50  C#
     0,  0,  0,             // 51..53  C
};
// clang-format on

// The format's own periods for its three octaves (C-1 to B-3), as other trackers write them.
// Halving the octave-1 periods rounds three of them down by one; the rest are the same.
// clang-format off
constexpr std::array<std::array<uint16_t, 12>, 3> StandardPeriods = {{
    {856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453},
    {428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226},
    {214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113},
}};
// clang-format on

}  // namespace

uint16_t WrittenPeriod(uint8_t note) {
    if (note == 0) return 0;
    const unsigned octave = note >> 4;
    const unsigned semitone = note & 0x0F;
    if (octave >= 1 && octave <= 3 && semitone < 12) return StandardPeriods[octave - 1][semitone];
    return NoteToPeriod(note);
}

uint8_t PeriodToNote(uint16_t period) {
    if (period == 0) return 0;
    int octave = 5;
    unsigned p = period;
    while (p > 53) {
        p >>= 1;
        --octave;
    }
    while (p < 27) {
        p <<= 1;
        ++octave;
    }
    // Octaves below 0 wrap into the high note bytes, as the 8-bit result always did.
    return static_cast<uint8_t>(octave * 16 + SemitoneOfPeriod[p - 27]);
}

uint16_t NoteToPeriod(uint8_t note) {
    const unsigned semitone = note & 0x0F;
    const unsigned octave = note >> 4;
    if (semitone >= PeriodTable.size()) return 0;  // not a note; callers never pass one
    return static_cast<uint16_t>((PeriodTable[semitone] * 2u) >> octave);
}

bool AllocateBlock(uint16_t& segment, uint32_t paragraphs) {
    const uint16_t handle = platform::BlockAllocate(paragraphs);
    if (handle == 0) return false;
    segment = handle;
    return true;
}

void FreeBlock(uint16_t segment) {
    platform::BlockFree(segment);
}

void FreeAllSamples(Module& m) {
    for (InstrumentRecord& inst : m.instruments) {
        FreeBlock(inst.sampleSegment);
        inst.sampleSegment = 0;
    }
}

int8_t* SampleBytes(uint16_t segment) {
    return reinterpret_cast<int8_t*>(platform::BlockData(segment));
}

int8_t* WritableSampleBytes(InstrumentRecord& inst) {
    const uint16_t shared = inst.sampleSegment;
    if (shared == 0 || !platform::BlockShared(shared)) return SampleBytes(shared);
    const uint32_t size = platform::BlockSize(shared);
    uint16_t own = 0;
    if (!AllocateBlock(own, size / platform::ParagraphBytes)) return nullptr;
    std::memcpy(platform::BlockData(own), platform::BlockData(shared), size);
    FreeBlock(shared);
    inst.sampleSegment = own;
    return SampleBytes(own);
}

void ClearModule(Module& m) {
    FreeAllSamples(m);
    std::memset(&m, 0, sizeof m);
    SongOfOnePattern(m.orders, 0);
    m.restartByte = 120;
    m.patternCount = 1;
    for (InstrumentRecord& inst : m.instruments) {
        inst.repeatLength = 1;
        inst.volume = MaxInstrumentVolume;
    }
}
