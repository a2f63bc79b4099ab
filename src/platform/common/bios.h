// The machine's fixed data shared by both backends. Internal to the platform layer.
#pragma once
#include <cstdint>

namespace platform::detail {

// The default palette the video BIOS loads when it enters the 256-colour mode: 768 bytes.
const uint8_t* DefaultVgaPalette();

// PC scan codes (set 1) of the US layout for the printable ASCII characters 32..126; 0 where
// a character has no key.
uint8_t ScanCodeOfChar(char c);

}  // namespace platform::detail
