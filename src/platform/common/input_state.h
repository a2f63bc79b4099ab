// What every backend keeps of the keyboard and mouse: the BIOS keyboard buffer, the raw
// keyboard handler's slot, the Shift keys, the mouse driver's buttons and position. A backend
// posts into it; the input and console services read it. Internal to the platform layer.
#pragma once
#include <array>
#include <cstdint>
#include <deque>

#include "platform/common/backend.h"
#include "platform/common/mouse_driver.h"
#include "platform/input.h"

namespace platform::detail {

// A key in the keyboard buffer, with whether Shift was down for it.
struct BufferedKey {
    uint8_t character;
    uint8_t scanCode;
    bool shift;
    uint8_t position = 0;  // the key's PC position (make code, + 0x80 behind E0), 0 when none
    bool repeat = false;   // the host's repeat of a key held down
};

// Played input waits in a queue of this many at most; the oldest goes first.
constexpr size_t MaxPlayedInput = 256;

struct InputState {
    std::deque<BufferedKey> keyBuffer;
    int pendingScan = -1;  // the scan code ReadKey gives after a 0
    RawKeyHandler rawHandler = nullptr;
    uint8_t shiftKeys = 0;  // bit 0 left, bit 1 right Shift
    // Shift as it was for the key just read (-1: none); while set, it is what ShiftState gives,
    // so Shift let go right after a key still counts for that key. The backend clears it.
    int shiftOfKeyRead = -1;
    bool mousePresent = true;
    uint8_t buttons = 0;  // left 1, right 2
    MouseDriver mouse;
    // The keys held down now, by PC position, and the key last read from the buffer.
    std::array<bool, 256> keyHeld{};
    BufferedKey lastRead{0, 0, false};
    // Key releases and MIDI notes for the program, in order.
    std::deque<PlayedInput> played;
    bool textlessKeys = false;
    bool keyReleasesPlayed = false;
    uint32_t midiNotesIn = 0;  // MIDI note-ons read since the start
};

extern InputState Input;

void ResetInput();
void PostKey(uint8_t character, uint8_t scanCode, bool shift, uint8_t position = 0, bool repeat = false);
// A key at this PC position went down or up (a release is queued as played input when the
// key was held).
void SetKeyHeld(uint8_t position, bool down);
void PostPlayedInput(const PlayedInput& input);
// A key waits for ReadKey (never while the raw handler takes the keyboard).
bool KeyWaiting();
// One byte from the keyboard port, to the raw handler if one is installed.
void SendRawByte(uint8_t portByte);

}  // namespace platform::detail
