// Keyboard and mouse, as the BIOS keyboard service, the keyboard port and the mouse driver
// give them.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

// --- BIOS keyboard service -------------------------------------------------------------
// A key is waiting in the keyboard buffer.
bool KeyPressed();
// Reads the next key, waiting for one: its character, or 0 and then (on the next call)
// the PC scan code of an extended key.
uint8_t ReadKey();
// Either Shift key is down now.
bool ShiftState();

// --- Keyboard port ------------------------------------------------------------------------
// While a raw handler is installed it receives every byte the keyboard port delivers (make
// codes 1..127, break codes make + 128, the E0 and E1 prefixes) and the keyboard buffer
// receives nothing. nullptr removes it.
using RawKeyHandler = void (*)(uint8_t portByte);
void SetRawKeyHandler(RawKeyHandler handler);
RawKeyHandler GetRawKeyHandler();

// --- Mouse driver -------------------------------------------------------------------------
// Resets the driver: the number of buttons, 0 when there is no mouse. The range after a
// reset is columns 0..639 and rows 0..199.
int MouseReset();
// Button bits: left 1, right 2.
uint8_t MouseButtons();
// Position in driver units.
int MouseRawX();
int MouseRawY();
void MouseSetRawPos(int x, int y);
void MouseSetRangeX(int minX, int maxX);
void MouseSetRangeY(int minY, int maxY);

// --- Files dropped on the window -----------------------------------------------------------
// The path of a file dropped on the window, waiting until the program takes it; a drop also
// ends a WaitForInput. A later drop replaces one not taken yet.
bool DropPending();
bool TakeDroppedFile(std::string& path);

// --- Waiting --------------------------------------------------------------------------------
constexpr int UntilNextPicture = -1;
// Blocks until the keyboard or mouse may have changed, or the time has passed (UntilNextPicture:
// until the next picture). Pictures due meanwhile are shown. Never spins.
void WaitForInput(int timeoutMs);

}  // namespace platform
