// The SDL2 backend: a window for the picture, the keyboard and mouse, an audio device.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/audio.h"
#include "platform/common/audio_core.h"
#include "platform/common/bios.h"
#include "platform/common/dropped_file.h"
#include "platform/common/input_state.h"
#include "platform/common/picture.h"
#include "platform/console.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_window.h"
#include "platform/video.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto PicturePeriod = std::chrono::nanoseconds(1'000'000'000 / PicturesPerSecond);
constexpr auto IdleWait = std::chrono::milliseconds(250);
constexpr auto MinClick = 3 * PicturePeriod;
// The screens that read the keyboard port look at it once a picture: a key let go sooner
// (a quick tap, a synthetic key) would be seen only as its release.
constexpr auto MinRawKeyPress = 2 * PicturePeriod;

struct Machine {
    Clock::time_point nextPicture = Clock::now();

    int textScan = -1;         // scan code of the key whose text event is due
    bool swallowText = false;  // a Ctrl/Alt key already gave its code; drop its text event

    Clock::time_point releaseNotBefore[3];                                   // by button bit
    std::array<Clock::time_point, SDL_NUM_SCANCODES> keyReleaseNotBefore{};  // raw keys, by scan code

    bool sdlStarted = false;
};

Machine M;
using detail::Input;

// --- input ---------------------------------------------------------------------------------

void SendRaw(uint8_t make, bool extended, bool release) {
    if (!Input.rawHandler || make == 0) return;
    if (extended) detail::SendRawByte(0xE0);
    detail::SendRawByte(static_cast<uint8_t>(release ? make | 0x80 : make));
}

void PushKey(uint8_t character, uint8_t scan) {
    detail::PostKey(character, scan, Input.shiftKeys != 0);
}

void PushText(const char* utf8) {
    if (M.swallowText) {
        M.swallowText = false;
        return;
    }
    for (const char* p = utf8; *p; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c >= 32 && c < 127) {
            const uint8_t scan =
                M.textScan >= 0 ? static_cast<uint8_t>(M.textScan) : detail::ScanCodeOfChar(*p);
            PushKey(c, scan);
        }
        M.textScan = -1;
    }
}

// Shows a picture when one is due; true when it did.
bool PresentIfDue() {
    const auto now = Clock::now();
    if (now < M.nextPicture) return false;
    sdl::PresentPicture();
    M.nextPicture += PicturePeriod;
    if (M.nextPicture < now) M.nextPicture = now + PicturePeriod;  // fell behind: start again from now
    return true;
}

// The host pointer at a window position.
void SetMouseFromWindow(int windowX, int windowY) {
    int x = 0, y = 0;
    sdl::WindowToPicture(windowX, windowY, x, y);
    Input.mouse.SetFromScreen(x, y);
}

uint8_t ButtonBit(uint8_t sdlButton) {
    if (sdlButton == SDL_BUTTON_LEFT) return 1;
    if (sdlButton == SDL_BUTTON_RIGHT) return 2;
    return 0;
}

// Handles one event; true when the keyboard or mouse changed.
bool HandleEvent(const SDL_Event& ev) {
    switch (ev.type) {
        case SDL_QUIT:
            PushKey(0, 45);  // closing the window asks to quit as Alt-X does
            return true;
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_CLOSE) {
                PushKey(0, 45);
                return true;
            }
            sdl::MarkWindowDirty();
            return false;
        case SDL_DROPFILE:
            if (ev.drop.file) {
                detail::PostDroppedFile(ev.drop.file);
                SDL_free(ev.drop.file);
                return true;
            }
            return false;
        case SDL_DROPTEXT:
            SDL_free(ev.drop.file);  // text dragged from elsewhere means nothing here
            return false;
        case SDL_KEYDOWN: {
            const SDL_Keysym& k = ev.key.keysym;
            if (k.scancode == SDL_SCANCODE_LSHIFT) Input.shiftKeys |= 1;
            if (k.scancode == SDL_SCANCODE_RSHIFT) Input.shiftKeys |= 2;
            if (k.scancode == SDL_SCANCODE_RETURN && (k.mod & KMOD_ALT)) {
                if (!ev.key.repeat) sdl::ToggleFullScreen();
                M.swallowText = true;
                return false;
            }
            if (Input.rawHandler) {
                const sdl::PcKey pc = sdl::PcKeyOf(k.scancode);
                SendRaw(pc.make, pc.extended, false);
                if (k.scancode >= 0 && k.scancode < SDL_NUM_SCANCODES)
                    M.keyReleaseNotBefore[k.scancode] = Clock::now() + MinRawKeyPress;
                return true;
            }
            const sdl::BiosKey bios = sdl::BiosKeyOf(k.scancode, k.sym, k.mod);
            M.swallowText = false;
            if (bios.kind == sdl::BiosKey::Code) {
                PushKey(bios.character, bios.scanCode);
                M.swallowText = (k.mod & (KMOD_CTRL | KMOD_ALT)) != 0;
            } else if (bios.kind == sdl::BiosKey::FromText) {
                M.textScan = bios.scanCode;
            }
            return true;
        }
        case SDL_KEYUP:
            if (ev.key.keysym.scancode == SDL_SCANCODE_LSHIFT) Input.shiftKeys &= static_cast<uint8_t>(~1);
            if (ev.key.keysym.scancode == SDL_SCANCODE_RSHIFT) Input.shiftKeys &= static_cast<uint8_t>(~2);
            if (Input.rawHandler) {
                const sdl::PcKey pc = sdl::PcKeyOf(ev.key.keysym.scancode);
                SendRaw(pc.make, pc.extended, true);
            }
            return true;
        case SDL_TEXTINPUT:
            if (!Input.rawHandler) PushText(ev.text.text);
            return true;
        case SDL_MOUSEMOTION:
            SetMouseFromWindow(ev.motion.x, ev.motion.y);
            return true;
        case SDL_MOUSEBUTTONDOWN:
            Input.buttons |= ButtonBit(ev.button.button);
            M.releaseNotBefore[ButtonBit(ev.button.button)] = Clock::now() + MinClick;
            SetMouseFromWindow(ev.button.x, ev.button.y);
            return true;
        case SDL_MOUSEBUTTONUP:
            Input.buttons &= static_cast<uint8_t>(~ButtonBit(ev.button.button));
            return true;
        default:
            return false;
    }
}

bool KeyWaiting() {
    return detail::KeyWaiting();
}

// A button let go sooner than a click lasts (a tap on a touchpad, a scripted click) stays
// queued until then, so that the program, which polls the buttons, sees the click; so does a
// key let go too soon while the keyboard port is read.
bool ReleaseHeldBack() {
    SDL_Event ev;
    if (SDL_PeepEvents(&ev, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1) return false;
    if (ev.type == SDL_KEYUP) {
        const SDL_Scancode scan = ev.key.keysym.scancode;
        return Input.rawHandler && scan >= 0 && scan < SDL_NUM_SCANCODES &&
               Clock::now() < M.keyReleaseNotBefore[scan];
    }
    if (ev.type != SDL_MOUSEBUTTONUP) return false;
    const uint8_t bit = ButtonBit(ev.button.button);
    return bit != 0 && Clock::now() < M.releaseNotBefore[bit];
}

// Takes the window's events in order. Keys go on into the buffer while one waits there, and
// the mouse keeps moving and its buttons keep coming up, as the PC's mouse driver did beside
// its keyboard buffer: a screen that waits for a button to come up sees it even when a key
// was typed meanwhile.
bool PumpPending() {
    if (!sdl::PictureWindowOpen()) return false;
    if (!KeyWaiting()) Input.shiftOfKeyRead = -1;
    bool input = false;
    SDL_Event ev;
    SDL_PumpEvents();
    while (!ReleaseHeldBack() && SDL_PollEvent(&ev)) input |= HandleEvent(ev);
    return input;
}

// Waits until the deadline, showing pictures when due; returns early on input if asked.
void WaitUntil(Clock::time_point deadline, bool returnOnInput) {
    for (;;) {
        // Only what came now ends the wait: a key already waiting means the program waits for
        // something else (a button to come up), and returning at once would spin.
        const bool input = PumpPending();
        PresentIfDue();
        if (input && returnOnInput) return;
        const auto now = Clock::now();
        if (now >= deadline) return;
        const auto until = sdl::PictureShown() ? deadline : std::min(deadline, M.nextPicture);
        const int ms = static_cast<int>(
            std::max<int64_t>(0, std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count()));
        if (sdl::PictureWindowOpen() && !ReleaseHeldBack()) {
            SDL_WaitEventTimeout(nullptr, std::max(ms, 1));  // leaves the event for PumpPending
        } else {
            std::this_thread::sleep_until(std::min(until, Clock::now() + MinClick));
        }
    }
}

}  // namespace

// --- the platform services ------------------------------------------------------------------

void PlatformInit(const PlatformOptions& options) {
    detail::ResetPicture();
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_Init(0) == 0) M.sdlStarted = true;
    if (options.display) sdl::RequireDisplay();
    if (!options.manualAudio) sdl::StartAudio(options.audioDevice);
}

void PlatformShutdown() {
    AudioSetHandler(nullptr);
    sdl::StopAudio();
    sdl::ClosePictureWindow();
    if (M.sdlStarted) SDL_Quit();
    M.sdlStarted = false;
}

void PlatformExit(int code) {
    PlatformShutdown();
    std::exit(code);
}

void VideoSetMode(uint8_t mode) {
    SetBiosVideoModeByte(mode);
    if (mode == PictureMode) {
        detail::ResetPicture();
        sdl::OpenPictureWindow();
        sdl::PresentPicture();
    } else {
        sdl::ClosePictureWindow();
    }
}
// The window keeps its own title; closing it asks to save as Alt-X does.
void ShowSongState(const std::string&, bool) {}
void VideoWaitRetrace() {
    WaitUntil(M.nextPicture, false);
    PresentIfDue();
}

void WaitForInput(int timeoutMs) {
    auto deadline = timeoutMs < 0 ? M.nextPicture : Clock::now() + std::chrono::milliseconds(timeoutMs);
    // Nobody draws while the program waits for input: once the picture is shown, sleep
    // until input comes instead of waking for every picture.
    if (timeoutMs < 0 && sdl::PictureShown()) deadline = Clock::now() + IdleWait;
    WaitUntil(deadline, true);
}

void Delay(int ms) {
    if (ms <= 0) return;
    WaitUntil(Clock::now() + std::chrono::milliseconds(ms), false);
}

namespace detail {

void BackendPollInput() {
    PumpPending();
}

// Shift as it was when the key was typed holds until the next look at the window's events
// with no key left waiting, so Shift let go right after a key (a quick Shift-Down) still
// counts for that key.
void BackendKeyRead(const BufferedKey& key) {
    Input.shiftOfKeyRead = key.shift ? 1 : 0;
}

void BackendMouseMoved() {
    if (sdl::PictureWindowFocused()) {
        // Move the host's pointer too, so the next motion continues from here.
        sdl::WarpToPicture(Input.mouse.ScreenX(), Input.mouse.ScreenY());
        SDL_FlushEvent(SDL_MOUSEMOTION);
    }
}

void BackendToneChanged(int) {}
bool BackendRoomFor(const std::string&, int64_t) {
    return true;
}
void BackendFileWritten(const std::string&) {}

}  // namespace detail

}  // namespace platform
