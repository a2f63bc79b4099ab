// The built-in font as its table lists it, for the tests that check the program's glyphs and
// those that read text back from the screen. One value a glyph for the codes 32 to 95, its
// three bytes from the highest: the high four bits of byte k are row 2k, the low four bits row
// 2k + 1, the leftmost pixel in the highest bit.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

// clang-format off
constexpr std::array<uint32_t, 64> FontGlyphs = {{
    /* 32-39 */ 0x000000, 0x444040, 0xAA0000, 0x6F6F60, 0xECE6E0, 0xA248A0, 0x4A4000, 0x240000,
    /* 40-47 */ 0x244420, 0x422240, 0x00A4A0, 0x004E40, 0x000024, 0x000E00, 0x000040, 0x224880,
    /* 48-55 */ 0xEAAAE0, 0x4C44E0, 0xE2E8E0, 0xE2E2E0, 0xAAE220, 0xE8E2E0, 0xE8EAE0, 0xE22220,
    /* 56-63 */ 0xEAEAE0, 0xEAE2E0, 0x040400, 0x002024, 0x248420, 0x00E0E0, 0x842480, 0xE26040,
    /* 64-71 */ 0xEEEEE0, 0x4AAEA0, 0xEACAE0, 0xE888E0, 0xCAAAE0, 0xE8E8E0, 0xE8C880, 0x68EAE0,
    /* 72-79 */ 0xAAEAA0, 0xE444E0, 0x222AE0, 0xAACAA0, 0x8888E0, 0xAEAAA0, 0xCAAAA0, 0xEAAAE0,
    /* 80-87 */ 0xEAE880, 0xEAAEE0, 0xEACAA0, 0x6842C0, 0xE44440, 0xAAAAE0, 0xAAAA40, 0xAAAEA0,
    /* 88-95 */ 0xAA4AA0, 0xAAA440, 0xE248E0, 0x644460, 0x884220, 0x622260, 0x4A0000, 0x00000E,
}};
// clang-format on

// The pixel at (column, row) of the glyph of code (32..95): true for ink.
constexpr bool FontInk(int code, int column, int row) {
    const uint32_t glyph = FontGlyphs[static_cast<size_t>(code - 32)];
    const uint32_t byte = (glyph >> (8 * (2 - row / 2))) & 0xFF;
    const uint32_t bits = row % 2 == 0 ? byte >> 4 : byte & 0x0F;
    return ((bits >> (3 - column)) & 1) != 0;
}
