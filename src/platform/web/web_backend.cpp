// The web backend: the picture in the page's canvas, keys and mouse from the page's events,
// sound through the page's Web Audio node, every wait a sleep that gives the browser its turn.
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <string>

#include "platform/audio.h"
#include "platform/common/audio_core.h"
#include "platform/common/backend.h"
#include "platform/common/dropped_file.h"
#include "platform/common/input_state.h"
#include "platform/common/pc_keys.h"
#include "platform/common/picture.h"
#include "platform/console.h"
#include "platform/directory.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "platform/video.h"
#include "platform/web/web_audio.h"
#include "platform/web/web_keys.h"

// The page's side (page/orvane_page.js).
// clang-format off
EM_JS(void, PagePresent, (const uint8_t* rgba, int changed), {
    orvanePage.present(rgba, changed);
});
EM_JS(void, PageShowPicture, (int shown), {
    orvanePage.showPicture(shown);
});
EM_JS(void, PageEnded, (int code), {
    orvanePage.ended(code);
});
EM_JS(int, PageRoomFor, (double bytes), {
    return orvanePage.roomFor(bytes) ? 1 : 0;
});
EM_JS(void, PageFileWritten, (const char* path), {
    orvanePage.fileWritten(path);
});
EM_JS(void, PageWaitsForInput, (), {
    orvaneStatus.inputWaits++;
});
EM_JS(int, PageHasAudio, (), {
    return orvanePage.hasAudio() ? 1 : 0;
});
// A sleep that the page's next key, click, touch or drop ends at once.
EM_ASYNC_JS(void, PageSleep, (double ms), {
    await orvanePage.sleep(ms);
});
EM_JS(void, PageSongState, (const char* name, int unsaved), {
    orvanePage.songState(UTF8ToString(name), unsaved);
});
// clang-format on

namespace platform {
namespace {

constexpr double PicturePeriodMs = 1000.0 / PicturesPerSecond;
constexpr double IdleWaitMs = 250;
// A click lasts at least this long, a raw key is held at least this long (the screens that
// read the keyboard port look at it once a picture: a key let go sooner would be seen only as
// its release). Counted in pictures shown as well as in time: while the browser is busy (it
// starts its sound at the first click) a sleep may last several pictures.
constexpr int MinClickPictures = 3;
constexpr int MinRawKeyPictures = 2;

enum class EventKind : uint8_t { Key, Move, Button, Drop };

struct PageEvent {
    EventKind kind = EventKind::Key;
    detail::PcKey key;
    bool down = false;
    uint8_t character = 0;  // Key: the printable ASCII character the key gives, or 0
    uint8_t mods = 0;       // Key: the page's modifier bits
    int x = 0, y = 0;       // Move, Button: picture pixel
    uint8_t bit = 0;        // Button: left 1, right 2
    std::string path;       // Drop: the file put into the working folder
};

// The page's modifier bits. AltGr comes as a modifier of its own (on some hosts the page sees
// it as Ctrl and Alt together): what it gives is a character, never a Ctrl or Alt key.
constexpr uint8_t ModShift = 1, ModCtrl = 2, ModAlt = 4, ModNumLock = 8, ModAltGraph = 16;

struct Machine {
    double nextPicture = 0;
    std::deque<PageEvent> events;
    bool leftAlt = false, rightAlt = false;
    uint64_t pictures = 0;  // shown so far
    // When a release may be taken: the time, and the pictures shown.
    struct NotBefore {
        double ms = 0;
        uint64_t pictures = 0;
    };
    NotBefore releaseNotBefore[3];                   // by button bit
    std::array<NotBefore, 256> keyReleaseNotBefore;  // raw keys, by make code | 0x80 when extended
    uint8_t shownFrame[ScreenWidth * ScreenHeight] = {};
    uint8_t shownPalette[768] = {};
    bool everShown = false;
    uint8_t rgba[ScreenWidth * ScreenHeight * 4] = {};
    std::string songName;
    int songUnsaved = -1;
};

Machine M;
using detail::Input;

double Now() {
    return emscripten_get_now();
}

int RawIndex(detail::PcKey key) {
    return key.make | (key.extended ? 0x80 : 0);
}

bool PictureShown() {
    return M.everShown && std::memcmp(M.shownFrame, VideoFrameBuffer(), sizeof M.shownFrame) == 0 &&
           std::memcmp(M.shownPalette, VideoPalette(), sizeof M.shownPalette) == 0;
}

void PresentPicture() {
    const bool changed = !PictureShown();
    if (changed) {
        std::memcpy(M.shownFrame, VideoFrameBuffer(), sizeof M.shownFrame);
        std::memcpy(M.shownPalette, VideoPalette(), sizeof M.shownPalette);
        M.everShown = true;
        for (int i = 0; i < ScreenWidth * ScreenHeight; ++i) {
            const uint8_t* rgb = M.shownPalette + 3 * M.shownFrame[i];
            uint8_t* out = M.rgba + 4 * i;
            out[0] = Scale6To8(rgb[0]);
            out[1] = Scale6To8(rgb[1]);
            out[2] = Scale6To8(rgb[2]);
            out[3] = 255;
        }
    }
    PagePresent(M.rgba, changed ? 1 : 0);
}

bool PresentIfDue() {
    const double now = Now();
    if (now < M.nextPicture) return false;
    if (BiosVideoModeByte() == PictureMode) PresentPicture();
    ++M.pictures;
    M.nextPicture += PicturePeriodMs;
    if (M.nextPicture < now) M.nextPicture = now + PicturePeriodMs;  // fell behind: start again from now
    return true;
}

Machine::NotBefore HoldFor(int pictures) {
    return {Now() + pictures * PicturePeriodMs, M.pictures + static_cast<uint64_t>(pictures)};
}

void SendRaw(detail::PcKey key, bool release) {
    if (!Input.rawHandler || key.make == 0) return;
    if (key.extended) detail::SendRawByte(0xE0);
    detail::SendRawByte(static_cast<uint8_t>(release ? key.make | 0x80 : key.make));
}

void TrackModifiers(const PageEvent& ev) {
    const bool shiftKey = ev.key.make == 0x2A || ev.key.make == 0x36;
    if (shiftKey) {
        const uint8_t bit = ev.key.make == 0x2A ? 1 : 2;
        Input.shiftKeys = ev.down ? (Input.shiftKeys | bit) : (Input.shiftKeys & static_cast<uint8_t>(~bit));
    }
    if (ev.key.make == 0x38) (ev.key.extended ? M.rightAlt : M.leftAlt) = ev.down;
    // A modifier let go while the page had no focus comes back through the event's own flags.
    if (!(ev.mods & ModShift)) Input.shiftKeys = 0;
    if (!(ev.mods & ModAlt)) M.leftAlt = M.rightAlt = false;
}

bool HandleKey(const PageEvent& ev) {
    TrackModifiers(ev);
    if (Input.rawHandler) {
        SendRaw(ev.key, !ev.down);
        if (ev.down)
            M.keyReleaseNotBefore[static_cast<size_t>(RawIndex(ev.key))] = HoldFor(MinRawKeyPictures);
        return true;
    }
    if (!ev.down) return true;
    detail::KeyModifiers mods;
    const bool altGraph = (ev.mods & ModAltGraph) != 0;
    mods.ctrl = (ev.mods & ModCtrl) != 0 && !altGraph;
    mods.alt = !altGraph && (M.leftAlt || (M.rightAlt && !mods.ctrl));
    mods.shift = (ev.mods & ModShift) != 0;
    mods.numLock = (ev.mods & ModNumLock) != 0;
    mods = web::WithSecondKeys(ev.key, mods);
    const char letter = (ev.character >= 'a' && ev.character <= 'z')   ? static_cast<char>(ev.character)
                        : (ev.character >= 'A' && ev.character <= 'Z') ? static_cast<char>(ev.character + 32)
                                                                       : 0;
    const detail::BiosKey bios = detail::BiosKeyOfPc(ev.key, letter, mods);
    if (bios.kind == detail::BiosKey::Code) {
        detail::PostKey(bios.character, bios.scanCode, mods.shift);
    } else if (bios.kind == detail::BiosKey::FromText && ev.character >= 32 && ev.character < 127) {
        detail::PostKey(ev.character, bios.scanCode, mods.shift);
    }
    return true;
}

bool HandleEvent(const PageEvent& ev) {
    switch (ev.kind) {
        case EventKind::Key:
            return HandleKey(ev);
        case EventKind::Move:
            Input.mouse.SetFromScreen(ev.x, ev.y);
            return true;
        case EventKind::Button:
            if (ev.down) {
                Input.buttons |= ev.bit;
                M.releaseNotBefore[ev.bit] = HoldFor(MinClickPictures);
            } else {
                Input.buttons &= static_cast<uint8_t>(~ev.bit);
            }
            Input.mouse.SetFromScreen(ev.x, ev.y);
            return true;
        case EventKind::Drop:
            detail::PostDroppedFile(ev.path);
            return true;
    }
    return false;
}

// A button let go sooner than a click lasts stays queued until then, so that the program,
// which polls the buttons, sees the click; so does a key let go too soon while the keyboard
// port is read.
bool HeldBack(const Machine::NotBefore& until) {
    return Now() < until.ms || M.pictures < until.pictures;
}

bool ReleaseHeldBack() {
    if (M.events.empty()) return false;
    const PageEvent& ev = M.events.front();
    if (ev.kind == EventKind::Key && !ev.down)
        return Input.rawHandler && HeldBack(M.keyReleaseNotBefore[static_cast<size_t>(RawIndex(ev.key))]);
    if (ev.kind == EventKind::Button && !ev.down) return HeldBack(M.releaseNotBefore[ev.bit]);
    return false;
}

// Takes the page's events in order. Keys go on into the buffer while one waits there, and the
// mouse keeps moving and its buttons keep coming up, as beside the PC's keyboard buffer.
bool PumpPending() {
    if (!detail::KeyWaiting()) Input.shiftOfKeyRead = -1;
    bool input = false;
    while (!ReleaseHeldBack() && !M.events.empty()) {
        const PageEvent ev = M.events.front();
        M.events.pop_front();
        input |= HandleEvent(ev);
    }
    return input;
}

// Waits until the deadline, showing pictures when due; returns early on input if asked. Each
// sleep is at most a picture long and ends with the page's next event, so that a key is taken
// at once.
void WaitUntil(double deadline, bool returnOnInput) {
    for (;;) {
        // Only what came now ends the wait: a key already waiting means the program waits for
        // something else (a button to come up), and returning at once would spin.
        const bool input = PumpPending();
        PresentIfDue();
        web::AudioCatchUp(Now());
        if (input && returnOnInput) return;
        const double now = Now();
        if (now >= deadline) return;
        // Waiting for input with the picture shown and nothing held back, there is nothing to
        // show until the page's next event (which ends the sleep): no picture is due meanwhile.
        const bool idle = returnOnInput && M.events.empty() && PictureShown();
        const double until = idle ? deadline : std::min({deadline, M.nextPicture, now + PicturePeriodMs});
        PageSleep(std::max(1.0, until - now));
    }
}

}  // namespace

// --- the platform services ------------------------------------------------------------------

void PlatformInit(const PlatformOptions&) {
    detail::ResetPicture();
    web::AudioReset();
    M.nextPicture = Now();
    detail::AudioCoreSetDeviceOpen(PageHasAudio() != 0);
    // Only the page's folder is kept in the browser's storage: the program starts in it and
    // goes nowhere above it.
    SetTopDirectory(GetCurrentDir());
}

void PlatformShutdown() {
    AudioSetHandler(nullptr);
}

void PlatformExit(int code) {
    PlatformShutdown();
    PageShowPicture(0);
    PageEnded(code);
    // The page stays as it is, its sound closed; there is nothing to go back to.
    for (;;) emscripten_sleep(60000);
}

void VideoSetMode(uint8_t mode) {
    SetBiosVideoModeByte(mode);
    if (mode == PictureMode) {
        detail::ResetPicture();
        PageShowPicture(1);
        PresentPicture();
    } else {
        PageShowPicture(0);
    }
}

void ShowSongState(const std::string& name, bool unsaved) {
    if (name == M.songName && M.songUnsaved == (unsaved ? 1 : 0)) return;
    M.songName = name;
    M.songUnsaved = unsaved ? 1 : 0;
    PageSongState(name.c_str(), M.songUnsaved);
}

void VideoWaitRetrace() {
    WaitUntil(M.nextPicture, false);
    PresentIfDue();
}

void WaitForInput(int timeoutMs) {
    PageWaitsForInput();
    double deadline = timeoutMs < 0 ? M.nextPicture : Now() + timeoutMs;
    // Nobody draws while the program waits for input: once the picture is shown, wait for
    // input instead of waking the program for every picture.
    if (timeoutMs < 0 && PictureShown()) deadline = Now() + IdleWaitMs;
    WaitUntil(deadline, true);
}

void Delay(int ms) {
    if (ms <= 0) return;
    WaitUntil(Now() + ms, false);
}

namespace detail {

void BackendPollInput() {
    PumpPending();
}
// Shift as it was for the key holds until the next look at the events with no key waiting.
void BackendKeyRead(const BufferedKey& key) {
    Input.shiftOfKeyRead = key.shift ? 1 : 0;
}
// The page cannot move the host's pointer; the next motion sets the position again.
void BackendMouseMoved() {}
void BackendToneChanged(int) {}

bool BackendRoomFor(const std::string&, int64_t bytes) {
    return PageRoomFor(static_cast<double>(bytes)) != 0;
}
void BackendFileWritten(const std::string& path) {
    PageFileWritten(path.c_str());
}

}  // namespace detail
}  // namespace platform

// --- the page's events ------------------------------------------------------------------------

using platform::M;

extern "C" {

EMSCRIPTEN_KEEPALIVE void orvane_web_key(const char* code, int down, int mods, int character) {
    platform::PageEvent ev;
    ev.kind = platform::EventKind::Key;
    ev.key = platform::web::PcKeyOfCode(code ? code : "");
    if (ev.key.make == 0) return;
    ev.down = down != 0;
    ev.mods = static_cast<uint8_t>(mods);
    ev.character = character >= 32 && character < 127 ? static_cast<uint8_t>(character) : 0;
    M.events.push_back(ev);
}

EMSCRIPTEN_KEEPALIVE void orvane_web_mouse_move(int x, int y) {
    platform::PageEvent ev;
    ev.kind = platform::EventKind::Move;
    ev.x = x;
    ev.y = y;
    M.events.push_back(ev);
}

// button: the page's number, 0 left, 2 right.
EMSCRIPTEN_KEEPALIVE void orvane_web_mouse_button(int button, int down, int x, int y) {
    const uint8_t bit = button == 0 ? 1 : button == 2 ? 2 : 0;
    if (bit == 0) return;
    platform::PageEvent ev;
    ev.kind = platform::EventKind::Button;
    ev.bit = bit;
    ev.down = down != 0;
    ev.x = x;
    ev.y = y;
    M.events.push_back(ev);
}

EMSCRIPTEN_KEEPALIVE void orvane_web_drop(const char* path) {
    if (!path) return;
    platform::PageEvent ev;
    ev.kind = platform::EventKind::Drop;
    ev.path = path;
    M.events.push_back(ev);
}

// For the page's tests: the indexed picture last shown (320 x 200) and its 6-bit palette.
EMSCRIPTEN_KEEPALIVE const uint8_t* orvane_web_shown_frame() {
    return M.shownFrame;
}
EMSCRIPTEN_KEEPALIVE const uint8_t* orvane_web_shown_palette() {
    return M.shownPalette;
}
}
