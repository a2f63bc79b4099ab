/*
 * Turns stream samples into device frames with whole-number arithmetic. The unspent time and the
 * held sample stay in the HoldResampler, so consecutive calls join without a seam.
 */
#include "platform/sdl/hold_resampler.h"

#include <algorithm>

namespace platform::sdl {

void Render(HoldResampler& r, int16_t* out, int frames, uint32_t streamNumerator, uint32_t streamDenominator,
            uint32_t deviceRateHz, StreamPull pull) {
    // One stream sample lasts threshold units and a frame adds streamNumerator: 22050/1 on a 44100
    // Hz device holds each sample for two frames.
    const uint64_t threshold = std::max<uint64_t>(uint64_t{streamDenominator} * deviceRateHz, 1);
    // The stream samples these frames move on by: no more are pulled.
    uint64_t owed = (r.accumulator + static_cast<uint64_t>(frames) * streamNumerator) / threshold;
    uint8_t piece[MaxPullSamples];
    int pieceCount = 0;
    int next = 0;
    for (int i = 0; i < frames; ++i) {
        // Written before time moves on, so a sample pulled below is first heard in the next frame.
        out[i] = DeviceLevel(r.held);
        r.accumulator += streamNumerator;
        while (r.accumulator >= threshold) {
            r.accumulator -= threshold;
            if (next == pieceCount) {
                pieceCount = static_cast<int>(std::min<uint64_t>(owed, MaxPullSamples));
                pull(piece, pieceCount);
                next = 0;
            }
            r.held = piece[next++];
            --owed;
        }
    }
}

}  // namespace platform::sdl
