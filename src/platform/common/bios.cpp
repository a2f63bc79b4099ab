#include "platform/common/bios.h"

#include <array>

namespace platform::detail {
namespace {

// The 24-colour hue ring of the default palette, built from five component levels
// a[0] (lowest) .. a[4] (highest): blue, magenta, red, yellow, green, cyan and back.
constexpr std::array<std::array<int, 3>, 24> HueRing = {{
    {0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3}, {4, 0, 2}, {4, 0, 1},
    {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0},
    {0, 4, 0}, {0, 4, 1}, {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4},
}};

// clang-format off
// Levels of the nine rings: high, medium and low intensity, each at high, medium and low saturation.
constexpr std::array<std::array<int, 5>, 9> RingLevels = {{
    { 0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
    { 0,  7, 14, 21, 28}, {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
    { 0,  4,  8, 12, 16}, { 8, 10, 12, 14, 16}, {11, 12, 13, 15, 16},
}};
// The sixteen standard colours, then the sixteen greys.
constexpr std::array<std::array<int, 3>, 16> StandardColours = {{
    { 0,  0,  0}, { 0,  0, 42}, { 0, 42,  0}, { 0, 42, 42},
    {42,  0,  0}, {42,  0, 42}, {42, 21,  0}, {42, 42, 42},
    {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
    {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
}};
constexpr std::array<int, 16> Greys = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
// clang-format on

constexpr std::array<uint8_t, 768> BuildPalette() {
    std::array<uint8_t, 768> p{};
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 3; ++c) p[3 * i + c] = static_cast<uint8_t>(StandardColours[i][c]);
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 3; ++c) p[3 * (16 + i) + c] = static_cast<uint8_t>(Greys[i]);
    for (int ring = 0; ring < 9; ++ring)
        for (int h = 0; h < 24; ++h)
            for (int c = 0; c < 3; ++c)
                p[3 * (32 + 24 * ring + h) + c] = static_cast<uint8_t>(RingLevels[ring][HueRing[h][c]]);
    return p;  // entries 248..255 stay black
}

constexpr std::array<uint8_t, 768> Palette = BuildPalette();

// clang-format off
constexpr std::array<uint8_t, 95> CharScanCodes = {
    // space ! " # $ % & ' ( ) * + , - . /
    57, 2, 40, 4, 5, 6, 8, 40, 10, 11, 9, 13, 51, 12, 52, 53,
    // 0 .. 9
    11, 2, 3, 4, 5, 6, 7, 8, 9, 10,
    // : ; < = > ? @
    39, 39, 51, 13, 52, 53, 3,
    // A .. Z
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50, 49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,
    // [ \ ] ^ _ `
    26, 43, 27, 7, 12, 41,
    // a .. z
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50, 49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,
    // { | } ~
    26, 43, 27, 41,
};
// clang-format on

}  // namespace

const uint8_t* DefaultVgaPalette() {
    return Palette.data();
}

uint8_t ScanCodeOfChar(char c) {
    const int code = static_cast<unsigned char>(c);
    if (code < 32 || code > 126) return 0;
    return CharScanCodes[code - 32];
}

}  // namespace platform::detail
