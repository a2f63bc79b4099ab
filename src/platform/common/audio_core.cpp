/*
 * Fills sample buffers on demand: a pull takes the lock and asks the wide handler, else the 8-bit
 * one, else makes the tone or silence. Handlers, rates and tone are atomics, so they can change
 * without the lock, even from within a running handler. The handler setters count changes made
 * outside a pull, which lets a buffering backend notice them.
 */
#include "platform/common/audio_core.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <mutex>

#include "platform/audio.h"

namespace platform {
namespace {

std::atomic<AudioHandler> Handler{nullptr};
std::atomic<WideAudioHandler> WideHandler{nullptr};
constexpr uint32_t FallbackDeviceRateHz = 48000;
std::atomic<uint32_t> DeviceRateHz{FallbackDeviceRateHz};
std::atomic<uint32_t> RateNumerator{1193182};
std::atomic<uint32_t> RateDenominator{72};
std::atomic<int> ToneHz{0};
std::atomic<bool> DeviceOpen{false};
std::atomic<uint32_t> ProgramChanges{0};
std::mutex StreamLock;
// Per thread, so a handler replacing itself during its pull is told apart from another thread
// changing it at the same moment.
thread_local bool InsideHandler = false;
uint64_t TonePhase = 0;  // audio thread only

constexpr uint8_t ToneHigh = 128 + 40;
constexpr uint8_t ToneLow = 128 - 40;

}  // namespace

void AudioSetHandler(AudioHandler handler) {
    if (Handler.exchange(handler) != handler && !InsideHandler) ProgramChanges.fetch_add(1);
}
AudioHandler AudioGetHandler() {
    return Handler.load();
}

void AudioSetWideHandler(WideAudioHandler handler) {
    if (WideHandler.exchange(handler) != handler && !InsideHandler) ProgramChanges.fetch_add(1);
}
WideAudioHandler AudioGetWideHandler() {
    return WideHandler.load();
}
uint32_t AudioDeviceRateHz() {
    return DeviceRateHz.load();
}

void AudioSetRate(uint32_t numerator, uint32_t denominator) {
    RateNumerator.store(numerator);
    RateDenominator.store(denominator == 0 ? 1 : denominator);
}
uint32_t AudioRateNumerator() {
    return RateNumerator.load();
}
uint32_t AudioRateDenominator() {
    return RateDenominator.load();
}

void AudioLock() {
    // A pull holds this non-recursive mutex while its handler runs, so a handler taking it would
    // block on itself.
    assert(!InsideHandler && "the audio lock is never taken on the audio thread");
    StreamLock.lock();
}
void AudioUnlock() {
    StreamLock.unlock();
}
bool AudioDeviceOpen() {
    return DeviceOpen.load();
}
void AudioPull(uint8_t* out, int count) {
    detail::AudioCorePull(out, count);
}

namespace detail {

void AudioCorePull(uint8_t* out, int count) {
    std::lock_guard<std::mutex> hold(StreamLock);
    InsideHandler = true;
    int done = 0;
    if (WideAudioHandler wide = WideHandler.load()) {
        // 16-bit samples carried as 8-bit ones.
        constexpr int Chunk = 512;
        int16_t wideSamples[Chunk];
        for (; done < count; done += Chunk) {
            const int run = std::min(Chunk, count - done);
            wide(wideSamples, run);
            // Keeps the high byte and shifts it to unsigned: -32768 becomes 0, 0 becomes 128 and
            // 32767 becomes 255.
            for (int i = 0; i < run; ++i) out[done + i] = static_cast<uint8_t>((wideSamples[i] >> 8) + 128);
        }
        InsideHandler = false;
        return;
    }
    // The handler may remove itself part-way (the song ended); it still fills what it was given.
    if (AudioHandler handler = Handler.load()) {
        handler(out, count);
        done = count;
    }
    const int hz = ToneHz.load();
    if (done < count && hz > 0) {
        // Square wave: the phase counts in units of 1/(2 * hz) of a second times the rate.
        const uint64_t rateNum = RateNumerator.load();
        const uint64_t rateDen = RateDenominator.load();
        for (int i = done; i < count; ++i) {
            // At 1193182 / 72 samples per second and 440 Hz a half period lasts about 18.8
            // samples: phases 0 to 18 give 0, the high level, and phase 19 gives 1, the low one.
            const uint64_t halfPeriods = TonePhase * 2 * static_cast<uint64_t>(hz) * rateDen / rateNum;
            out[i] = (halfPeriods & 1) ? ToneLow : ToneHigh;
            ++TonePhase;
        }
    } else {
        // A pull filled by the 8-bit handler also ends here, so a tone after it starts at phase 0,
        // on the high level.
        TonePhase = 0;
        for (int i = done; i < count; ++i) out[i] = 128;
    }
    InsideHandler = false;
}

bool AudioCorePullWide(int16_t* out, int count) {
    // This test spares the lock when no wide handler is set; the one below is needed because the
    // handler can be removed while this thread waits for the lock.
    if (WideHandler.load() == nullptr) return false;
    std::lock_guard<std::mutex> hold(StreamLock);
    WideAudioHandler wide = WideHandler.load();
    if (wide == nullptr) return false;
    InsideHandler = true;
    wide(out, count);
    InsideHandler = false;
    return true;
}

uint32_t AudioCoreProgramChanges() {
    return ProgramChanges.load();
}
bool AudioCoreHandlerSet() {
    return Handler.load() != nullptr || WideHandler.load() != nullptr;
}

void AudioCoreSetDeviceRate(uint32_t rateHz) {
    DeviceRateHz.store(rateHz == 0 ? FallbackDeviceRateHz : rateHz);
}

void AudioCoreSetTone(int frequencyHz) {
    ToneHz.store(frequencyHz > 0 ? frequencyHz : 0);
}

void AudioCoreReset() {
    Handler.store(nullptr);
    WideHandler.store(nullptr);
    RateNumerator.store(1193182);
    RateDenominator.store(72);
    ToneHz.store(0);
    TonePhase = 0;
}

void AudioCoreSetDeviceOpen(bool open) {
    DeviceOpen.store(open);
}

}  // namespace detail
}  // namespace platform
