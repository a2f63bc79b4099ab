#include "playback/output.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "module/editor_state.h"
#include "platform/audio.h"
#include "playback/mixer.h"
#include "playback/sequencer.h"
#include "playback/standard/standard_output.h"

uint8_t OutputDevice;
std::atomic<uint64_t> PlayedSamples;

namespace {

constexpr uint32_t TimerClockHz = 1193182;
constexpr uint32_t SampleDivisor = 72;  // speaker and Covox: one timer interrupt per sample
constexpr uint32_t DspClockHz = 1000000;
constexpr uint32_t DspTimeConstant = 0xC5;       // 1,000,000 / (256 - 197) Hz
constexpr uint32_t SoundBlasterDivisor = 23705;  // one timer interrupt per half
constexpr uint32_t SpeakerPeriodClocks = 72;

// The Sound Blaster's timer period in DSP samples, as an exact fraction (about 336.73).
constexpr uint64_t TickSamplesNumerator = uint64_t{SoundBlasterDivisor} * DspClockHz;
constexpr uint64_t TickSamplesDenominator = uint64_t{TimerClockHz} * (256 - DspTimeConstant);

// The Sound Blaster stands-in: samples left until the next timer interrupt and the remainder
// of the exact period, the DSP's place in the half it plays and the level it holds after it.
uint32_t SamplesToTick;
uint64_t TickRemainder;
uint16_t DspCursor;
uint16_t DspBytesLeft;
bool MixAfterHalf;
uint8_t HeldLevel;

uint32_t NextTickSamples() {
    TickRemainder += TickSamplesNumerator;
    const uint64_t samples = TickRemainder / TickSamplesDenominator;
    TickRemainder -= samples * TickSamplesDenominator;
    return static_cast<uint32_t>(samples);
}

void StopLocked();

// One MixTick from an output routine; at the song's end playback stops. false once stopped.
bool MixAndFollow() {
    MixTick();
    if (SongEnded) StopLocked();
    return Playing != 0;
}

void FillIdle(uint8_t* out, int from, int count, uint8_t level) {
    std::fill(out + from, out + count, level);
}

// The speaker line is held for (byte >> 1) + 1 clocks of the 72-clock period; counts of 72
// and more hold it for the whole period.
constexpr uint8_t PulseLevel(uint8_t byte) {
    const uint32_t clocks = std::min<uint32_t>((byte >> 1) + 1, SpeakerPeriodClocks);
    return static_cast<uint8_t>((clocks * 255 + SpeakerPeriodClocks / 2) / SpeakerPeriodClocks);
}

constexpr std::array<uint8_t, 256> MakeSpeakerLevels() {
    std::array<uint8_t, 256> levels{};
    for (int b = 0; b < 256; ++b) levels[b] = PulseLevel(static_cast<uint8_t>(b));
    return levels;
}
constexpr std::array<uint8_t, 256> SpeakerLevels = MakeSpeakerLevels();

// Speaker and Covox: one buffer byte per timer interrupt; crossing into a half mixes it.
template <bool Speaker>
void SampleOutput(uint8_t* out, int count) {
    int cursor = ReadCursor;
    int i = 0;
    while (i < count) {
        // The bytes up to the next half boundary, in one go.
        const int boundary = cursor < HalfSamples ? HalfSamples : MixBufferSamples;
        const int run = std::min(count - i, boundary - cursor);
        const uint8_t* from = MixBuffer.data() + cursor;
        if constexpr (Speaker) {
            for (int j = 0; j < run; ++j) out[i + j] = SpeakerLevels[from[j]];
        } else {
            std::memcpy(out + i, from, static_cast<size_t>(run));
        }
        i += run;
        cursor += run;
        if (cursor == boundary) {
            if (cursor == MixBufferSamples) cursor = 0;
            ReadCursor = static_cast<uint16_t>(cursor);
            if (!MixAndFollow()) break;  // the half just mixed is never played
        }
    }
    ReadCursor = static_cast<uint16_t>(cursor);
    PlayedSamples.fetch_add(static_cast<uint64_t>(i), std::memory_order_relaxed);
    FillIdle(out, i, count, Speaker ? SpeakerLevel(128) : 128);
}

void SpeakerOutput(uint8_t* out, int count) {
    SampleOutput<true>(out, count);
}
void CovoxOutput(uint8_t* out, int count) {
    SampleOutput<false>(out, count);
}

// Sound Blaster: each timer interrupt has the DSP play the half at ReadCursor (every second
// one starts a transfer of the whole buffer) while the mixer refills the other half. The
// DSP is a little faster than the timer, so the last level holds until the next interrupt.
// The mix is done once the half has been sent: the bytes are the same, and a song that ends
// in that tick leaves the half before it whole in the stream.
void SoundBlasterOutput(uint8_t* out, int count) {
    int i = 0;
    while (i < count) {
        if (SamplesToTick == 0) {
            DspCursor = ReadCursor;
            DspBytesLeft = HalfSamples;
            MixAfterHalf = true;
            ReadCursor = static_cast<uint16_t>(DspCursor == 0 ? HalfSamples : 0);
            SamplesToTick = NextTickSamples();
        }
        if (DspBytesLeft > 0) {
            const int run = std::min<int>(count - i, DspBytesLeft);
            std::memcpy(out + i, MixBuffer.data() + DspCursor, static_cast<size_t>(run));
            HeldLevel = out[i + run - 1];
            i += run;
            DspCursor = static_cast<uint16_t>(DspCursor + run);
            DspBytesLeft = static_cast<uint16_t>(DspBytesLeft - run);
            SamplesToTick -= static_cast<uint32_t>(run);
        } else {
            const int run = std::min<int>(count - i, static_cast<int>(SamplesToTick));
            std::fill(out + i, out + i + run, HeldLevel);
            i += run;
            SamplesToTick -= static_cast<uint32_t>(run);
        }
        if (DspBytesLeft == 0 && MixAfterHalf) {
            MixAfterHalf = false;
            if (!MixAndFollow()) break;
        }
    }
    PlayedSamples.fetch_add(static_cast<uint64_t>(i), std::memory_order_relaxed);
    FillIdle(out, i, count, 128);
}

bool OwnHandler(platform::AudioHandler handler) {
    return handler == SpeakerOutput || handler == CovoxOutput || handler == SoundBlasterOutput;
}

void StopLocked() {
    if (Playing != 0) {
        if (OwnHandler(platform::AudioGetHandler())) platform::AudioSetHandler(nullptr);
        Playing = 0;
    }
}

}  // namespace

DeviceRate OutputRate(uint8_t device) {
    if (device == DeviceSoundBlaster) return {DspClockHz, 256 - DspTimeConstant};
    return {TimerClockHz, SampleDivisor};
}

DeviceRate TickRate(uint8_t device) {
    if (device == DeviceSoundBlaster) return {TimerClockHz, SoundBlasterDivisor};
    return {TimerClockHz, SampleDivisor * HalfSamples};
}

uint8_t SpeakerLevel(uint8_t byte) {
    return PulseLevel(byte);
}

void InitPlayback() {
    StopStandardPlayback();
    if (OwnHandler(platform::AudioGetHandler())) platform::AudioSetHandler(nullptr);
    InitSequencer();
    InitMixer();
    PlayedSamples = 0;
    SamplesToTick = 0;
    TickRemainder = 0;
    DspCursor = 0;
    DspBytesLeft = 0;
    MixAfterHalf = false;
    HeldLevel = 128;
}

namespace {

platform::AudioHandler DeviceRoutine() {
    return OutputDevice == DeviceSoundBlaster ? SoundBlasterOutput
           : OutputDevice == DeviceCovox      ? CovoxOutput
                                              : SpeakerOutput;
}

// Everything a start does but pointing the timer at the output routine; true when the song
// has a first tick to play.
bool PrepareStart(Module& m) {
    ResetPlayState(m);
    ReadCursor = 0;
    FillHalf = 0;
    PlayedSamples = 0;
    TickRemainder = 0;
    SamplesToTick = NextTickSamples();  // the first interrupt comes one timer period later
    DspBytesLeft = 0;
    MixAfterHalf = false;
    HeldLevel = 128;
    Playing = 1;
    // The first half holds row 0 before output begins.
    return MixAndFollow();
}

}  // namespace

void StartPlayback(Module& m) {
    if (Playing != 0 || OutputDevice > DeviceSoundBlaster) return;
    // The design's engine plays four channels; a song of any other count plays through the
    // standard engine.
    const SongChannels* channels = ChannelsOfSong(m);
    if (UseStandardEngine || (channels != nullptr && channels->count != TrackCount)) {
        StartStandardPlayback(m);
        return;
    }
    platform::AudioLock();
    if (PrepareStart(m)) {
        const DeviceRate rate = OutputRate(OutputDevice);
        platform::AudioSetRate(rate.numerator, rate.denominator);
        platform::AudioSetHandler(DeviceRoutine());
    }
    platform::AudioUnlock();
}

void StartRendering(Module& m) {
    if (Playing != 0 || OutputDevice > DeviceSoundBlaster) return;
    platform::AudioLock();
    PrepareStart(m);
    platform::AudioUnlock();
}

void RenderOutput(uint8_t* out, int count) {
    if (Playing != 0) {
        DeviceRoutine()(out, count);
    } else {
        FillIdle(out, 0, count, OutputDevice == DeviceSpeaker ? SpeakerLevel(128) : 128);
    }
}

void StopPlayback() {
    StopStandardPlayback();
    platform::AudioLock();
    StopLocked();
    platform::AudioUnlock();
}

PlaybackScope::~PlaybackScope() {
    StopPlayback();
}
