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
    // Fallen silent, until a new note or a direct write gives the voice a new end.
    if (segment == 0 || (v.silent && v.end == SilentEnd)) return r;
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

// Mixes samples from..to-1 of the N moving voices on top of a constant bias. No voice reaches
// a pass end inside the run, so the loop tests nothing. Positions stay below limit << 8 (at
// most 0xFFFF00) plus one step; the 24-bit wrap waits for the end of the run.
template <int N>
void MixRun(uint8_t* __restrict out, int from, int to, int bias, VoiceRun* const* moving) {
    const int8_t* bytes[N > 0 ? N : 1];
    const int8_t* gain[N > 0 ? N : 1];
    uint32_t increment[N > 0 ? N : 1];
    uint32_t at[N > 0 ? N : 1];
    for (int n = 0; n < N; ++n) {
        bytes[n] = moving[n]->bytes;
        gain[n] = moving[n]->gain;
        increment[n] = moving[n]->increment;
        at[n] = moving[n]->at;
    }
    for (int i = from; i < to; ++i) {
        int sum = bias;
        for (int n = 0; n < N; ++n) {
            sum += gain[n][static_cast<uint8_t>(bytes[n][at[n] >> 8])];
            at[n] += increment[n];
        }
        out[i] = static_cast<uint8_t>(sum >> 2);
    }
    for (int n = 0; n < N; ++n) moving[n]->at = at[n] & PositionMask;
}

void MixHalf(uint8_t* __restrict out) {
    std::array<VoiceRun, VoiceCount> runs;
    for (int t = 0; t < VoiceCount; ++t) runs[t] = LoadVoice(Voices[t], Channels[t]);

    int i = 0;
    while (i < HalfSamples) {
        uint32_t run = static_cast<uint32_t>(HalfSamples - i);
        // Voices that do not move add the same contribution to every sample of the run.
        int bias = SumBias;
        std::array<VoiceRun*, VoiceCount> moving;
        int count = 0;
        for (VoiceRun& r : runs) {
            if (r.sounding && (r.at >> 8) >= r.limit) EndPass(r);
            if (!r.sounding) continue;
            if (r.increment == 0) {
                bias += r.gain[static_cast<uint8_t>(r.bytes[r.at >> 8])];
                continue;
            }
            run = std::min(run, SamplesToPassEnd(r));
            moving[count++] = &r;
        }
        const int stop = i + static_cast<int>(run);
        switch (count) {
            case 0:
                MixRun<0>(out, i, stop, bias, moving.data());
                break;
            case 1:
                MixRun<1>(out, i, stop, bias, moving.data());
                break;
            case 2:
                MixRun<2>(out, i, stop, bias, moving.data());
                break;
            case 3:
                MixRun<3>(out, i, stop, bias, moving.data());
                break;
            default:
                MixRun<4>(out, i, stop, bias, moving.data());
                break;
        }
        i = stop;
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
