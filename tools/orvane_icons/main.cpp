// orvane-icons: draws the program's icon with its own toolkit and palette and writes it at the
// desktop's usual sizes, as OUTDIR/NxN/apps/orvane.png (the layout of an icon theme). Run by the
// build; not installed.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "gui/framebuffer.h"
#include "gui/widgets.h"
#include "platform/install_dirs.h"
#include "platform/platform.h"
#include "platform/screenshot.h"
#include "shell/startup.h"

namespace {

// The picture is drawn once for each of three small sizes and enlarged pixel by pixel for
// the others, as the program's picture is in its window.
struct IconSize {
    int size;    // pixels a side
    int master;  // the size it is drawn at
};
constexpr IconSize IconSizes[] = {{16, 16}, {24, 24}, {32, 32}, {48, 24}, {64, 32}, {128, 32}, {256, 32}};

constexpr uint8_t SeeThrough = 255;  // never drawn with; left transparent in the file
constexpr uint8_t WaveColour = 9;    // the waveform view's colours
constexpr uint8_t RepeatColour = 11;
constexpr uint8_t LevelRed = 32;  // the level bars' ramp, red (top) to green (bottom)
constexpr uint8_t LevelGreen = 63;

int16_t At(int v) {
    return static_cast<int16_t>(v);
}

// The icon at size m in the frame buffer's top-left corner: a raised box holding a sunken
// waveform view (a decaying tone, its repeat in the repeat colour) over four level bars.
void DrawIcon(int m) {
    FillRect(0, 0, At(m - 1), At(m - 1), SeeThrough);
    DrawBevel(0, 0, At(m - 1), At(m - 1), false);
    // Rounded corners.
    for (const auto& [x, y] : {std::pair{0, 0}, {m - 1, 0}, {0, m - 1}, {m - 1, m - 1}})
        PutPixel(At(x), At(y), SeeThrough);

    const int viewBottom = m * 9 / 16;
    DrawBevel(2, 2, At(m - 3), At(viewBottom), true);
    FillRect(3, 3, At(m - 4), At(viewBottom - 1), 0);
    const int left = 3, right = m - 4, middle = (3 + viewBottom - 1) / 2;
    const double half = (viewBottom - 4) / 2.0;
    const int repeatFrom = left + (right - left) * 5 / 8;
    for (int x = left; x <= right; ++x) {
        const double t = static_cast<double>(x - left) / (right - left);
        const double amplitude = half * (1.0 - 0.6 * t) * std::sin(t * 3.14159265 * (m >= 24 ? 5 : 3));
        const int y = middle - static_cast<int>(std::lround(amplitude));
        VLine(At(x), At(std::min(y, middle)), At(std::max(y, middle)),
              x >= repeatFrom ? RepeatColour : WaveColour);
    }

    // Four bars, one a track, lit to their level from the bottom up.
    const int barsTop = viewBottom + 2, barsBottom = m - 3;
    const int gap = m >= 24 ? 2 : 1;
    const int barWidth = (m - 6 - 3 * gap) / 4;
    const int barsLeft = (m - (4 * barWidth + 3 * gap)) / 2;
    constexpr int LevelsPercent[] = {100, 60, 85, 40};
    const int barsHeight = barsBottom - barsTop + 1;
    for (int track = 0; track < 4; ++track) {
        const int x1 = barsLeft + track * (barWidth + gap);
        const int lit = std::max(1, barsHeight * LevelsPercent[track] / 100);
        for (int row = 0; row < lit; ++row) {
            const int y = barsBottom - row;
            const int colour = LevelGreen - (LevelGreen - LevelRed) * row / std::max(1, barsHeight - 1);
            HLine(At(x1), At(y), At(x1 + barWidth - 1), static_cast<uint8_t>(colour));
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: orvane-icons OUTDIR\n");
        return 2;
    }
    const std::string outDir = argv[1];
    platform::PlatformInit();
    InitGraphics();
    InitToolkit();
    LoadStartupPalette();
    uint8_t palette[768];
    ReadPalette(0, 256, palette);

    for (const IconSize& icon : IconSizes) {
        DrawIcon(icon.master);
        const int scale = icon.size / icon.master;
        std::vector<uint8_t> pixels(static_cast<size_t>(icon.size * icon.size));
        for (int y = 0; y < icon.size; ++y)
            for (int x = 0; x < icon.size; ++x)
                pixels[static_cast<size_t>(y * icon.size + x)] = GetPixel(At(x / scale), At(y / scale));
        const std::string dir =
            outDir + "/" + std::to_string(icon.size) + "x" + std::to_string(icon.size) + "/apps";
        std::string why;
        if (!platform::MakeFolders(dir, why) ||
            !platform::WriteIndexedPng(dir + "/orvane.png", icon.size, icon.size, pixels.data(), palette,
                                       SeeThrough, &why)) {
            std::fprintf(stderr, "orvane-icons: cannot write %s/orvane.png: %s\n", dir.c_str(), why.c_str());
            return 1;
        }
    }
    return 0;
}
