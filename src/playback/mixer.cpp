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

// Adds one voice's contributions for one tick to sums, moving the voice along.
void MixVoice(Voice& v, const ChannelEffects& fx, std::array<int16_t, HalfSamples>& sums) {
    const uint16_t segment = v.sampleSegment;
    if (segment == 0 || v.silent) return;
    const int8_t* bytes = reinterpret_cast<const int8_t*>(platform::BlockData(segment));
    if (bytes == nullptr) return;

    const uint32_t length = v.length;
    const uint32_t repeatStart = v.repeatStart;
    const uint32_t repeatLength = v.repeatLength;
    // A block shorter than the recorded length is never read past its end.
    const uint32_t readable = std::min<uint32_t>(length, platform::BlockSize(segment));
    const uint32_t increment = v.step >> 1;
    const int k = ((v.volume & fx.volumeMask) + 3) >> 2;
    const std::array<int8_t, 256>& gain = Gains[std::min(k, GainLevels - 1)];

    uint32_t end = v.end;
    uint32_t limit = std::min(end, readable);
    uint32_t at = (uint32_t{v.position} << 8) | v.fraction;
    bool silent = false;
    for (int i = 0; i < HalfSamples; ++i) {
        if ((at >> 8) >= limit) {
            if (repeatLength >= 2 && repeatStart < length && repeatStart < readable) {
                at = repeatStart << 8;
                end = (repeatStart + repeatLength) & 0xFFFF;
                limit = std::min(end, readable);
            } else {
                silent = true;
                break;
            }
        }
        sums[i] = static_cast<int16_t>(sums[i] + gain[static_cast<uint8_t>(bytes[at >> 8])]);
        at = (at + increment) & PositionMask;
    }
    if (silent) {
        v.silent = true;
        v.step = 0;
        v.end = SilentEnd;
    } else {
        v.end = static_cast<uint16_t>(end);
    }
    v.position = static_cast<uint16_t>(at >> 8);
    v.fraction = static_cast<uint8_t>(at);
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

    std::array<int16_t, HalfSamples> sums;
    sums.fill(SumBias);
    for (int t = 0; t < VoiceCount; ++t) MixVoice(Voices[t], Channels[t], sums);
    uint8_t* out = MixBuffer.data() + half * HalfSamples;
    for (int i = 0; i < HalfSamples; ++i) out[i] = static_cast<uint8_t>(sums[i] >> 2);

    for (int t = 0; t < VoiceCount; ++t) {
        const int volume = Voices[t].volume + Channels[t].volumeSlide;
        Voices[t].volume = static_cast<uint8_t>(std::clamp(volume, 0, MaxVolume));
    }
}
