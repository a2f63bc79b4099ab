/*
 * Hands the sound stream to the page through exported functions, or uses it up unheard by the
 * clock while no audio node runs. Both ways pull from the same audio core, so A.nodeRunning stops
 * AudioCatchUp once the node plays; otherwise the stream would run too fast.
 */
#include "platform/web/web_audio.h"

#include <emscripten.h>

#include <algorithm>
#include <vector>

#include "platform/audio.h"
#include "platform/common/audio_core.h"
#include "platform/sdl/hold_resampler.h"

namespace platform::web {
namespace {

struct AudioState {
    bool nodeRunning = false;
    uint32_t nodeRateHz = 48000;
    sdl::HoldResampler resampler;
    std::vector<int16_t> frames;
    double lastCatchUpMs = -1;
    uint64_t owedUnits = 0;  // in 1 / denominator samples
};

AudioState A;

}  // namespace

void AudioReset() {
    A = AudioState();
}

void AudioCatchUp(double nowMs) {
    if (A.nodeRunning) return;
    // The first call, or a clock that went back, only sets the starting point.
    if (A.lastCatchUpMs < 0 || nowMs < A.lastCatchUpMs) {
        A.lastCatchUpMs = nowMs;
        return;
    }
    const auto elapsedUs = static_cast<uint64_t>((nowMs - A.lastCatchUpMs) * 1000.0);
    // Advances by the whole microseconds counted, so the rest is carried to the next call.
    A.lastCatchUpMs += static_cast<double>(elapsedUs) / 1000.0;
    // With a rate of 1000000 / 45, 10 ms owe 10000 units: 222 samples are pulled and 10 units stay
    // owed.
    A.owedUnits += elapsedUs * AudioRateNumerator() / 1'000'000;
    const uint64_t den = AudioRateDenominator();
    uint8_t scratch[sdl::MaxPullSamples];
    while (A.owedUnits >= den) {
        const uint64_t samples = std::min<uint64_t>(A.owedUnits / den, sdl::MaxPullSamples);
        detail::AudioCorePull(scratch, static_cast<int>(samples));
        A.owedUnits -= samples * den;
    }
}

}  // namespace platform::web

using platform::web::A;

extern "C" {

EMSCRIPTEN_KEEPALIVE void orvane_web_audio_rate(int rateHz) {
    platform::detail::AudioCoreSetDeviceRate(static_cast<uint32_t>(std::max(rateHz, 0)));
}

EMSCRIPTEN_KEEPALIVE void orvane_web_audio_started(int rateHz) {
    A.nodeRunning = rateHz > 0;
    // At least 1, so the resampler is not given a rate of zero.
    A.nodeRateHz = static_cast<uint32_t>(std::max(rateHz, 1));
    A.resampler = platform::sdl::HoldResampler{};
}

EMSCRIPTEN_KEEPALIVE int orvane_web_audio_playing() {
    return platform::detail::AudioCoreHandlerSet() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int orvane_web_audio_changes() {
    return static_cast<int>(platform::detail::AudioCoreProgramChanges());
}

EMSCRIPTEN_KEEPALIVE int16_t* orvane_web_audio_render(int frames) {
    A.frames.resize(static_cast<size_t>(std::max(frames, 0)));
    // The standard engine's samples are the node's own.
    if (platform::detail::AudioCorePullWide(A.frames.data(), frames)) return A.frames.data();
    platform::sdl::Render(A.resampler, A.frames.data(), frames, platform::AudioRateNumerator(),
                          platform::AudioRateDenominator(), A.nodeRateHz, platform::detail::AudioCorePull);
    return A.frames.data();
}
}
