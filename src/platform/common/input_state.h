// What every backend keeps of the keyboard and mouse: the BIOS keyboard buffer, the raw
// keyboard handler's slot, the Shift keys, the mouse driver's buttons and position. A backend
// posts into it; the input and console services read it. Internal to the platform layer.
#pragma once
#include <cstdint>
#include <deque>
#include <utility>

#include "platform/common/backend.h"
#include "platform/common/mouse_driver.h"
#include "platform/input.h"

namespace platform::detail {

struct InputState {
    std::deque<std::pair<uint8_t, uint8_t>> keyBuffer;  // character, scan code
    int pendingScan = -1;                               // the scan code ReadKey gives after a 0
    RawKeyHandler rawHandler = nullptr;
    uint8_t shiftKeys = 0;  // bit 0 left, bit 1 right Shift
    bool mousePresent = true;
    uint8_t buttons = 0;  // left 1, right 2
    MouseDriver mouse;
};

extern InputState Input;

void ResetInput();
void PostKey(uint8_t character, uint8_t scanCode);
// A key waits for ReadKey (never while the raw handler takes the keyboard).
bool KeyWaiting();
// One byte from the keyboard port, to the raw handler if one is installed.
void SendRawByte(uint8_t portByte);

}  // namespace platform::detail
