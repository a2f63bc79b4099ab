// What the PC keyboard's BIOS puts in its buffer for a key at a physical position, with the
// modifiers held. Each backend maps its host's keys onto PC make codes and asks here.
// Internal to the platform layer.
#pragma once
#include <cstdint>

namespace platform::detail {

// The key at this physical position on a PC keyboard: its set-1 make code (0 when the PC
// has no such key) and whether the port sends E0 before it.
struct PcKey {
    uint8_t make = 0;
    bool extended = false;
};

// What the BIOS keyboard service puts in its buffer for a key press.
struct BiosKey {
    enum Kind { None, Code, FromText } kind = None;
    uint8_t character = 0;  // Code: 0 for an extended key
    uint8_t scanCode = 0;   // Code: the BIOS scan code; FromText: the key's scan code for the text
};

struct KeyModifiers {
    bool alt = false;  // either Alt; AltGr (on some hosts Ctrl + right Alt) is neither Alt nor Ctrl
    bool ctrl = false;
    bool shift = false;
    bool numLock = false;
};

// layoutLetter is the letter the key gives in the user's layout ('a'..'z', or 0 when none):
// it is the letter of Ctrl-letter. A printable key is FromText: its character comes with the
// host's text.
BiosKey BiosKeyOfPc(PcKey pc, char layoutLetter, KeyModifiers mods);

}  // namespace platform::detail
