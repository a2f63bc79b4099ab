// The event codes that PollEvent returns and the raw scan codes that the keyboard port gives,
// named once for every screen.
#pragma once
#include <cstdint>

// A key's character 1..255; 1000 + scan code for an extended key; 2000 + button bits.
using EventCode = uint16_t;

constexpr EventCode ExtendedBase = 1000;
constexpr EventCode MouseBase = 2000;

// Keys that give a character.
constexpr EventCode KeyCtrlA = 1;  // Ctrl with a letter gives its place in the alphabet
constexpr EventCode KeyCtrlC = 3;
constexpr EventCode KeyBackspace = 8;
constexpr EventCode KeyCtrlK = 11;
constexpr EventCode KeyEnter = 13;
constexpr EventCode KeyCtrlQ = 17;
constexpr EventCode KeyCtrlR = 18;
constexpr EventCode KeyCtrlS = 19;
constexpr EventCode KeyCtrlV = 22;
constexpr EventCode KeyCtrlY = 25;
constexpr EventCode KeyCtrlZ = 26;
constexpr EventCode KeyEsc = 27;
constexpr EventCode KeySpace = 32;

// Extended keys: ExtendedBase + the PC scan code.
// clang-format off
constexpr EventCode KeyAltX   = ExtendedBase + 0x2D;  // 1045
constexpr EventCode KeyF1     = ExtendedBase + 0x3B;  // 1059
constexpr EventCode KeyF2     = ExtendedBase + 0x3C;
constexpr EventCode KeyF3     = ExtendedBase + 0x3D;
constexpr EventCode KeyF4     = ExtendedBase + 0x3E;
constexpr EventCode KeyF5     = ExtendedBase + 0x3F;  // 1063
constexpr EventCode KeyF10    = ExtendedBase + 0x44;  // 1068
constexpr EventCode KeyHome   = ExtendedBase + 0x47;  // 1071
constexpr EventCode KeyUp     = ExtendedBase + 0x48;
constexpr EventCode KeyPgUp   = ExtendedBase + 0x49;
constexpr EventCode KeyLeft   = ExtendedBase + 0x4B;  // 1075
constexpr EventCode KeyRight  = ExtendedBase + 0x4D;  // 1077
constexpr EventCode KeyEnd    = ExtendedBase + 0x4F;  // 1079
constexpr EventCode KeyDown   = ExtendedBase + 0x50;
constexpr EventCode KeyPgDn   = ExtendedBase + 0x51;  // 1081
constexpr EventCode KeyIns    = ExtendedBase + 0x52;
constexpr EventCode KeyDel    = ExtendedBase + 0x53;
constexpr EventCode KeyAltF2  = ExtendedBase + 0x69;  // 1105
constexpr EventCode KeyAltF3  = ExtendedBase + 0x6A;
constexpr EventCode KeyAltF4  = ExtendedBase + 0x6B;
constexpr EventCode KeyAltF5  = ExtendedBase + 0x6C;  // 1108
constexpr EventCode KeyAltQ   = ExtendedBase + 0x10;
constexpr EventCode KeyAltW   = ExtendedBase + 0x11;
constexpr EventCode KeyAltP   = ExtendedBase + 0x19;
constexpr EventCode KeyAltA   = ExtendedBase + 0x1E;
constexpr EventCode KeyAltC   = ExtendedBase + 0x2E;
constexpr EventCode KeyAltV   = ExtendedBase + 0x2F;
constexpr EventCode KeyAltI   = ExtendedBase + 0x17;
constexpr EventCode KeyAltS   = ExtendedBase + 0x1F;
constexpr EventCode KeyAltL   = ExtendedBase + 0x26;
constexpr EventCode KeyCtrlLeft = ExtendedBase + 115;
constexpr EventCode KeyCtrlRight = ExtendedBase + 116;
constexpr EventCode KeyAltN = ExtendedBase + 0x31;
// Our own keys of the piano keys and MIDI.
constexpr EventCode KeyAltY   = ExtendedBase + 0x15;
constexpr EventCode KeyAltU   = ExtendedBase + 0x16;
constexpr EventCode KeyAltD   = ExtendedBase + 0x20;
constexpr EventCode KeyAltH   = ExtendedBase + 0x23;
constexpr EventCode KeyAltJ   = ExtendedBase + 0x24;
constexpr EventCode KeyAltK   = ExtendedBase + 0x25;
constexpr EventCode KeyAltM   = ExtendedBase + 0x32;
constexpr EventCode KeyShiftF1  = ExtendedBase + 0x54;  // 1084
constexpr EventCode KeyShiftF2  = ExtendedBase + 0x55;
constexpr EventCode KeyShiftF3  = ExtendedBase + 0x56;
constexpr EventCode KeyShiftF4  = ExtendedBase + 0x57;
constexpr EventCode KeyShiftF5  = ExtendedBase + 0x58;
constexpr EventCode KeyShiftF6  = ExtendedBase + 0x59;
constexpr EventCode KeyShiftF7  = ExtendedBase + 0x5A;
constexpr EventCode KeyShiftF8  = ExtendedBase + 0x5B;
constexpr EventCode KeyShiftF9  = ExtendedBase + 0x5C;
constexpr EventCode KeyShiftF10 = ExtendedBase + 0x5D;  // 1093
constexpr EventCode KeyCtrlF4   = ExtendedBase + 0x61;  // 1097
constexpr EventCode KeyCtrlF5   = ExtendedBase + 0x62;
constexpr EventCode KeyCtrlF6   = ExtendedBase + 0x63;
constexpr EventCode KeyCtrlF7   = ExtendedBase + 0x64;
constexpr EventCode KeyCtrlF8   = ExtendedBase + 0x65;
constexpr EventCode KeyCtrlF9   = ExtendedBase + 0x66;  // 1102
// The top row with Alt: Alt-1 .. Alt-9 are 78h .. 80h, Alt-0 comes after them.
constexpr EventCode KeyAlt1   = ExtendedBase + 0x78;  // 1120
constexpr EventCode KeyAlt2   = ExtendedBase + 0x79;
constexpr EventCode KeyAlt3   = ExtendedBase + 0x7A;
constexpr EventCode KeyAlt4   = ExtendedBase + 0x7B;
constexpr EventCode KeyAlt5   = ExtendedBase + 0x7C;
constexpr EventCode KeyAlt6   = ExtendedBase + 0x7D;
constexpr EventCode KeyAlt7   = ExtendedBase + 0x7E;
constexpr EventCode KeyAlt8   = ExtendedBase + 0x7F;
constexpr EventCode KeyAlt9   = ExtendedBase + 0x80;
constexpr EventCode KeyAlt0   = ExtendedBase + 0x81;  // 1129

// Mouse events: MouseBase + the button bits.
constexpr EventCode NoButton    = MouseBase + 0;  // released again before it was read
constexpr EventCode LeftClick   = MouseBase + 1;
constexpr EventCode RightClick  = MouseBase + 2;
constexpr EventCode BothButtons = MouseBase + 3;
// clang-format on

// Not an input of the PC: a file was dropped on the window (PollEventOrDrop only).
constexpr EventCode FileDropped = 3000;
// Not an input either: the time given to a wait passed first (PollEventOrDropWithin only).
constexpr EventCode TimedOut = 3001;
// Nor this: a held key was let go or a MIDI note came (PollEventOrDrop only); the platform's
// played input holds what.
constexpr EventCode NotePlayed = 3002;

// Raw keyboard-port bytes, as LastScanCode holds them while the raw handler is installed.
// clang-format off
constexpr uint8_t RawEsc        = 0x01;
constexpr uint8_t RawTopRowFirst = 0x02;  // the top row's keys "1" .. "=" are 02h .. 0Dh
constexpr uint8_t RawTopRowLast = 0x0D;
constexpr uint8_t RawEnter      = 0x1C;
constexpr uint8_t RawF4         = 0x3E;
constexpr uint8_t RawF5         = 0x3F;
constexpr uint8_t RawBreakBit   = 0x80;  // set in the byte sent when a key comes up
constexpr uint8_t RawNone       = 0xFF;  // nothing arrived since the handler was installed
// clang-format on

// A lower-case letter a..z as its capital; every other code as it is.
constexpr EventCode UpperCase(EventCode code) {
    return code >= 'a' && code <= 'z' ? static_cast<EventCode>(code - ('a' - 'A')) : code;
}
