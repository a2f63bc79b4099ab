// One output stream of unsigned 8-bit mono samples. Samples are pulled on the audio thread
// from the installed handler, which stands for the timer interrupt: installing one is
// pointing the timer vector at it. Without a handler the stream carries the speaker tone,
// or silence (128).
#pragma once
#include <cstdint>

namespace platform {

// Fills count samples. Runs on the audio thread (the headless backend calls it while the
// virtual clock advances). It may install another handler or none.
using AudioHandler = void (*)(uint8_t* out, int count);

// Sets the handler; callable from the audio thread itself (it takes no lock).
void AudioSetHandler(AudioHandler handler);
AudioHandler AudioGetHandler();

// The stream's sample rate, numerator / denominator samples per second
// (1193182 / 72 for the speaker and the Covox, 1000000 / 59 for the Sound Blaster).
void AudioSetRate(uint32_t numerator, uint32_t denominator);
uint32_t AudioRateNumerator();
uint32_t AudioRateDenominator();

// A handler of signed 16-bit mono samples (the standard engine): while one is set it takes the
// place of the 8-bit stream's handler. A device calls it at the device's own rate; the headless
// backend and the silent timer call it at the stream's rate (set it to AudioDeviceRateHz) and
// carry its samples as 8-bit ones.
using WideAudioHandler = void (*)(int16_t* out, int count);
void AudioSetWideHandler(WideAudioHandler handler);
WideAudioHandler AudioGetWideHandler();
// The rate the audio device plays at (48000 without a device).
uint32_t AudioDeviceRateHz();

// "Interrupts disabled": while held, the handler does not run. Never take it on the audio thread.
void AudioLock();
void AudioUnlock();

// A real audio device plays the stream.
bool AudioDeviceOpen();

// With PlatformOptions::manualAudio: pulls count samples now, as the device would.
void AudioPull(uint8_t* out, int count);

}  // namespace platform
