#include "playback/sequencer.h"

#include <algorithm>

Module* PlayedModule;
std::atomic<uint32_t> MutedTracks{0};
std::atomic<bool> MutesAtStart{false};
std::atomic<uint16_t> PlayRow;
std::atomic<uint16_t> PlayPattern;
std::atomic<uint16_t> PlayPosition;
std::atomic<uint8_t> Speed;
std::atomic<uint8_t> TickCountdown;
std::atomic<uint16_t> Playing;
std::array<Voice, VoiceCount> Voices;
std::array<ChannelEffects, VoiceCount> Channels;
std::atomic<uint32_t> RowsPlayed;
std::atomic<uint32_t> TicksMixed;
std::atomic<bool> SongEnded;
std::atomic<bool> LoopPlay;
std::atomic<uint32_t> SongPasses;
std::atomic<uint32_t> EndAfterPasses;

namespace {

constexpr uint16_t LastRow = RowsPerPattern - 1;
constexpr uint16_t FirstEndMark = MaxPatterns;  // order entries of 60 and more end the song

// The rows played in this pass, one bit per row for each order position (audio thread).
std::array<uint64_t, OrderCount> RowsSeen;

void SetVoice(Voice& v, uint16_t end, uint16_t segment, uint16_t repeatLength, uint16_t length) {
    v.end = end;
    v.step = 0;
    v.volume = 0;
    v.fraction = 0;
    v.position = 0;
    v.sampleSegment = segment;
    v.repeatStart = 0;
    v.repeatLength = repeatLength;
    v.length = length;
    v.silent = false;
}

// True when the row at (position, row) completes the pass limit; else it is marked as played,
// and a row played before starts a new pass.
bool CompletesPasses(uint16_t position, uint16_t row) {
    if (position >= OrderCount) return false;
    const uint64_t bit = uint64_t{1} << row;
    if ((RowsSeen[position] & bit) != 0) {
        const uint32_t passes = SongPasses + 1;
        SongPasses = passes;
        const uint32_t limit = EndAfterPasses;
        if (limit != 0 && passes >= limit) return true;
        RowsSeen.fill(0);
    }
    RowsSeen[position] |= bit;
    return false;
}

void ApplyCommand(const PatternCell& cell, Voice& v, ChannelEffects& fx, uint16_t& row) {
    const uint8_t p = cell.effectParam;
    switch (cell.effectCommand & 0x0F) {
        case EffectPortamentoUp:
            v.step = static_cast<uint16_t>(v.step + SlideRamp[std::min<int>(p, 64)]);
            break;
        case EffectPortamentoDown:
            v.step = static_cast<uint16_t>(v.step - SlideRamp[std::min<int>(p, 64)]);
            break;
        case EffectVolumeSlide:
            fx.volumeSlide = static_cast<int16_t>(p >= 16 ? p >> 4 : -p);
            break;
        case EffectPositionJump:
            row = static_cast<uint16_t>(p - 1);
            break;
        case EffectSetVolume:
            v.volume = std::min<uint8_t>(p, MaxVoiceVolume);
            break;
        case EffectPatternBreak:
            row = LastRow;
            break;
        case EffectSetSpeed:
            Speed = p;
            TickCountdown = p;
            break;
        default:
            break;
    }
}

// Every channel audible with no slide, the counts of a start and no row seen in this pass.
void ResetChannelsAndCounters() {
    const uint32_t muted = MutesAtStart.load() ? MutedTracks.load() : 0;
    for (int t = 0; t < VoiceCount; ++t) {
        Channels[t].volumeSlide = 0;
        Channels[t].volumeMask = (muted >> t) & 1 ? 0 : MaxVoiceVolume;
    }
    RowsPlayed = 0;
    TicksMixed = 0;
    SongEnded = false;
    SongPasses = 0;
    RowsSeen.fill(0);
}

}  // namespace

uint16_t NoteStep(uint8_t note) {
    const int shift = static_cast<uint8_t>(0x7F - note) >> 4;
    return static_cast<uint16_t>(SemitoneSteps[note & 0x0F] >> shift);
}

void InitSequencer() {
    PlayedModule = nullptr;
    PlayRow = 0;
    PlayPattern = 0;
    PlayPosition = 0;
    Speed = StartSpeed;
    TickCountdown = 0;
    Playing = 0;
    for (Voice& v : Voices) SetVoice(v, 0, 0, 0, 0);
    MutedTracks = 0;
    MutesAtStart = false;
    ResetChannelsAndCounters();
    EndAfterPasses = 0;
    LoopPlay = false;
}

void ResetPlayState(Module& m) {
    PlayedModule = &m;
    TickCountdown = 1;
    PlayRow = 0;
    PlayPosition = 0;
    PlayPattern = m.orders[0];
    Speed = StartSpeed;
    for (Voice& v : Voices) SetVoice(v, 1, m.instruments[0].sampleSegment, 1, 1);
    ResetChannelsAndCounters();
}

void RowStep() {
    TickCountdown = Speed.load();
    const Module& m = *PlayedModule;
    uint16_t row = PlayRow;
    uint16_t pattern = PlayPattern;
    if (row > LastRow) {
        uint16_t position = static_cast<uint16_t>(PlayPosition + 1);
        PlayPosition = position;
        PlayRow = 0;
        row = 0;
        if (position >= OrderCount || m.orders[position] >= FirstEndMark) {
            if (!LoopPlay.load(std::memory_order_relaxed)) {
                SongEnded = true;
                return;
            }
            // Round again from the first entry, with the voices and the speed as they are.
            position = 0;
            PlayPosition = position;
        }
        pattern = m.orders[position];
        PlayPattern = pattern;
    }
    if (pattern >= FirstEndMark || CompletesPasses(PlayPosition, row)) {
        SongEnded = true;
        return;
    }

    // Tracks in order, and in each the instrument, the note, the command: the last writer of
    // the row counter or the speed wins.
    uint16_t nextRow = row;
    for (int t = 0; t < VoiceCount; ++t) {
        const PatternCell& cell = m.patterns[pattern][row][t];
        Voice& v = Voices[t];
        ChannelEffects& fx = Channels[t];
        if (cell.instrument >= 1 && cell.instrument <= InstrumentCount) {
            const InstrumentRecord& inst = Instrument(m, cell.instrument);
            v.length = inst.length;
            v.sampleSegment = inst.sampleSegment;
            v.repeatStart = inst.repeatStart;
            v.repeatLength = inst.repeatLength;
            // The high byte of the word is the MOD finetune, not part of the volume.
            v.volume = std::min<uint8_t>(static_cast<uint8_t>(inst.volume & 0xFF), MaxVoiceVolume);
            fx.volumeSlide = 0;
        }
        const int semitone = cell.note & 0x0F;
        if (cell.note != 0 && semitone < 12) {
            v.step = NoteStep(cell.note);
            v.end = v.length.load();
            v.fraction = 0;
            v.position = 0;
            v.silent = false;
            fx.volumeSlide = 0;
        }
        ApplyCommand(cell, v, fx, nextRow);
    }
    PlayRow = static_cast<uint16_t>(nextRow + 1);
    RowsPlayed.fetch_add(1, std::memory_order_relaxed);
}

void CountTick() {
    const uint8_t countdown = static_cast<uint8_t>(TickCountdown.load(std::memory_order_relaxed) - 1);
    TickCountdown.store(countdown, std::memory_order_relaxed);
    if (countdown != 0) return;
    for (ChannelEffects& fx : Channels) fx.volumeSlide.store(0, std::memory_order_relaxed);
    RowStep();
}

uint64_t SongTicks(Module& m, uint32_t passes) {
    const uint32_t limit = EndAfterPasses;
    ResetPlayState(m);
    EndAfterPasses = std::max<uint32_t>(passes, 1);
    // Every row step plays a row not yet played in its pass or completes one, so this ends.
    uint64_t ticks = 0;
    while (true) {
        CountTick();
        if (SongEnded) break;
        ++ticks;
    }
    EndAfterPasses = limit;
    return ticks;
}

void CopyVoice(Voice& to, const Voice& from) {
    to.end = from.end.load();
    to.step = from.step.load();
    to.volume = from.volume.load();
    to.fraction = from.fraction.load();
    to.position = from.position.load();
    to.sampleSegment = from.sampleSegment.load();
    to.repeatStart = from.repeatStart.load();
    to.repeatLength = from.repeatLength.load();
    to.length = from.length.load();
    to.silent = from.silent.load();
}
