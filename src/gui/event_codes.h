// The event codes that PollEvent returns and the raw scan codes that the keyboard port gives,
// named once for every screen.
#pragma once
#include <cstdint>

// A key's character 1..255; 1000 + scan code for an extended key; 2000 + button bits.
using EventCode = uint16_t;

constexpr EventCode ExtendedBase = 1000;
constexpr EventCode MouseBase = 2000;

// Keys that give a character.
constexpr EventCode KeyBackspace = 8;
constexpr EventCode KeyCtrlK = 11;
constexpr EventCode KeyCtrlS = 19;
constexpr EventCode KeyEnter = 13;
constexpr EventCode KeyCtrlY = 25;
constexpr EventCode KeyEsc = 27;
constexpr EventCode KeySpace = 32;

// Extended keys: ExtendedBase + the PC scan code.
// clang-format off
constexpr EventCode KeyAltW   = ExtendedBase + 0x11;  // 1017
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

// Mouse events: MouseBase + the button bits.
constexpr EventCode NoButton    = MouseBase + 0;  // released again before it was read
constexpr EventCode LeftClick   = MouseBase + 1;
constexpr EventCode RightClick  = MouseBase + 2;
constexpr EventCode BothButtons = MouseBase + 3;
// clang-format on

// Not an input of the PC: a file was dropped on the window (PollEventOrDrop only).
constexpr EventCode FileDropped = 3000;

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
