// The part of the audio stream both backends share: the handler vector, the rate, the
// lock and the tone generator. Internal to the platform layer.
#pragma once
#include <cstdint>

namespace platform::detail {

// Fills count samples from the handler, or with the tone, or silence; holds the lock.
void AudioCorePull(uint8_t* out, int count);
// Fills count samples from the wide handler, holding the lock; false (nothing filled) when
// none is set.
bool AudioCorePullWide(int16_t* out, int count);
void AudioCoreSetDeviceRate(uint32_t rateHz);
void AudioCoreSetTone(int frequencyHz);
void AudioCoreReset();
void AudioCoreSetDeviceOpen(bool open);
// How often the program (not a handler removing itself as its sound ends) has put in or taken
// away a handler: a stream buffered ahead is out of date after each. true while one is set.
uint32_t AudioCoreProgramChanges();
bool AudioCoreHandlerSet();

// Memory blocks.
void BlocksReset();
void BlocksSetLimit(uint64_t bytes);

}  // namespace platform::detail
