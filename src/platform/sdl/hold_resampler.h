// The stream's unsigned 8-bit samples, at the stream's own rate, onto the audio device's
// frames: each frame shows the sample whose time it falls in (a zero-order hold, as the DAC
// held its level between samples). Pure arithmetic, so the tests can check it without a
// device.
#pragma once
#include <cstdint>

namespace platform::sdl {

// The most the stream is asked for at once: one tick of the mixer.
constexpr int MaxPullSamples = 336;

// Fills count samples of the stream; called with count from 1 to MaxPullSamples.
using StreamPull = void (*)(uint8_t* out, int count);

struct HoldResampler {
    // Time since the held sample began, in units of 1 / (streamDenominator * deviceRate) s
    // counted by streamNumerator per frame.
    uint64_t accumulator = 0;
    uint8_t held = 128;  // the sample the next frame shows
};

// Writes frames device samples (signed 16-bit) and pulls from the stream exactly the samples
// those frames reach, no more, so a sound started now is heard with the next frames.
void Render(HoldResampler& r, int16_t* out, int frames, uint32_t streamNumerator, uint32_t streamDenominator,
            uint32_t deviceRateHz, StreamPull pull);

// The device level of a stream sample.
constexpr int16_t DeviceLevel(uint8_t sample) {
    return static_cast<int16_t>((static_cast<int>(sample) - 128) * 200);
}

}  // namespace platform::sdl
