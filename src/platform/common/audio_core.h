// The part of the audio stream both backends share: the handler vector, the rate, the
// lock and the tone generator. Internal to the platform layer.
#pragma once
#include <cstdint>

namespace platform::detail {

// Fills count samples from the handler, or with the tone, or silence; holds the lock.
void AudioCorePull(uint8_t* out, int count);
void AudioCoreSetTone(int frequencyHz);
void AudioCoreReset();
void AudioCoreSetDeviceOpen(bool open);

// Memory blocks.
void BlocksReset();
void BlocksSetLimit(uint64_t bytes);

}  // namespace platform::detail
