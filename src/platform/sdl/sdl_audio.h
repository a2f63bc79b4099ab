// The SDL backend's audio: the device that plays the stream, or a timer that runs it silently
// when no device opens. Internal to the SDL backend.
#pragma once

namespace platform::sdl {

// Opens the device (at the rate it prefers, at most DeviceBufferFrames a period) or, without
// one, starts the silent timer. The sound libraries' own messages are kept off the terminal.
void StartAudio(bool wantDevice);
// Closes the device or stops the timer thread. Safe to call twice.
void StopAudio();

constexpr int DeviceBufferFrames = 512;

}  // namespace platform::sdl
