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
#include "platform/common/host_events.h"
#include "platform/common/input_state.h"
#include "platform/common/midi_inbox.h"
#include "platform/common/picture.h"
#include "platform/console.h"
#include "platform/input.h"
#include "platform/midi.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_window.h"
#include "platform/video.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;
constexpr double PicturePeriodMs = 1000.0 / PicturesPerSecond;
// About 42.9 ms (3 x 14.29): the longest single sleep BackendSleep takes when it does not wait on
// SDL's events.
constexpr double MinClickMs = 3 * PicturePeriodMs;

struct Machine {
    bool sdlStarted = false;
};

Machine M;
using detail::HostEvent;
using detail::Input;

uint8_t ButtonBit(uint8_t sdlButton) {
    if (sdlButton == SDL_BUTTON_LEFT) return 1;
    if (sdlButton == SDL_BUTTON_RIGHT) return 2;
    return 0;
}

HostEvent ButtonEvent(const SDL_MouseButtonEvent& button, bool down) {
    HostEvent ev;
    ev.kind = HostEvent::Button;
    ev.bit = ButtonBit(button.button);
    ev.down = down;
    // The pointer goes where the button went down; a release leaves it where it is.
    if (down) {
        sdl::WindowToPicture(button.x, button.y, ev.x, ev.y);
        ev.hasPosition = true;
    }
    return ev;
}

// The scancode gives the key's place, the keycode its letter in the user's layout: on a French
// keyboard the key right of Tab has SDL_SCANCODE_Q but layoutLetter 'a'. Typed characters come
// separately, as SDL_TEXTINPUT events.
HostEvent KeyEvent(const SDL_KeyboardEvent& key) {
    const SDL_Keysym& k = key.keysym;
    HostEvent ev;
    ev.kind = HostEvent::Key;
    ev.key = sdl::PcKeyOf(k.scancode);
    ev.down = key.type == SDL_KEYDOWN;
    ev.mods = sdl::ModifiersOf(k.mod);
    ev.layoutLetter = (k.sym >= 'a' && k.sym <= 'z') ? static_cast<char>(k.sym) : 0;
    ev.repeat = key.repeat != 0;
    // A key of another alphabet gives no ASCII text unless Shift makes it a digit.
    ev.textless = k.sym >= 128 && (k.mod & KMOD_SHIFT) == 0;
    return ev;
}

HostEvent BiosCodeEvent(uint8_t character, uint8_t scanCode) {
    HostEvent ev;
    ev.kind = HostEvent::BiosCode;
    ev.character = character;
    ev.scanCode = scanCode;
    return ev;
}

// Turns one SDL event into the shared queue's.
void TakeEvent(const SDL_Event& sdlEvent) {
    switch (sdlEvent.type) {
        case SDL_QUIT:
            detail::PostHostEvent(BiosCodeEvent(0, 45));  // closing the window asks to quit as Alt-X does
            return;
        case SDL_WINDOWEVENT:
            if (sdlEvent.window.event == SDL_WINDOWEVENT_CLOSE)
                detail::PostHostEvent(BiosCodeEvent(0, 45));
            else
                sdl::MarkWindowDirty();
            return;
        case SDL_DROPFILE:
            // The receiver of a drop event owns its string and must free it, but only after
            // ev.text has taken the path.
            if (sdlEvent.drop.file) {
                HostEvent ev;
                ev.kind = HostEvent::Drop;
                ev.text = sdlEvent.drop.file;
                SDL_free(sdlEvent.drop.file);
                detail::PostHostEvent(std::move(ev));
            }
            return;
        case SDL_DROPTEXT:
            SDL_free(sdlEvent.drop.file);  // text dragged from elsewhere means nothing here
            return;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            HostEvent ev = KeyEvent(sdlEvent.key);
            // Either Alt key counts; the keypad's Enter does not. Repeats are skipped, so a held
            // key toggles once, yet each press and repeat is still posted, marked takenByHost.
            if (ev.down && sdlEvent.key.keysym.scancode == SDL_SCANCODE_RETURN &&
                (sdlEvent.key.keysym.mod & KMOD_ALT)) {
                if (!sdlEvent.key.repeat) sdl::ToggleFullScreen();
                ev.takenByHost = true;
            }
            detail::PostHostEvent(std::move(ev));
            return;
        }
        case SDL_TEXTINPUT: {
            HostEvent ev;
            ev.kind = HostEvent::Text;
            ev.text = sdlEvent.text.text;
            detail::PostHostEvent(std::move(ev));
            return;
        }
        case SDL_MOUSEMOTION: {
            HostEvent ev;
            ev.kind = HostEvent::Move;
            sdl::WindowToPicture(sdlEvent.motion.x, sdlEvent.motion.y, ev.x, ev.y);
            detail::PostHostEvent(std::move(ev));
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            detail::PostHostEvent(ButtonEvent(sdlEvent.button, sdlEvent.type == SDL_MOUSEBUTTONDOWN));
            return;
        default:
            return;
    }
}

}  // namespace

namespace detail {

// The steady clock has an arbitrary start and does not jump when the system time is set, so only
// differences between these values mean anything.
double BackendNowMs() {
    return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count();
}

// False without a window, and then SDL's queue is left unread.
bool BackendTakeEvents() {
    if (!sdl::PictureWindowOpen()) return false;
    SDL_Event ev;
    SDL_PumpEvents();
    while (SDL_PollEvent(&ev)) TakeEvent(ev);
    return true;
}

void BackendPresentPicture() {
    sdl::PresentPicture();
}
bool BackendPictureShown() {
    return sdl::PictureShown();
}

// A picture not yet shown must not wait past its turn: with now 1000, deadline 1100 and the next
// picture at 1010, the sleep aims at 1010, but at 1100 once the picture is shown.
void BackendSleep(double deadlineMs, double nextPictureMs, bool heldBack) {
    const double now = BackendNowMs();
    const double until = sdl::PictureShown() ? deadlineMs : std::min(deadlineMs, nextPictureMs);
    if (sdl::PictureWindowOpen() && !heldBack) {
        const int ms = static_cast<int>(std::max(0.0, until - now));
        // The cast above cuts off fractions of a millisecond. A timeout of 0 would return at once
        // and make a waiting caller spin, so 1 is the least.
        SDL_WaitEventTimeout(nullptr, std::max(ms, 1));  // leaves the event for the next look
    } else {
        // No event ends this sleep early, so it is cut to MinClickMs: 500 ms still to go gives
        // 42.9, a deadline already past gives 0.
        const double sleepMs = std::max(0.0, std::min(until, now + MinClickMs) - now);
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(sleepMs));
    }
}

void BackendAfterPump(double) {}
// SDL's queue takes events from any thread: an event of no kind of its own ends the wait.
void BackendWakeFromThread() {
    SDL_Event wake{};
    // TakeEvent drops this type in its default branch.
    wake.type = SDL_USEREVENT;
    SDL_PushEvent(&wake);
}
bool BackendHoldCountsPictures() {
    return false;
}
void BackendWaitsForInput() {}

}  // namespace detail

// --- the platform services ------------------------------------------------------------------

void PlatformInit(const PlatformOptions& options) {
    detail::ResetPicture();
    detail::StartClockedWaits();
    // Both hints must stand before SDL starts the parts that read them. With the first, SDL does
    // not turn an interrupt signal into SDL_QUIT; with the second, the screen saver may run.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Starts no subsystem yet: the video side follows in OpenDisplay, and SDL_Quit ends it too.
    if (SDL_Init(0) == 0) M.sdlStarted = true;
    // This may end the program, so it comes before the audio is started.
    if (options.display) sdl::RequireDisplay();
    if (!options.manualAudio) sdl::StartAudio(options.audioDevice);
}

// The window goes before SDL_Quit, because destroying it needs SDL still running. Clearing
// sdlStarted keeps a second call from quitting SDL again.
void PlatformShutdown() {
    MidiClose();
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

bool VideoGetWindowGeometry(WindowGeometry& geometry) {
    return sdl::GetWindowGeometry(geometry);
}
void VideoSetWindowGeometry(const WindowGeometry& geometry) {
    sdl::SetWindowGeometry(geometry);
}

void VideoSetMode(uint8_t mode) {
    SetBiosVideoModeByte(mode);
    if (mode == PictureMode) {
        // Reset before the window opens, so that its first picture is the fresh one.
        detail::ResetPicture();
        sdl::OpenPictureWindow();
        sdl::PresentPicture();
    } else {
        sdl::ClosePictureWindow();
    }
}
// The window keeps its own title; closing it asks to save as Alt-X does.
void ShowSongState(const std::string&, bool) {}

namespace detail {

void BackendMouseMoved() {
    if (sdl::PictureWindowFocused()) {
        // Move the host's pointer too, so the next motion continues from here.
        sdl::WarpToPicture(Input.mouse.ScreenX(), Input.mouse.ScreenY());
        // The warp itself makes a motion event, and older ones may still be queued; taken later,
        // they would put the mouse at a rounded or outdated position.
        SDL_FlushEvent(SDL_MOUSEMOTION);
        DropQueuedMoves();
    }
}

void BackendToneChanged(int) {}
bool BackendRoomFor(const std::string&, int64_t) {
    return true;
}
void BackendFileWritten(const std::string&) {}

}  // namespace detail

}  // namespace platform
