// Start-up and end of the machine layer that stands in for the PC's BIOS, DOS and hardware.
#pragma once

namespace platform {

struct PlatformOptions {
    // Open a real audio device (SDL backend). Without one, playback runs on a timer, silently.
    bool audioDevice = true;
    // No device and no timer: the caller pulls the stream itself with AudioPull (WAV export).
    bool manualAudio = false;
    // The program shows a window: the display is looked for at once, and without one the
    // program ends with one line that says so and exit code 1.
    bool display = false;
};

// Opens the audio stream; the window appears only when the picture mode is entered.
void PlatformInit(const PlatformOptions& options = {});
void PlatformShutdown();

// Ends the program with an exit code. On the headless backend this unwinds to the
// runner as headless::ProgramExited instead of ending the process.
[[noreturn]] void PlatformExit(int code);

}  // namespace platform
