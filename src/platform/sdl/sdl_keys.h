// Translation of SDL keys into what the PC keyboard and its BIOS deliver.
#pragma once
#include <SDL.h>

#include <cstdint>

namespace platform::sdl {

// The key at this physical position on a PC keyboard: its set-1 make code (0 when the PC
// has no such key) and whether the port sends E0 before it.
struct PcKey {
    uint8_t make = 0;
    bool extended = false;
};
PcKey PcKeyOf(SDL_Scancode scancode);

// What the BIOS keyboard service puts in its buffer for a key press.
struct BiosKey {
    enum Kind { None, Code, FromText } kind = None;
    uint8_t character = 0;  // Code: 0 for an extended key
    uint8_t scanCode = 0;   // Code: the BIOS scan code; FromText: the key's scan code for the text
};
// keycode is the key in the user's layout (it gives the letter of Ctrl-letter); mods the
// SDL modifier state. A printable key is FromText: its character comes with the text event.
BiosKey BiosKeyOf(SDL_Scancode scancode, SDL_Keycode keycode, uint16_t mods);

}  // namespace platform::sdl
