// The host's events in the order they came, taken into the keyboard and mouse state one by one,
// and the wait loop of the backends that run on the real clock (SDL, the browser). A backend
// turns its host's events into these and posts them; everything after that is shared.
// Internal to the platform layer.
#pragma once
#include <cstdint>
#include <string>

#include "platform/common/pc_keys.h"

namespace platform::detail {

struct HostEvent {
    enum Kind : uint8_t { Key, Text, Move, Button, Drop, BiosCode } kind = Key;
    PcKey key;                 // Key
    bool down = false;         // Key, Button
    KeyModifiers mods;         // Key: for the BIOS's code of the key
    char layoutLetter = 0;     // Key: the letter of the user's layout, 'a'..'z' or 0
    uint8_t character = 0;     // Key: the printable character the key gives, when the host says
                               // so with the key (0: its text comes as a Text event); BiosCode
    uint8_t scanCode = 0;      // BiosCode
    int8_t shift = -1;         // Key: Shift for the buffered key (-1: as the Shift keys stand)
    bool shiftLetGo = false;   // Key: the host says no Shift is held (one let go out of focus)
    bool takenByHost = false;  // Key: the host acted on the key itself; its text is dropped
    bool repeat = false;       // Key: the host's repeat of a key held down
    bool textless = false;     // Key: the host knows the key's text is no ASCII character
    std::string text;          // Text: UTF-8; Drop: the path
    int x = 0, y = 0;          // Move, Button: picture pixel
    bool hasPosition = false;  // Button: the pointer moves there too
    uint8_t bit = 0;           // Button: left 1, right 2
};

// Queues an event from the host.
void PostHostEvent(HostEvent ev);
// Drops the pointer motions not taken yet (the program moved the pointer itself).
void DropQueuedMoves();
// No release held back, no picture counted (for a new start); no event queued either, unless
// keepPosted: the events the host posted before the start stay for the program.
void ResetHostEvents(bool keepPosted = false);

// The first event waiting is a release that must wait: a button let go sooner than a click
// lasts, or a raw key let go sooner than the screens that read the port look at it.
bool ReleaseHeldBack();
// Takes the host's waiting events in order, up to a release held back; true when the
// keyboard or the mouse changed.
bool PumpPending();
// Waits until deadlineMs (on BackendNowMs's clock), showing pictures when due; returns early
// on input if asked.
void WaitUntil(double deadlineMs, bool returnOnInput);
// ReadKey took this key: Shift as it was for it holds until the next look with no key waiting
// (what both backends do in BackendKeyRead).
struct BufferedKey;
void NoteKeyRead(const BufferedKey& key);
// When the next picture is due; shows it when it is.
double NextPictureMs();
void ShowPictureIfDue();

// The backend's start (PlatformInit): no event queued, the pictures due from now. It also
// brings in the waiting services (VideoWaitRetrace, WaitForInput, Delay) that run on this loop,
// and the shared part's hooks BackendPollInput and BackendKeyRead.
void StartClockedWaits();

// --- what a backend on the real clock provides -------------------------------------------------

// Milliseconds on a steady clock.
double BackendNowMs();
// Posts the host's waiting events, without blocking; false when no input can come now (no
// window open), and nothing is taken then.
bool BackendTakeEvents();
// Shows the frame buffer now (a picture is due); whether it was shown already.
void BackendPresentPicture();
bool BackendPictureShown();
// Sleeps until input may have come or the time has passed: at most until deadlineMs, and until
// nextPictureMs while a picture is not shown yet. heldBack: a release waits in the queue, so
// the host's own queue may be empty while time alone lets it through.
void BackendSleep(double deadlineMs, double nextPictureMs, bool heldBack);
// Called after each look at the events (the browser keeps its sound fed there).
void BackendAfterPump(double nowMs);
// Whether the hold of a release counts pictures shown as well as time (a host that may sleep
// through several pictures while it is busy).
bool BackendHoldCountsPictures();
// The program waits for input (the browser counts it for its tests).
void BackendWaitsForInput();

}  // namespace platform::detail
