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

// --- Keys by position, and notes played ----------------------------------------------------
// Where a key is on the PC keyboard, whatever the user's layout gives: its make code, + 0x80 for
// a key the port sends behind E0.
// The position of the key ReadKey gave last (after its second call for an extended key), 0
// when it had none; and whether it was the host's repeat of a key held down.
uint8_t LastKeyPosition();
bool LastKeyRepeated();
// The key at this position is held down, as the last look at the host's events found (every
// wait looks; a screen that asks for many keys a picture asks after its wait).
bool KeyHeld(uint8_t position);
// While on, a printable key whose text is no ASCII character (a letter of another alphabet, an
// accent on a key of the top row) still goes into the buffer: as character 0 with its position
// as the scan code. Off at start; the pattern editor's piano keys turn it on while it reads keys.
void SetTextlessKeys(bool on);
// While on, a held key let go comes as played input (KeyUp). Off at start.
void SetKeyReleasesPlayed(bool on);
// What was played for the program, in order: a held key let go, a MIDI note begun or ended.
// MIDI notes are numbers 0..127 (60 middle C); velocity 1..127 (a note-on of velocity 0 comes
// as NoteOff).
struct PlayedInput {
    enum Kind : uint8_t { KeyUp, NoteOn, NoteOff } kind = KeyUp;
    uint8_t key = 0;  // KeyUp: the key's position; NoteOn, NoteOff: the MIDI note
    uint8_t velocity = 0;
};
bool PlayedInputWaiting();
bool TakePlayedInput(PlayedInput& input);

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
