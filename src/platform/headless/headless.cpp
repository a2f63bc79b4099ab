// The headless backend: every service over memory, input from a script, a virtual clock.
#include "platform/headless/headless.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <thread>
#include <utility>

#include "platform/audio.h"
#include "platform/common/audio_core.h"
#include "platform/common/bios.h"
#include "platform/common/dropped_file.h"
#include "platform/common/input_state.h"
#include "platform/common/midi_inbox.h"
#include "platform/common/picture.h"
#include "platform/console.h"
#include "platform/headless/script.h"
#include "platform/input.h"
#include "platform/midi.h"
#include "platform/platform.h"
#include "platform/safe_file.h"
#include "platform/screenshot.h"
#include "platform/video.h"

namespace headless {
namespace {

using detail::Command;
using detail::Op;

constexpr uint64_t KeyHoldUnits = 3 * UnitsPerPicture;    // a raw key stays down this long
constexpr uint64_t ClickHoldUnits = 3 * UnitsPerPicture;  // a click holds its button this long
constexpr uint64_t UnitsPerSecond = 70000;

struct Machine {
    uint64_t now = 0;
    uint64_t pictures = 0;

    // Audio: samples due are counted from the last change of rate.
    uint32_t segmentNum = 1193182;
    uint32_t segmentDen = 72;
    uint64_t segmentStart = 0;
    uint64_t segmentPulled = 0;
    std::vector<uint8_t> captured;
    bool capture = true;
    std::vector<uint8_t> scratch;  // pulled audio that is not kept
    std::vector<RateSegment> rates;
    std::vector<ToneEvent> tones;

    // Shift held by "shift+NAME" (a key of the buffer with its shift set) from the read of
    // its key to the next one.
    bool transientShift = false;

    std::vector<Command> script;
    size_t nextCommand = 0;
    bool scriptLoaded = false;
    std::string failure;
    uint64_t waitUntil = 0;
    uint64_t clickReleaseAt = 0;
    uint8_t clickButton = 0;
    uint64_t rawBreakAt = 0;
    std::vector<uint8_t> rawBreakBytes;
    uint8_t rawBreakPosition = 0;
};

// How long "midi wait" waits, in real time, for the notes it counts.
constexpr auto MidiWaitLimit = std::chrono::seconds(10);

Machine M;
platform::detail::InputState& Input = platform::detail::Input;

void SendRaw(const std::vector<uint8_t>& bytes) {
    for (uint8_t b : bytes) platform::detail::SendRawByte(b);
}

void PullAudio() {
    const uint32_t num = platform::AudioRateNumerator();
    const uint32_t den = platform::AudioRateDenominator();
    if (num != M.segmentNum || den != M.segmentDen) {
        M.segmentNum = num;
        M.segmentDen = den;
        M.segmentStart = M.now;
        M.segmentPulled = 0;
    }
    if (M.rates.empty() || M.rates.back().numerator != num || M.rates.back().denominator != den) {
        if (!M.rates.empty() && M.rates.back().firstSample == M.captured.size()) M.rates.pop_back();
        M.rates.push_back({M.captured.size(), num, den});
    }
    // Fits 64 bits for runs of many hours: 70,000 units a second times a rate below 2^21.
    const uint64_t elapsed = M.now - M.segmentStart;
    const uint64_t due = elapsed * num / (uint64_t{den} * UnitsPerSecond);
    while (M.segmentPulled < due) {
        const int chunk = static_cast<int>(std::min<uint64_t>(due - M.segmentPulled, 4096));
        uint8_t* out = nullptr;
        if (M.capture) {
            const size_t at = M.captured.size();
            M.captured.resize(at + static_cast<size_t>(chunk));
            out = M.captured.data() + at;
        } else {
            M.scratch.resize(static_cast<size_t>(chunk));
            out = M.scratch.data();
        }
        platform::detail::AudioCorePull(out, chunk);
        M.segmentPulled += static_cast<uint64_t>(chunk);
    }
}

// Timed parts of the script: held clicks and raw keys let go when their time is up.
void RunTimers() {
    if (M.clickReleaseAt != 0 && M.now >= M.clickReleaseAt) {
        Input.buttons &= static_cast<uint8_t>(~M.clickButton);
        M.clickReleaseAt = 0;
    }
    if (M.rawBreakAt != 0 && M.now >= M.rawBreakAt) {
        platform::detail::SetKeyHeld(M.rawBreakPosition, false);
        SendRaw(M.rawBreakBytes);
        M.rawBreakAt = 0;
        M.rawBreakBytes.clear();
    }
}

void Advance(uint64_t units) {
    // A rate set since the last pull takes effect now, before the time passes.
    PullAudio();
    const uint64_t before = M.now;
    M.now += units;
    M.pictures += M.now / UnitsPerPicture - before / UnitsPerPicture;
    PullAudio();
    RunTimers();
}

uint64_t UnitsToNextPicture() {
    return UnitsPerPicture - M.now % UnitsPerPicture;
}

bool TimersPending() {
    return M.waitUntil > M.now || M.clickReleaseAt != 0 || M.rawBreakAt != 0;
}

bool ScriptDone() {
    return M.nextCommand >= M.script.size();
}

uint8_t PositionOf(const detail::KeyStroke& key) {
    return static_cast<uint8_t>(key.make | (key.extended ? 0x80 : 0));
}

// The bytes of a key going down or up at the keyboard port, with the modifiers held for it.
std::vector<uint8_t> RawBytesOf(const detail::KeyStroke& key, bool down) {
    std::vector<uint8_t> bytes;
    if (down) {
        if (key.shift) bytes.push_back(0x2A);
        if (key.modifierMake) bytes.push_back(key.modifierMake);
        if (key.extended) bytes.push_back(0xE0);
        bytes.push_back(key.make);
    } else {
        if (key.extended) bytes.push_back(0xE0);
        bytes.push_back(static_cast<uint8_t>(key.make | 0x80));
        if (key.modifierMake) bytes.push_back(static_cast<uint8_t>(key.modifierMake | 0x80));
        if (key.shift) bytes.push_back(0xAA);
    }
    return bytes;
}

// The buffer's entry for a key press: a printable key comes with its position.
void PostBufferedKey(const detail::KeyStroke& key) {
    const uint8_t position = key.character >= 32 && key.modifierMake == 0 ? PositionOf(key) : 0;
    platform::detail::PostKey(key.character, key.scanCode, key.shift, position);
}

// "keydown": the key goes down and stays down until its "keyup".
void HoldKey(const detail::KeyStroke& key) {
    platform::detail::SetKeyHeld(PositionOf(key), true);
    if (Input.rawHandler)
        SendRaw(RawBytesOf(key, true));
    else
        PostBufferedKey(key);
}

void LetGoOfKey(const detail::KeyStroke& key) {
    platform::detail::SetKeyHeld(PositionOf(key), false);
    if (Input.rawHandler) SendRaw(RawBytesOf(key, false));
}

// "midi wait": real time passes, the MIDI ports are looked at, until count note-ons in all
// have come (or the limit is reached).
void WaitForMidiNotes(int count) {
    const auto limit = std::chrono::steady_clock::now() + MidiWaitLimit;
    for (;;) {
        platform::MidiPoll();
        platform::detail::MidiInboxDrain();
        if (Input.midiNotesIn >= static_cast<uint32_t>(count) || std::chrono::steady_clock::now() >= limit)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void DeliverKey(const detail::KeyStroke& key) {
    if (Input.rawHandler) {
        platform::detail::SetKeyHeld(PositionOf(key), true);
        M.rawBreakPosition = PositionOf(key);
        SendRaw(RawBytesOf(key, true));
        M.rawBreakBytes = RawBytesOf(key, false);
        M.rawBreakAt = M.now + KeyHoldUnits;
        return;
    }
    PostBufferedKey(key);
}

bool KeyWaiting() {
    return platform::detail::KeyWaiting();
}

void MoveTo(int x, int y) {
    Input.mouse.SetFromScreen(x, y);
}

// Runs script commands until one gives the program input or takes time. true when input
// was given (the waiting program returns at once). A key not yet read holds the script back,
// unless pastWaitingKey: the program waits for the mouse with a key in the buffer, and the
// script goes on behind it (later keys queue up, as in the keyboard buffer).
bool ConsumeScript(bool pastWaitingKey = false) {
    if (TimersPending()) return false;
    const bool keyWaiting = KeyWaiting();
    if (keyWaiting && !pastWaitingKey) return true;
    if (!keyWaiting && M.transientShift) {
        Input.shiftKeys = 0;
        M.transientShift = false;
    }
    while (!ScriptDone()) {
        const Command& cmd = M.script[M.nextCommand++];
        switch (cmd.op) {
            case Op::Key:
                DeliverKey(cmd.key);
                return true;
            case Op::KeyDown:
                HoldKey(cmd.key);
                return true;
            case Op::KeyUp:
                LetGoOfKey(cmd.key);
                return true;
            case Op::Midi:
                platform::detail::MidiInboxPost(0, cmd.bytes.data(), cmd.bytes.size());
                platform::detail::MidiInboxDrain();
                return true;
            case Op::MidiWait:
                WaitForMidiNotes(cmd.count);
                return true;
            case Op::Move:
                MoveTo(cmd.x, cmd.y);
                return true;
            case Op::Press:
                Input.buttons |= cmd.button;
                return true;
            case Op::Release:
                Input.buttons &= static_cast<uint8_t>(~cmd.button);
                return true;
            case Op::PressHeld:
                Input.buttons |= cmd.button;
                M.clickButton = cmd.button;
                M.clickReleaseAt = M.now + ClickHoldUnits;
                return true;
            case Op::Shift:
                Input.shiftKeys = cmd.down ? 1 : 0;
                break;
            case Op::Wait:
                if (cmd.count == 0) break;  // no time at all: the next command runs now
                M.waitUntil = M.now + static_cast<uint64_t>(cmd.count) * UnitsPerPicture;
                return false;
            case Op::Shot: {
                std::string why;
                if (!WriteShot(cmd.path, &why)) {
                    // Nothing after a lost picture is worth running.
                    M.failure = "cannot write " + cmd.path + ": " + why;
                    M.nextCommand = M.script.size();
                    return false;
                }
                break;
            }
            case Op::Drop:
                platform::detail::PostDroppedFile(cmd.path);
                return true;
        }
    }
    return false;
}

// At the end of a script the user lets go of the buttons, so no held button repeats forever.
void LetGoAtEnd() {
    if (M.scriptLoaded && ScriptDone() && !TimersPending()) Input.buttons = 0;
}

// A wait for a picture or a delay. While a button is held the program polls it without
// waiting for input (a held button repeats), so the script goes on at every picture then; a
// key that came meanwhile waits in the buffer and the script goes on behind it, so the button
// can come up.
void TimePump(uint64_t units) {
    if (Input.buttons != 0 && !TimersPending()) ConsumeScript(KeyWaiting());
    LetGoAtEnd();
    Advance(units);
}

// A wait for input: input from the script returns at once; an exhausted script ends the run.
void InputPump(uint64_t units, bool pastWaitingKey = false) {
    if (ConsumeScript(pastWaitingKey)) return;
    LetGoAtEnd();
    if (ScriptDone() && !TimersPending()) {
        if (KeyWaiting()) return;
        throw ScriptEnded{};
    }
    Advance(units);
}

}  // namespace

// --- control ------------------------------------------------------------------------------

void Reset() {
    M = Machine();
    platform::detail::ResetInput();
    platform::SetBiosVideoModeByte(platform::TextMode);
    platform::detail::ResetPicture();
    platform::SetBreakCheck(true);
    platform::detail::AudioCoreReset();
    platform::detail::BlocksReset();
    platform::detail::ResetDroppedFile();
    platform::detail::ResetMidiInbox();
}

bool LoadScript(const std::string& text, ScriptError& error) {
    std::vector<Command> commands;
    if (!detail::ParseScript(text, commands, error.line, error.message)) return false;
    M.script = std::move(commands);
    M.nextCommand = 0;
    M.failure.clear();
    M.scriptLoaded = true;
    return true;
}

bool LoadScriptFile(const std::string& path, ScriptError& error) {
    // A folder, a FIFO or a device is refused before it could block.
    std::FILE* file = platform::OpenRegularForReading(path);
    if (file == nullptr) {
        error.line = 0;
        error.message = "cannot read " + path + ": " + platform::OpenProblemText(errno);
        return false;
    }
    std::string text;
    char block[4096];
    for (size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;) text.append(block, got);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        error.line = 0;
        error.message = "cannot read " + path;
        return false;
    }
    return LoadScript(text, error);
}

bool ScriptExhausted() {
    return ScriptDone();
}

void PushKey(uint8_t character, uint8_t scanCode) {
    platform::detail::PostKey(character, scanCode, false);
}
void SetShift(bool down) {
    Input.shiftKeys = down ? 1 : 0;
}
void SetMousePresent(bool present) {
    Input.mousePresent = present;
}
void SetMouseScreenPos(int x, int y) {
    MoveTo(x, y);
}
void SetMouseButtons(uint8_t buttons) {
    Input.buttons = buttons;
}
void SetAudioDeviceOpen(bool open) {
    platform::detail::AudioCoreSetDeviceOpen(open);
}
void SetMemoryLimit(uint64_t bytes) {
    platform::detail::BlocksSetLimit(bytes);
}
void SendRawBytes(const std::vector<uint8_t>& bytes) {
    SendRaw(bytes);
}

uint64_t Now() {
    return M.now;
}
uint64_t PicturesShown() {
    return M.pictures;
}
void AdvanceTime(uint64_t units) {
    Advance(units);
}

const std::vector<uint8_t>& CapturedAudio() {
    return M.captured;
}
void ClearCapturedAudio() {
    M.captured.clear();
    M.rates.clear();
}
const std::vector<RateSegment>& CapturedRates() {
    return M.rates;
}
const std::vector<ToneEvent>& ToneEvents() {
    return M.tones;
}

bool WriteShot(const std::string& path, std::string* errorText) {
    // A disk made to fail by the test hook is the program's; the pictures that watch it are not.
    const int64_t fault = platform::SetSafeWriteFaultAfterBytes(-1);
    const bool ok =
        platform::WriteIndexedPng(path, platform::VideoFrameBuffer(), platform::VideoPalette(), errorText);
    platform::SetSafeWriteFaultAfterBytes(fault);
    return ok;
}

const std::string& ScriptFailure() {
    return M.failure;
}

void SetAudioCapture(bool keep) {
    M.capture = keep;
}

}  // namespace headless

// --- the platform services ------------------------------------------------------------------

namespace platform {

using headless::Input;
using headless::M;

void PlatformInit(const PlatformOptions&) {
    detail::AudioCoreSetDeviceOpen(false);
}
void PlatformShutdown() {
    AudioSetHandler(nullptr);
}
void PlatformExit(int code) {
    throw headless::ProgramExited{code};
}

// The picture has no window of its own here.
bool VideoGetWindowGeometry(WindowGeometry&) {
    return false;
}
void VideoSetWindowGeometry(const WindowGeometry&) {}

void VideoSetMode(uint8_t mode) {
    SetBiosVideoModeByte(mode);
    if (mode == PictureMode) detail::ResetPicture();
}

void ShowSongState(const std::string&, bool) {}

void VideoWaitRetrace() {
    // Screens that read the keyboard port poll it between pictures: that is their wait for input.
    if (Input.rawHandler)
        headless::InputPump(headless::UnitsToNextPicture());
    else
        headless::TimePump(headless::UnitsToNextPicture());
}

void WaitForInput(int timeoutMs) {
    const uint64_t units = timeoutMs < 0 ? headless::UnitsToNextPicture()
                                         : static_cast<uint64_t>(timeoutMs) * headless::UnitsPerMs;
    // With a key waiting the program is not reading keys (it waits for a button to come up, or
    // follows a drag): the mouse commands behind the key must still reach it.
    headless::InputPump(units, headless::KeyWaiting());
}

void Delay(int ms) {
    const uint64_t units = ms > 0 ? static_cast<uint64_t>(ms) * headless::UnitsPerMs : 0;
    if (Input.rawHandler)
        headless::InputPump(units);
    else
        headless::TimePump(units);
}

namespace detail {

void BackendPollInput() {
    MidiInboxDrain();
}
void BackendWakeFromThread() {}

// Shift held for one key is down from its read until the next key's.
void BackendKeyRead(const BufferedKey& key) {
    if (key.shift) {
        Input.shiftKeys = 1;
        M.transientShift = true;
    } else if (M.transientShift) {
        Input.shiftKeys = 0;
        M.transientShift = false;
    }
}

void BackendMouseMoved() {}
void BackendToneChanged(int frequencyHz) {
    M.tones.push_back({M.now, frequencyHz});
}
bool BackendRoomFor(const std::string&, int64_t) {
    return true;
}
void BackendFileWritten(const std::string&) {}

}  // namespace detail

}  // namespace platform
