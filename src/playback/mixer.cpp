#include "playback/mixer.h"

#include <algorithm>
#include <utility>

#include "platform/memory.h"
#include "playback/sample_pick.h"
#include "playback/sequencer.h"

std::array<uint8_t, MixBufferSamples> MixBuffer;
std::atomic<uint16_t> ReadCursor;
std::atomic<uint8_t> FillHalf;

namespace {

constexpr int GainLevels = static_cast<int>(GainTable.size());
constexpr uint16_t SilentEnd = 65535;
constexpr int SumBias = 512;                 // four contributions of -128..127 lifted to 0..1020
constexpr uint32_t PositionMask = 0xFFFFFF;  // 16-bit position, 8-bit fraction

bool ExtensionsAllowed = true;

// A voice's state for one tick, in locals.
struct VoiceRun {
    const int8_t* bytes;
    uint32_t at;         // position << 8 | fraction
    uint32_t increment;  // 1/256 byte per sample
    uint32_t limit;      // the pass ends at this position: min(end, length, block size)
    uint32_t end;
    uint32_t length;
    uint32_t readable;
    uint32_t blockBytes;
    uint32_t repeatStart;
    uint32_t repeatLength;
    bool sounding;
    bool fellSilent;
    int gainLevel;
};

VoiceRun LoadVoice(const Voice& v, const ChannelEffects& fx) {
    VoiceRun r{};
    const uint16_t segment = v.sampleSegment;
    // Fallen silent, until a new note or a direct write gives the voice a new end.
    if (segment == 0 || (v.silent && v.end == SilentEnd)) return r;
    const auto* bytes = reinterpret_cast<const int8_t*>(platform::BlockData(segment));
    if (bytes == nullptr) return r;
    const int k = ((v.volume & fx.volumeMask) + 3) >> 2;
    r.bytes = bytes;
    r.gainLevel = std::min(k, GainLevels - 1);
    r.at = (uint32_t{v.position} << 8) | v.fraction;
    r.increment = v.step >> 1;
    r.end = v.end;
    r.length = v.length;
    // A block shorter than the recorded length is never read past its end.
    r.blockBytes = platform::BlockSize(segment);
    r.readable = std::min(r.length, r.blockBytes);
    r.limit = std::min(r.end, r.readable);
    r.repeatStart = v.repeatStart;
    r.repeatLength = v.repeatLength;
    r.sounding = true;
    return r;
}

// Writes back a voice that was sounding at the start of the tick. Only the audio thread writes
// a voice while it plays (the foreground writes under the audio lock), so plain stores serve.
void StoreVoice(const VoiceRun& r, Voice& v) {
    constexpr auto Relaxed = std::memory_order_relaxed;
    if (r.fellSilent) {
        v.silent.store(true, Relaxed);
        v.step.store(0, Relaxed);
        v.end.store(SilentEnd, Relaxed);
    } else {
        v.end.store(static_cast<uint16_t>(r.end), Relaxed);
    }
    v.position.store(static_cast<uint16_t>(r.at >> 8), Relaxed);
    v.fraction.store(static_cast<uint8_t>(r.at), Relaxed);
}

// At the end of a pass: back to the repeat, or silent for good.
void EndPass(VoiceRun& r) {
    if (r.repeatLength >= 2 && r.repeatStart < r.length && r.repeatStart < r.readable) {
        r.at = r.repeatStart << 8;
        r.end = (r.repeatStart + r.repeatLength) & 0xFFFF;
        r.limit = std::min(r.end, r.readable);
        return;
    }
    r.fellSilent = true;
    r.sounding = false;
}

// Samples the voice can play from here before its pass ends, or wanted when it plays them all.
uint32_t SamplesToPassEnd(const VoiceRun& r, uint32_t wanted) {
    // Only right after a repeat whose end wrapped below its start: one byte, then repeat again.
    if ((r.at >> 8) >= r.limit) return 1;
    const uint32_t room = (r.limit << 8) - r.at;
    if (room > wanted * r.increment) return wanted;  // most runs: no division
    return (room + r.increment - 1) / r.increment;
}

// The byte a voice reads for each sample of the tick; 0 where it does not sound, which
// contributes 0 under every formula.
void PickVoice(VoiceRun& r, int8_t* picked) {
    int i = 0;
    while (i < HalfSamples) {
        if (r.sounding && (r.at >> 8) >= r.limit) EndPass(r);
        if (!r.sounding) {
            std::fill(picked + i, picked + HalfSamples, int8_t{0});
            return;
        }
        if (r.increment == 0) {
            std::fill(picked + i, picked + HalfSamples, r.bytes[r.at >> 8]);
            return;
        }
        const auto wanted = static_cast<uint32_t>(HalfSamples - i);
        const int stop = i + static_cast<int>(std::min(wanted, SamplesToPassEnd(r, wanted)));
        // No pass ends inside the run; the position may pass 24 bits only at its very end.
        r.at = PickBytes(picked + i, stop - i, r.bytes, r.blockBytes, r.at, r.increment) & PositionMask;
        i = stop;
    }
}

// Adds one voice's contributions under formula K to the sums. The shifts are constants, so
// the loop is a few vector shifts and adds.
template <size_t K>
[[gnu::always_inline]] inline void AddContributions(int16_t* __restrict sums,
                                                    const int8_t* __restrict picked) {
    constexpr GainFormula f = GainTable[K];
    for (int i = 0; i < HalfSamples; ++i) {
        const int16_t s = picked[i];
        sums[i] = static_cast<int16_t>(sums[i] + (s >> f.firstShift) + f.sign * (s >> f.secondShift));
    }
}

template <size_t K>
void AddVoice(int16_t* __restrict sums, const int8_t* __restrict picked) {
    AddContributions<K>(sums, picked);
}

using VoiceAdder = void (*)(int16_t*, const int8_t*);
template <size_t... K>
constexpr std::array<VoiceAdder, sizeof...(K)> MakeAdders(std::index_sequence<K...>) {
    return {&AddVoice<K>...};
}

#if defined(__x86_64__) || defined(__i386__)
// The same loops twice as wide, for processors with 256-bit integer vectors.
template <size_t K>
__attribute__((target("avx2"))) void AddVoiceWide(int16_t* __restrict sums, const int8_t* __restrict picked) {
    AddContributions<K>(sums, picked);
}

template <size_t... K>
constexpr std::array<VoiceAdder, sizeof...(K)> MakeWideAdders(std::index_sequence<K...>) {
    return {&AddVoiceWide<K>...};
}

const std::array<VoiceAdder, GainTable.size()>& Adders() {
    static constexpr auto Narrow = MakeAdders(std::make_index_sequence<GainTable.size()>{});
    static constexpr auto Wide = MakeWideAdders(std::make_index_sequence<GainTable.size()>{});
    static const bool wide = __builtin_cpu_supports("avx2");
    return wide && ExtensionsAllowed ? Wide : Narrow;
}
#else
const std::array<VoiceAdder, GainTable.size()>& Adders() {
    static constexpr auto Narrow = MakeAdders(std::make_index_sequence<GainTable.size()>{});
    return Narrow;
}
#endif

// Voice by voice: the bytes each reads, then its contributions onto the sums, which start at
// the bias. The sums lie in 0..1020, so 16 bits hold them and no clipping is needed.
void MixHalf(uint8_t* __restrict out) {
    alignas(64) int8_t picked[HalfSamples];
    alignas(64) int16_t sums[HalfSamples];
    std::fill(sums, sums + HalfSamples, int16_t{SumBias});
    const auto& adders = Adders();
    for (int t = 0; t < VoiceCount; ++t) {
        VoiceRun r = LoadVoice(Voices[t], Channels[t]);
        if (!r.sounding) continue;  // contributes 0
        PickVoice(r, picked);
        adders[static_cast<size_t>(r.gainLevel)](sums, picked);
        StoreVoice(r, Voices[t]);
    }
    for (int i = 0; i < HalfSamples; ++i) out[i] = static_cast<uint8_t>(sums[i] >> 2);
}

}  // namespace

void InitMixer() {
    MixBuffer.fill(128);
    ReadCursor = 0;
    FillHalf = 0;
    UseProcessorExtensions(true);
}

void UseProcessorExtensions(bool on) {
    ExtensionsAllowed = on;
    UseByteShuffle(on);
}

void MixTick() {
    constexpr auto Relaxed = std::memory_order_relaxed;
    TicksMixed.store(TicksMixed.load(Relaxed) + 1, Relaxed);
    CountTick();  // may end the song; the tick is still rendered

    const uint8_t half = FillHalf.load(Relaxed);
    FillHalf.store(static_cast<uint8_t>(half ^ 1), Relaxed);

    MixHalf(MixBuffer.data() + half * HalfSamples);

    for (int t = 0; t < VoiceCount; ++t) {
        const int volume = Voices[t].volume.load(Relaxed) + Channels[t].volumeSlide.load(Relaxed);
        Voices[t].volume.store(static_cast<uint8_t>(std::clamp<int>(volume, 0, MaxVoiceVolume)), Relaxed);
    }
}
