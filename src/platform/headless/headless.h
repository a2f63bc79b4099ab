// Control of the headless backend: scripted input, the virtual clock, captured audio and
// tones. Used by the tests and the command-line tools; the program itself never sees it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace headless {

// Virtual time runs in units of 1/70,000 s: one picture is 1,000 units, one millisecond 70.
constexpr uint64_t UnitsPerPicture = 1000;
constexpr uint64_t UnitsPerMs = 70;

// Thrown out of a wait for input when the script is exhausted: the one documented unwind
// across the platform seam. The runner catches it and ends the run with exit code 0.
struct ScriptEnded {};
// Thrown by PlatformExit on this backend.
struct ProgramExited {
    int code;
};

struct ScriptError {
    int line = 0;
    std::string message;
};

// Back to the state of a machine just switched on: text mode, black frame buffer, standard
// palette, empty keyboard buffer, mouse with two buttons at (0, 0), no raw handler, clock 0,
// no audio handler, nothing captured, no memory blocks and no memory limit, no script.
void Reset();

// Parses a script (see docs/scripts.md) and makes it the input. Relative paths of "shot"
// are taken from the current directory at this call. false with the error on a bad line.
bool LoadScript(const std::string& text, ScriptError& error);
bool LoadScriptFile(const std::string& path, ScriptError& error);
// The script has no command left to run.
bool ScriptExhausted();

// Direct control for tests.
void PushKey(uint8_t character, uint8_t scanCode);
void SetShift(bool down);
void SetMousePresent(bool present);
void SetMouseScreenPos(int x, int y);  // screen pixels, turned into driver units
void SetMouseButtons(uint8_t buttons);
// An audio device is there (the program then finds its Sound Blaster) or not, as after
// PlatformInit.
void SetAudioDeviceOpen(bool open);
void SetMemoryLimit(uint64_t bytes);                   // total bytes of live blocks; 0 = no limit
void SendRawBytes(const std::vector<uint8_t>& bytes);  // to the raw handler, if any

// The virtual clock.
uint64_t Now();
uint64_t PicturesShown();
void AdvanceTime(uint64_t units);  // pulls the audio that time consumes

// Everything the audio stream carried since Reset, at the rates in force when it was pulled.
const std::vector<uint8_t>& CapturedAudio();
// Whether pulled audio is kept for CapturedAudio (it is after Reset); when it is not, the
// stream is still pulled as time passes and then let go.
void SetAudioCapture(bool keep);
void ClearCapturedAudio();
// Where the rate changed: from sample index firstSample on, numerator / denominator Hz.
struct RateSegment {
    size_t firstSample;
    uint32_t numerator;
    uint32_t denominator;
};
const std::vector<RateSegment>& CapturedRates();

struct ToneEvent {
    uint64_t time;    // virtual units
    int frequencyHz;  // 0 = off
};
const std::vector<ToneEvent>& ToneEvents();

// The picture as the last shown frame buffer would be written by "shot"; errorText (when
// given) says why it could not be.
bool WriteShot(const std::string& path, std::string* errorText = nullptr);

// Why the script was given up part-way, empty while it runs as written: a "shot" that could
// not be written ends it there ("cannot write PATH: why"), and the run with it.
const std::string& ScriptFailure();

}  // namespace headless
