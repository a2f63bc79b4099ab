// Screenshots: the visible picture as an 8-bit indexed PNG.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

// Writes the 320x200 picture of frame (320 bytes a row) with the 6-bit palette (768 bytes),
// each component shown as Scale6To8, through the safe-write path. false when the file cannot be
// written (the old one is then left as it was), and errorText (when given) says why.
bool WriteIndexedPng(const std::string& path, const uint8_t* frame, const uint8_t* palette,
                     std::string* errorText = nullptr);

// The same for a picture of any size (width bytes a row), as the icons are drawn; the entry
// transparent (0..255, -1 for none) is left see-through.
bool WriteIndexedPng(const std::string& path, int width, int height, const uint8_t* pixels,
                     const uint8_t* palette, int transparent, std::string* errorText = nullptr);

// Reads an indexed PNG written by WriteIndexedPng back into indices (320x200) and, when
// palette8 is given, its 8-bit palette (768 bytes). For tests and tools.
bool ReadIndexedPng(const std::string& path, uint8_t* indices, uint8_t* palette8);

}  // namespace platform
