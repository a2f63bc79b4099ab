// Starting and stopping playback, and the output routines that drain the mix buffer to the
// chosen device through the platform's audio stream.
#pragma once
#include <atomic>
#include <cstdint>

#include "module/module.h"

enum : uint8_t { DeviceSpeaker = 0, DeviceCovox = 1, DeviceSoundBlaster = 2 };

// The sound output: 0 PC speaker, 1 Covox on the printer port, 2 Sound Blaster.
extern uint8_t OutputDevice;

// Samples the output routine has sent since the last start (the idle level after the song
// ended is not counted). WAV export keeps exactly this many.
extern std::atomic<uint64_t> PlayedSamples;

// Nothing playing; the engine's state as after program start.
void InitPlayback();

// Starts playing m from order position 0 on OutputDevice. Does nothing while playing or for a
// device outside 0..2; afterwards Playing is non-zero if playback started.
void StartPlayback(Module& m);
// Starts m as StartPlayback does, but without the audio stream: RenderOutput then gives the
// device's samples, as fast as the caller takes them, while the stream plays on without it.
void StartRendering(Module& m);
// The next count samples of the device's output after StartRendering: the very bytes the
// stream would carry. The idle level once the song has ended.
void RenderOutput(uint8_t* out, int count);
// Stops playback; callable at any time off the audio thread, also when idle. The output
// routines stop by themselves when the sequencer reports the song's end (SongEnded).
void StopPlayback();

// Stops playback when the scope ends, on every way out of a screen that plays.
struct PlaybackScope {
    PlaybackScope() = default;
    ~PlaybackScope();
    PlaybackScope(const PlaybackScope&) = delete;
    PlaybackScope& operator=(const PlaybackScope&) = delete;
};

// The output rate of a device, samples per second as numerator / denominator.
struct DeviceRate {
    uint32_t numerator;
    uint32_t denominator;
};
DeviceRate OutputRate(uint8_t device);
// How often a device's output calls MixTick, ticks per second as numerator / denominator: every
// 336 samples on the speaker and the Covox, at the timer's rate on the Sound Blaster.
DeviceRate TickRate(uint8_t device);

// What the listener hears from the speaker for a mix buffer byte: the pulse of
// (byte >> 1) + 1 timer clocks out of the 72-clock period, saturated at 72.
uint8_t SpeakerLevel(uint8_t byte);
