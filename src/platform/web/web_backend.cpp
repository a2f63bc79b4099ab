// The web backend: the picture in the page's canvas, keys and mouse from the page's events,
// sound through the page's Web Audio node, every wait a sleep that gives the browser its turn.
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <utility>

#include "platform/audio.h"
#include "platform/common/audio_core.h"
#include "platform/common/backend.h"
#include "platform/common/host_events.h"
#include "platform/common/input_state.h"
#include "platform/common/midi_inbox.h"
#include "platform/common/pc_keys.h"
#include "platform/common/picture.h"
#include "platform/console.h"
#include "platform/directory.h"
#include "platform/input.h"
#include "platform/install_dirs.h"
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
// The program's own settings are kept in the page's storage, never offered as a download.
EM_JS(void, PageKeepQuietly, (), {
    FS.syncfs(false, () => {});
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

// The page's modifier bits. AltGr comes as a modifier of its own (on some hosts the page sees
// it as Ctrl and Alt together): what it gives is a character, never a Ctrl or Alt key.
constexpr uint8_t ModShift = 1, ModCtrl = 2, ModAlt = 4, ModNumLock = 8, ModAltGraph = 16;

struct Machine {
    bool leftAlt = false, rightAlt = false;
    uint8_t shownFrame[ScreenWidth * ScreenHeight] = {};
    uint8_t shownPalette[768] = {};
    bool everShown = false;
    uint8_t rgba[ScreenWidth * ScreenHeight * 4] = {};
    std::string songName;
    int songUnsaved = -1;
};

Machine M;
using detail::HostEvent;

double Now() {
    return emscripten_get_now();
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

// The page's key, with the modifiers as the page's flags and the Alt keys seen so far say.
HostEvent KeyEvent(detail::PcKey key, bool down, uint8_t pageMods, uint8_t character) {
    if (key.make == 0x38) (key.extended ? M.rightAlt : M.leftAlt) = down;
    // A modifier let go while the page had no focus comes back through the event's own flags.
    if (!(pageMods & ModAlt)) M.leftAlt = M.rightAlt = false;
    HostEvent ev;
    ev.kind = HostEvent::Key;
    ev.key = key;
    ev.down = down;
    const bool altGraph = (pageMods & ModAltGraph) != 0;
    ev.mods.ctrl = (pageMods & ModCtrl) != 0 && !altGraph;
    ev.mods.alt = !altGraph && (M.leftAlt || (M.rightAlt && !ev.mods.ctrl));
    ev.mods.shift = (pageMods & ModShift) != 0;
    ev.mods.numLock = (pageMods & ModNumLock) != 0;
    ev.mods = web::WithSecondKeys(key, ev.mods);
    ev.shift = ev.mods.shift ? 1 : 0;
    ev.shiftLetGo = !ev.mods.shift;
    ev.layoutLetter = (character >= 'a' && character <= 'z')   ? static_cast<char>(character)
                      : (character >= 'A' && character <= 'Z') ? static_cast<char>(character + 32)
                                                               : 0;
    ev.character = character;
    ev.textless = character == 0;
    return ev;
}

}  // namespace

namespace detail {

double BackendNowMs() {
    return Now();
}
// The page's events are posted as they come, between the program's sleeps.
bool BackendTakeEvents() {
    return true;
}
void BackendPresentPicture() {
    if (BiosVideoModeByte() == PictureMode) PresentPicture();
}
bool BackendPictureShown() {
    return PictureShown();
}
// Each sleep ends with the page's next event, so a key is taken at once. With the picture
// shown and nothing held back there is nothing to show until then: the sleep lasts to the
// deadline; otherwise it is at most a picture long.
void BackendSleep(double deadlineMs, double nextPictureMs, bool heldBack) {
    const double now = Now();
    const bool idle = !heldBack && PictureShown();
    const double until = idle ? deadlineMs : std::min({deadlineMs, nextPictureMs, now + 1000.0 / PicturesPerSecond});
    PageSleep(std::max(1.0, until - now));
}
// The page runs on one thread: nothing posts from another.
void BackendWakeFromThread() {}
void BackendAfterPump(double nowMs) {
    web::AudioCatchUp(nowMs);
}
// While the browser is busy (it starts its sound at the first click) a sleep may last several
// pictures: a click and a raw key are held for pictures shown as well as for time.
bool BackendHoldCountsPictures() {
    return true;
}
void BackendWaitsForInput() {
    PageWaitsForInput();
}

}  // namespace detail

// --- the platform services ------------------------------------------------------------------

void PlatformInit(const PlatformOptions&) {
    detail::ResetPicture();
    web::AudioReset();
    detail::StartClockedWaits();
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

void ShowSongState(const std::string& name, bool unsaved) {
    if (name == M.songName && M.songUnsaved == (unsaved ? 1 : 0)) return;
    M.songName = name;
    M.songUnsaved = unsaved ? 1 : 0;
    PageSongState(name.c_str(), M.songUnsaved);
}

// The picture has no window of its own here.
bool VideoGetWindowGeometry(WindowGeometry&) {
    return false;
}
void VideoSetWindowGeometry(const WindowGeometry&) {}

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

namespace detail {

// The page cannot move the host's pointer; the next motion sets the position again.
void BackendMouseMoved() {}
void BackendToneChanged(int) {}

bool BackendRoomFor(const std::string&, int64_t bytes) {
    return PageRoomFor(static_cast<double>(bytes)) != 0;
}
void BackendFileWritten(const std::string& path) {
    const std::string settings = UserConfigDir() + "/";
    if (path.compare(0, settings.size(), settings) == 0)
        PageKeepQuietly();
    else
        PageFileWritten(path.c_str());
}

}  // namespace detail
}  // namespace platform

// --- the page's events ------------------------------------------------------------------------

using platform::M;

extern "C" {

EMSCRIPTEN_KEEPALIVE void orvane_web_key(const char* code, int down, int mods, int character) {
    const platform::detail::PcKey key = platform::web::PcKeyOfCode(code ? code : "");
    if (key.make == 0) return;
    const uint8_t printable = character >= 32 && character < 127 ? static_cast<uint8_t>(character) : 0;
    platform::detail::PostHostEvent(
        platform::KeyEvent(key, down != 0, static_cast<uint8_t>(mods), printable));
}

EMSCRIPTEN_KEEPALIVE void orvane_web_mouse_move(int x, int y) {
    platform::HostEvent ev;
    ev.kind = platform::HostEvent::Move;
    ev.x = x;
    ev.y = y;
    platform::detail::PostHostEvent(std::move(ev));
}

// button: the page's number, 0 left, 2 right.
EMSCRIPTEN_KEEPALIVE void orvane_web_mouse_button(int button, int down, int x, int y) {
    const uint8_t bit = button == 0 ? 1 : button == 2 ? 2 : 0;
    if (bit == 0) return;
    platform::HostEvent ev;
    ev.kind = platform::HostEvent::Button;
    ev.bit = bit;
    ev.down = down != 0;
    ev.x = x;
    ev.y = y;
    ev.hasPosition = true;
    platform::detail::PostHostEvent(std::move(ev));
}

EMSCRIPTEN_KEEPALIVE void orvane_web_drop(const char* path) {
    if (!path) return;
    platform::HostEvent ev;
    ev.kind = platform::HostEvent::Drop;
    ev.text = path;
    platform::detail::PostHostEvent(std::move(ev));
}

// For the page's tests: the indexed picture last shown (320 x 200) and its 6-bit palette.
EMSCRIPTEN_KEEPALIVE const uint8_t* orvane_web_shown_frame() {
    return M.shownFrame;
}
EMSCRIPTEN_KEEPALIVE const uint8_t* orvane_web_shown_palette() {
    return M.shownPalette;
}
}
