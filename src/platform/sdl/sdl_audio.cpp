#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/audio.h"
#include "platform/common/audio_core.h"
#include "platform/sdl/hold_resampler.h"
#include "platform/sdl/quiet_stderr.h"

namespace platform::sdl {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int FallbackRateHz = 48000;
constexpr auto SilentTimerStep = std::chrono::milliseconds(10);

SDL_AudioDeviceID Device = 0;
std::atomic<uint32_t> DeviceRateHz{FallbackRateHz};
HoldResampler Resampler;  // audio thread only
std::thread SilentTimer;
std::atomic<bool> SilentTimerRun{false};

void AudioCallback(void*, Uint8* stream, int lengthBytes) {
    // The standard engine's samples are the device's own.
    if (detail::AudioCorePullWide(reinterpret_cast<int16_t*>(stream),
                                  lengthBytes / static_cast<int>(sizeof(int16_t))))
        return;
    Render(Resampler, reinterpret_cast<int16_t*>(stream), lengthBytes / static_cast<int>(sizeof(int16_t)),
           AudioRateNumerator(), AudioRateDenominator(), DeviceRateHz.load(), detail::AudioCorePull);
}

// The rate the default device runs at, where SDL can tell.
int PreferredRateHz() {
#if SDL_VERSION_ATLEAST(2, 24, 0)
    char* name = nullptr;
    SDL_AudioSpec spec{};
    if (SDL_GetDefaultAudioInfo(&name, &spec, 0) == 0) {
        SDL_free(name);
        if (spec.freq > 0) return spec.freq;
    }
#endif
    return FallbackRateHz;
}

bool OpenDevice() {
    const QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    SDL_AudioSpec have{};
    want.freq = PreferredRateHz();
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = DeviceBufferFrames;
    want.callback = AudioCallback;
    // Only the rate may differ from what was asked: SDL converts anything else itself.
    Device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    // Without a device the audio side stays up until the program ends: closing it now would
    // wait for the sound library's device watch to wake, a tenth of a second before the window.
    if (Device == 0) return false;
    DeviceRateHz.store(static_cast<uint32_t>(have.freq));
    detail::AudioCoreSetDeviceRate(static_cast<uint32_t>(have.freq));
    Resampler = HoldResampler{};
    SDL_PauseAudioDevice(Device, 0);
    return true;
}

// Without a device the song still runs, on a timer at the stream's rate, and is not heard.
void SilentTimerLoop() {
    uint8_t scratch[MaxPullSamples];
    auto last = Clock::now();
    uint64_t owedUnits = 0;  // in 1 / denominator samples
    while (SilentTimerRun.load()) {
        std::this_thread::sleep_for(SilentTimerStep);
        const auto now = Clock::now();
        const auto elapsedUs = std::chrono::duration_cast<std::chrono::microseconds>(now - last).count();
        last = now;
        owedUnits += static_cast<uint64_t>(elapsedUs) * AudioRateNumerator() / 1'000'000;
        const uint64_t den = AudioRateDenominator();
        while (owedUnits >= den) {
            const uint64_t samples = std::min<uint64_t>(owedUnits / den, MaxPullSamples);
            detail::AudioCorePull(scratch, static_cast<int>(samples));
            owedUnits -= samples * den;
        }
    }
}

void StopSilentTimer() {
    if (SilentTimer.joinable()) {
        SilentTimerRun.store(false);
        SilentTimer.join();
    }
}

}  // namespace

void StartAudio(bool wantDevice) {
    if (wantDevice && OpenDevice()) {
        detail::AudioCoreSetDeviceOpen(true);
        return;
    }
    SilentTimerRun.store(true);
    SilentTimer = std::thread(SilentTimerLoop);
    // A library that ends the process itself (Xlib when the display goes away) goes through
    // exit(): the timer stops there too, before the thread's record is destroyed.
    static const bool stopAtExit = std::atexit(StopSilentTimer) == 0;
    (void)stopAtExit;
}

void StopAudio() {
    if (Device != 0) {
        const QuietStderr quiet;
        SDL_CloseAudioDevice(Device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        Device = 0;
        detail::AudioCoreSetDeviceOpen(false);
    }
    StopSilentTimer();
}

}  // namespace platform::sdl
