#include "playback/mixer.h"

#include <algorithm>

#include "platform/memory.h"
#include "playback/sequencer.h"

std::array<uint8_t, MixBufferSamples> MixBuffer{};
std::atomic<uint16_t> ReadCursor{0};
std::atomic<uint8_t> FillHalf{0};

namespace {

constexpr int GainLevels = static_cast<int>(GainTable.size());
constexpr uint16_t SilentEnd = 65535;
constexpr int MaxVolume = 63;
constexpr int SumBias = 512;                 // four contributions of -128..127 lifted to 0..1020
constexpr uint32_t PositionMask = 0xFFFFFF;  // 16-bit position, 8-bit fraction

using GainLookup = std::array<std::array<int8_t, 256>, GainLevels>;

// Every formula applied to every sample byte once, so the loop costs one table read.
constexpr GainLookup MakeGainLookup() {
    GainLookup table{};
    for (int k = 0; k < GainLevels; ++k)
        for (int b = 0; b < 256; ++b) table[k][b] = static_cast<int8_t>(ApplyGain(k, static_cast<int8_t>(b)));
    return table;
}
constexpr GainLookup Gains = MakeGainLookup();

// A voice's state for one tick, in locals. A voice that does not sound reads a zero byte
// without moving, which contributes 0 under every formula.
struct VoiceRun {
    const int8_t* bytes;
    const int8_t* gain;
    uint32_t at;         // position << 8 | fraction
    uint32_t increment;  // 1/256 byte per sample
    uint32_t limit;      // the pass ends at this position: min(end, length, block size)
    uint32_t end;
    uint32_t length;
    uint32_t readable;
    uint32_t repeatStart;
    uint32_t repeatLength;
    bool sounding;
    bool fellSilent;
    uint32_t silentAt;  // where a voice that fell silent stopped
};

constexpr int8_t ZeroByte[1] = {0};

VoiceRun LoadVoice(const Voice& v, const ChannelEffects& fx) {
    VoiceRun r{ZeroByte, Gains[0].data(), 0, 0, 0, 0, 0, 0, 0, 0, false, false, 0};
    const uint16_t segment = v.sampleSegment;
    if (segment == 0 || v.silent) return r;
    const auto* bytes = reinterpret_cast<const int8_t*>(platform::BlockData(segment));
    if (bytes == nullptr) return r;
    const int k = ((v.volume & fx.volumeMask) + 3) >> 2;
    r.bytes = bytes;
    r.gain = Gains[std::min(k, GainLevels - 1)].data();
    r.at = (uint32_t{v.position} << 8) | v.fraction;
    r.increment = v.step >> 1;
    r.end = v.end;
    r.length = v.length;
    // A block shorter than the recorded length is never read past its end.
    r.readable = std::min<uint32_t>(r.length, platform::BlockSize(segment));
    r.limit = std::min(r.end, r.readable);
    r.repeatStart = v.repeatStart;
    r.repeatLength = v.repeatLength;
    r.sounding = true;
    return r;
}

void StoreVoice(const VoiceRun& r, Voice& v) {
    if (!r.sounding && !r.fellSilent) return;
    const uint32_t at = r.fellSilent ? r.silentAt : r.at;
    if (r.fellSilent) {
        v.silent = true;
        v.step = 0;
        v.end = SilentEnd;
    } else {
        v.end = static_cast<uint16_t>(r.end);
    }
    v.position = static_cast<uint16_t>(at >> 8);
    v.fraction = static_cast<uint8_t>(at);
}

// At the end of a pass: back to the repeat, or silent for good.
void EndPass(VoiceRun& r) {
    if (r.repeatLength >= 2 && r.repeatStart < r.length && r.repeatStart < r.readable) {
        r.at = r.repeatStart << 8;
        r.end = (r.repeatStart + r.repeatLength) & 0xFFFF;
        r.limit = std::min(r.end, r.readable);
        return;
    }
    r = VoiceRun{ZeroByte, Gains[0].data(), 0, 0, 0, 0, 0, 0, 0, 0, false, true, r.at};
}

// Samples the voice can play from here before its pass ends.
uint32_t SamplesToPassEnd(const VoiceRun& r) {
    if (!r.sounding || r.increment == 0) return HalfSamples;
    // Only right after a repeat whose end wrapped below its start: one byte, then repeat again.
    if ((r.at >> 8) >= r.limit) return 1;
    return ((r.limit << 8) - r.at + r.increment - 1) / r.increment;
}

void MixHalf(uint8_t* __restrict out) {
    std::array<VoiceRun, VoiceCount> runs;
    for (int t = 0; t < VoiceCount; ++t) runs[t] = LoadVoice(Voices[t], Channels[t]);

    int i = 0;
    while (i < HalfSamples) {
        uint32_t run = static_cast<uint32_t>(HalfSamples - i);
        for (VoiceRun& r : runs) {
            if (r.sounding && (r.at >> 8) >= r.limit) EndPass(r);
            run = std::min(run, SamplesToPassEnd(r));
        }
        // No voice reaches a pass end inside the run, so the loop tests nothing. Positions stay
        // below limit << 8 (at most 0xFFFF00) plus one step; the 24-bit wrap waits for its end.
        const int8_t *b0 = runs[0].bytes, *b1 = runs[1].bytes, *b2 = runs[2].bytes, *b3 = runs[3].bytes;
        const int8_t *g0 = runs[0].gain, *g1 = runs[1].gain, *g2 = runs[2].gain, *g3 = runs[3].gain;
        const uint32_t d0 = runs[0].increment, d1 = runs[1].increment, d2 = runs[2].increment,
                       d3 = runs[3].increment;
        uint32_t a0 = runs[0].at, a1 = runs[1].at, a2 = runs[2].at, a3 = runs[3].at;
        for (const int stop = i + static_cast<int>(run); i < stop; ++i) {
            const int sum = SumBias + g0[static_cast<uint8_t>(b0[a0 >> 8])] +
                            g1[static_cast<uint8_t>(b1[a1 >> 8])] + g2[static_cast<uint8_t>(b2[a2 >> 8])] +
                            g3[static_cast<uint8_t>(b3[a3 >> 8])];
            out[i] = static_cast<uint8_t>(sum >> 2);
            a0 += d0;
            a1 += d1;
            a2 += d2;
            a3 += d3;
        }
        runs[0].at = a0 & PositionMask;
        runs[1].at = a1 & PositionMask;
        runs[2].at = a2 & PositionMask;
        runs[3].at = a3 & PositionMask;
    }
    for (int t = 0; t < VoiceCount; ++t) StoreVoice(runs[t], Voices[t]);
}

}  // namespace

void MixTick() {
    TicksMixed.fetch_add(1, std::memory_order_relaxed);
    const uint8_t countdown = static_cast<uint8_t>(TickCountdown - 1);
    TickCountdown = countdown;
    if (countdown == 0) {
        for (ChannelEffects& fx : Channels) fx.volumeSlide = 0;
        RowStep();  // may end the song; the tick is still rendered
    }

    const uint8_t half = FillHalf;
    FillHalf = static_cast<uint8_t>(half ^ 1);

    MixHalf(MixBuffer.data() + half * HalfSamples);

    for (int t = 0; t < VoiceCount; ++t) {
        const int volume = Voices[t].volume + Channels[t].volumeSlide;
        Voices[t].volume = static_cast<uint8_t>(std::clamp(volume, 0, MaxVolume));
    }
}
