// The shared part of the backends on the real clock: the host's events taken in order, the rule
// that holds a release back until a click lasts, and the wait loop.
#include "platform/common/host_events.h"

#include <algorithm>
#include <array>
#include <deque>
#include <utility>

#include "platform/common/backend.h"
#include "platform/common/bios.h"
#include "platform/common/dropped_file.h"
#include "platform/common/input_state.h"
#include "platform/common/midi_inbox.h"
#include "platform/midi.h"
#include "platform/video.h"

namespace platform {
namespace detail {
namespace {

constexpr double PicturePeriodMs = 1000.0 / PicturesPerSecond;
// A click lasts at least this long, a raw key is held at least this long: the screens that
// read the keyboard port look at it once a picture, and a key let go sooner (a quick tap, a
// synthetic key) would be seen only as its release.
constexpr int MinClickPictures = 3;
constexpr int MinRawKeyPictures = 2;

// When a release may be taken: the time, and the pictures shown.
struct NotBefore {
    double ms = 0;
    uint64_t pictures = 0;
};

struct Pump {
    std::deque<HostEvent> events;
    double nextPicture = 0;
    uint64_t pictures = 0;          // shown so far
    int textScan = -1;              // scan code of the key whose text event is due
    bool textRepeat = false;        // that key was the host's repeat
    bool swallowText = false;       // a Ctrl/Alt key already gave its code; drop its text event
    NotBefore releaseNotBefore[3];  // by button bit
    std::array<NotBefore, 256> keyReleaseNotBefore;  // raw keys, by make code | 0x80 when extended
};

Pump P;

int RawIndex(PcKey key) {
    return key.make | (key.extended ? 0x80 : 0);
}

NotBefore HoldFor(int pictures) {
    return {BackendNowMs() + pictures * PicturePeriodMs, P.pictures + static_cast<uint64_t>(pictures)};
}

bool HeldBack(const NotBefore& until) {
    return BackendNowMs() < until.ms || (BackendHoldCountsPictures() && P.pictures < until.pictures);
}

void SendRaw(PcKey key, bool release) {
    if (!Input.rawHandler || key.make == 0) return;
    if (key.extended) SendRawByte(0xE0);
    SendRawByte(static_cast<uint8_t>(release ? key.make | 0x80 : key.make));
}

void TrackShift(const HostEvent& ev) {
    if (!ev.key.extended && (ev.key.make == 0x2A || ev.key.make == 0x36)) {
        const uint8_t bit = ev.key.make == 0x2A ? 1 : 2;
        Input.shiftKeys = ev.down ? (Input.shiftKeys | bit) : (Input.shiftKeys & static_cast<uint8_t>(~bit));
    }
    if (ev.shiftLetGo) Input.shiftKeys = 0;
}

bool IsPrintable(unsigned c) {
    return c >= 32 && c < 127;
}

bool HandleKey(const HostEvent& ev) {
    TrackShift(ev);
    SetKeyHeld(static_cast<uint8_t>(RawIndex(ev.key)), ev.down);
    if (ev.takenByHost) {
        P.swallowText = true;
        return false;
    }
    if (Input.rawHandler) {
        SendRaw(ev.key, !ev.down);
        if (ev.down)
            P.keyReleaseNotBefore[static_cast<size_t>(RawIndex(ev.key))] = HoldFor(MinRawKeyPictures);
        return true;
    }
    if (!ev.down) return true;
    const bool shift = ev.shift >= 0 ? ev.shift != 0 : Input.shiftKeys != 0;
    const BiosKey bios = BiosKeyOfPc(ev.key, ev.layoutLetter, ev.mods);
    P.swallowText = false;
    if (bios.kind == BiosKey::Code) {
        PostKey(bios.character, bios.scanCode, shift);
        P.swallowText = ev.mods.ctrl || ev.mods.alt;
    } else if (bios.kind == BiosKey::FromText) {
        const uint8_t position = static_cast<uint8_t>(RawIndex(ev.key));
        if (IsPrintable(ev.character)) {
            PostKey(ev.character, bios.scanCode, shift, position, ev.repeat);
        } else if (ev.textless && Input.textlessKeys) {
            PostKey(0, position, shift, position, ev.repeat);
            P.swallowText = true;
        } else {
            P.textScan = bios.scanCode;
            P.textRepeat = ev.repeat;
        }
    }
    return true;
}

void HandleText(const std::string& utf8) {
    if (P.swallowText) {
        P.swallowText = false;
        return;
    }
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        if (IsPrintable(c)) {
            const uint8_t scan = P.textScan >= 0 ? static_cast<uint8_t>(P.textScan) : ScanCodeOfChar(ch);
            // Text of its own (a paste, an input method) has no key behind it.
            const uint8_t position = P.textScan >= 0 ? scan : 0;
            PostKey(c, scan, Input.shiftKeys != 0, position, P.textRepeat);
        }
        P.textScan = -1;
        P.textRepeat = false;
    }
}

// Takes one event; true when the keyboard or the mouse changed.
bool HandleEvent(const HostEvent& ev) {
    switch (ev.kind) {
        case HostEvent::Key:
            return HandleKey(ev);
        case HostEvent::Text:
            if (!Input.rawHandler) HandleText(ev.text);
            return true;
        case HostEvent::Move:
            Input.mouse.SetFromScreen(ev.x, ev.y);
            return true;
        case HostEvent::Button:
            if (ev.down) {
                Input.buttons |= ev.bit;
                if (ev.bit < 3) P.releaseNotBefore[ev.bit] = HoldFor(MinClickPictures);
            } else {
                Input.buttons &= static_cast<uint8_t>(~ev.bit);
            }
            if (ev.hasPosition) Input.mouse.SetFromScreen(ev.x, ev.y);
            return true;
        case HostEvent::Drop:
            PostDroppedFile(ev.text);
            return true;
        case HostEvent::BiosCode:
            PostKey(ev.character, ev.scanCode, Input.shiftKeys != 0);
            return true;
    }
    return false;
}

// Shows a picture when one is due; true when it did.
bool PresentIfDue() {
    const double now = BackendNowMs();
    if (now < P.nextPicture) return false;
    BackendPresentPicture();
    ++P.pictures;
    P.nextPicture += PicturePeriodMs;
    if (P.nextPicture < now) P.nextPicture = now + PicturePeriodMs;  // fell behind: start again from now
    return true;
}

}  // namespace

void PostHostEvent(HostEvent ev) {
    P.events.push_back(std::move(ev));
}

void DropQueuedMoves() {
    std::erase_if(P.events, [](const HostEvent& ev) { return ev.kind == HostEvent::Move; });
}

void ResetHostEvents(bool keepPosted) {
    std::deque<HostEvent> early;
    if (keepPosted) early = std::move(P.events);
    P = Pump();
    P.events = std::move(early);
    P.nextPicture = BackendNowMs();
}

double NextPictureMs() {
    return P.nextPicture;
}

// A button let go sooner than a click lasts (a tap on a touchpad, a scripted click) stays
// queued until then, so that the program, which polls the buttons, sees the click; so does a
// key let go too soon while the keyboard port is read.
bool ReleaseHeldBack() {
    if (P.events.empty()) return false;
    const HostEvent& ev = P.events.front();
    if (ev.kind == HostEvent::Key && !ev.down)
        return Input.rawHandler && HeldBack(P.keyReleaseNotBefore[static_cast<size_t>(RawIndex(ev.key))]);
    if (ev.kind == HostEvent::Button && !ev.down)
        return ev.bit != 0 && ev.bit < 3 && HeldBack(P.releaseNotBefore[ev.bit]);
    return false;
}

// Keys go on into the buffer while one waits there, and the mouse keeps moving and its buttons
// keep coming up, as the PC's mouse driver did beside its keyboard buffer: a screen that waits
// for a button to come up sees it even when a key was typed meanwhile.
bool PumpPending() {
    MidiPoll();
    bool input = MidiInboxDrain();
    if (!BackendTakeEvents()) return input;
    if (!KeyWaiting()) Input.shiftOfKeyRead = -1;
    while (!ReleaseHeldBack() && !P.events.empty()) {
        const HostEvent ev = std::move(P.events.front());
        P.events.pop_front();
        input |= HandleEvent(ev);
    }
    return input;
}

void WaitUntil(double deadlineMs, bool returnOnInput) {
    for (;;) {
        // Only what came now ends the wait: a key already waiting means the program waits for
        // something else (a button to come up), and returning at once would spin.
        const bool input = PumpPending();
        PresentIfDue();
        const double now = BackendNowMs();
        BackendAfterPump(now);
        if (input && returnOnInput) return;
        if (now >= deadlineMs) return;
        BackendSleep(deadlineMs, P.nextPicture, ReleaseHeldBack());
    }
}

// Shift as it was when the key was typed holds until the next look at the host's events with
// no key left waiting, so Shift let go right after a key (a quick Shift-Down) still counts for
// that key.
void NoteKeyRead(const BufferedKey& key) {
    Input.shiftOfKeyRead = key.shift ? 1 : 0;
}

void ShowPictureIfDue() {
    PresentIfDue();
}

}  // namespace detail

}  // namespace platform
