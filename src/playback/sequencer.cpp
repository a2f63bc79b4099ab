#include "playback/sequencer.h"

#include <algorithm>

#include "platform/audio.h"
#include "playback/output.h"

Module* PlayedModule = nullptr;
std::atomic<uint16_t> PlayRow{0};
std::atomic<uint16_t> PlayPattern{0};
std::atomic<uint16_t> PlayPosition{0};
std::atomic<uint8_t> Speed{StartSpeed};
std::atomic<uint8_t> TickCountdown{0};
std::atomic<uint16_t> Playing{0};
std::array<Voice, VoiceCount> Voices{};
std::array<ChannelEffects, VoiceCount> Channels{};
std::atomic<uint32_t> RowsPlayed{0};
std::atomic<uint32_t> TicksMixed{0};

namespace {

constexpr uint16_t LastRow = RowsPerPattern - 1;
constexpr uint8_t MaxVolume = 63;
constexpr uint16_t FirstEndMark = MaxPatterns;  // order entries of 60 and more end the song

void ApplyCommand(const PatternCell& cell, Voice& v, ChannelEffects& fx, uint16_t& row) {
    const uint8_t p = cell.effectParam;
    switch (cell.effectCommand & 0x0F) {
        case 0x1:
            v.step = static_cast<uint16_t>(v.step + SlideRamp[std::min<int>(p, 64)]);
            break;
        case 0x2:
            v.step = static_cast<uint16_t>(v.step - SlideRamp[std::min<int>(p, 64)]);
            break;
        case 0xA:
            fx.volumeSlide = static_cast<int16_t>(p >= 16 ? p >> 4 : -p);
            break;
        case 0xB:
            row = static_cast<uint16_t>(p - 1);
            break;
        case 0xC:
            v.volume = std::min<uint8_t>(p, MaxVolume);
            break;
        case 0xD:
            row = LastRow;
            break;
        case 0xF:
            Speed = p;
            TickCountdown = p;
            break;
        default:
            break;
    }
}

}  // namespace

void ResetPlayState(Module& m) {
    // The audio thread reads all of this while a song plays; it changes only with the stream held.
    platform::AudioLock();
    PlayedModule = &m;
    TickCountdown = 1;
    PlayRow = 0;
    PlayPosition = 0;
    PlayPattern = m.orders[0];
    Speed = StartSpeed;
    for (Voice& v : Voices) {
        v.end = 1;
        v.step = 0;
        v.volume = 0;
        v.fraction = 0;
        v.position = 0;
        v.sampleSegment = m.instruments[0].sampleSegment;
        v.repeatStart = 0;
        v.repeatLength = 1;
        v.length = 1;
        v.silent = false;
    }
    for (ChannelEffects& fx : Channels) {
        fx.volumeSlide = 0;
        fx.volumeMask = MaxVolume;
    }
    RowsPlayed = 0;
    TicksMixed = 0;
    platform::AudioUnlock();
}

void RowStep() {
    TickCountdown = Speed.load();
    const Module& m = *PlayedModule;
    uint16_t row = PlayRow;
    uint16_t pattern = PlayPattern;
    if (row > LastRow) {
        const uint16_t position = static_cast<uint16_t>(PlayPosition + 1);
        PlayPosition = position;
        PlayRow = 0;
        row = 0;
        if (position >= OrderCount || m.orders[position] >= FirstEndMark) {
            StopPlayback();
            return;
        }
        pattern = m.orders[position];
        PlayPattern = pattern;
    }
    if (pattern >= FirstEndMark) {
        StopPlayback();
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
            v.volume = std::min<uint8_t>(static_cast<uint8_t>(inst.volume & 0xFF), MaxVolume);
            fx.volumeSlide = 0;
        }
        const int semitone = cell.note & 0x0F;
        if (cell.note != 0 && semitone < 12) {
            const int shift = static_cast<uint8_t>(0x7F - cell.note) >> 4;
            v.step = static_cast<uint16_t>(SemitoneSteps[semitone] >> shift);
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
