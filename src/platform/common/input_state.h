// What every backend keeps of the keyboard and mouse: the BIOS keyboard buffer, the raw
// keyboard handler's slot, the Shift keys, the mouse driver's buttons and position. A backend
// posts into it; the input and console services read it. Internal to the platform layer.
#pragma once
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
};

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
};

extern InputState Input;

void ResetInput();
void PostKey(uint8_t character, uint8_t scanCode, bool shift);
// A key waits for ReadKey (never while the raw handler takes the keyboard).
bool KeyWaiting();
// One byte from the keyboard port, to the raw handler if one is installed.
void SendRawByte(uint8_t portByte);

}  // namespace platform::detail
