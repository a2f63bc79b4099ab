// The built-in 4x6 font and the one text operation.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

struct FontMetricsRecord {
    uint8_t firstCode;
    uint8_t lastCode;
    uint8_t cellWidth;
    uint8_t cellHeight;
    uint8_t colourBase;
    const uint8_t* glyphs;  // nullptr: BuiltinFont
    uint8_t* target;        // first byte of the frame buffer
};

extern const std::array<uint8_t, 192> BuiltinFont;
extern FontMetricsRecord FontMetrics;

// Selects the built-in font drawing into the frame buffer (part of InitToolkit).
void ResetFontMetrics();

// Draws s with its top-left cell at (x, y) in TextFore on TextBack; opaque cells, lower
// case shown as capitals, codes outside 32..95 as blanks. Texts are byte strings.
void DrawText(int16_t x, int16_t y, std::string_view s);
