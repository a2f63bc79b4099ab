// The frame buffer, its drawing primitives, the colour settings and the palette DAC.
#include "gui/framebuffer.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "platform/video.h"

// Draws into one byte-per-pixel buffer that the platform layer owns, and passes palette and
// retrace work on to that layer. Each primitive fetches the buffer address anew through
// FrameBuffer and then writes rows of 320 bytes, bounding its coordinates in one of three ways:
// skipping, clamping or clipping. The bevel and text colours are shared settings that the
// primitives here never read, since they take their colours as arguments. InitGraphics selects the
// picture mode and resets those settings, and RestoreVideoMode goes back to the recorded start-up
// mode.
uint8_t BevelLight = 15;
uint8_t BevelDark = 8;
uint8_t BevelFace = 7;
uint8_t TextFore = 8;
uint8_t TextBack = 7;

uint8_t StartupVideoMode = platform::TextMode;

namespace {

constexpr int MaxColumn = FrameWidth - 1;
constexpr int MaxShownRow = FrameHeight - 1;
// Row 203, the last one stored. Most primitives may write down to it, while DrawLine stops at
// MaxShownRow, 199.
constexpr int MaxStoredRow = FrameRowsAddressable - 1;

bool OnStoredRows(int x, int y) {
    return x >= 0 && x <= MaxColumn && y >= 0 && y <= MaxStoredRow;
}

// The rectangle operations leave bounds to their callers; a slip is caught in Debug builds
// and cut off silently otherwise, so nothing is ever written past the buffer.
struct Span {
    int first;
    int last;
};

// The result may be empty, with first above last: 330..340 against 319 gives 330..319. A loop over
// it then runs zero times, but a copy needs its own check.
Span ClipSpan(int first, int last, int maxValue) {
    return {std::max(first, 0), std::min(last, maxValue)};
}

}  // namespace

uint8_t* FrameBuffer() {
    return platform::VideoFrameBuffer();
}

void InitGraphics() {
    // Entering the picture mode clears the picture and loads the default palette. The CRT
    // controller's register unlock of the VGA has no counterpart here and nothing needs it.
    platform::VideoSetMode(platform::PictureMode);
    // Callers change these settings while drawing, so they are set again here and not left to
    // their initial values.
    BevelLight = 15;
    BevelDark = 8;
    BevelFace = 7;
    TextFore = 8;
    TextBack = 7;
}

void RestoreVideoMode() {
    platform::VideoSetMode(StartupVideoMode);
}

void PutPixel(int16_t x, int16_t y, uint8_t colour) {
    if (OnStoredRows(x, y)) FrameBuffer()[y * FrameWidth + x] = colour;
}

uint8_t GetPixel(int16_t x, int16_t y) {
    return OnStoredRows(x, y) ? FrameBuffer()[y * FrameWidth + x] : 0;
}

void HLine(int16_t x1, int16_t y, int16_t x2, uint8_t colour) {
    // A row outside 0..203 draws nothing, whereas the columns are pulled to the nearest edge:
    // 310..400 fills 310..319.
    if (y < 0 || y > MaxStoredRow) return;
    int left = std::clamp<int>(x1, 0, MaxColumn);
    int right = std::clamp<int>(x2, 0, MaxColumn);
    if (left > right) std::swap(left, right);
    std::fill_n(FrameBuffer() + y * FrameWidth + left, right - left + 1, colour);
}

void VLine(int16_t x, int16_t y1, int16_t y2, uint8_t colour) {
    if (x < 0 || x > MaxColumn) return;
    int top = std::clamp<int>(y1, 0, MaxStoredRow);
    int bottom = std::clamp<int>(y2, 0, MaxStoredRow);
    if (top > bottom) std::swap(top, bottom);
    uint8_t* pixel = FrameBuffer() + top * FrameWidth + x;
    for (int y = top; y <= bottom; ++y, pixel += FrameWidth) *pixel = colour;
}

void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour) {
    // Each end is clamped on its own, so a line running off the screen bends rather than
    // being cut.
    int ax = std::clamp<int>(x1, 0, MaxColumn);
    int ay = std::clamp<int>(y1, 0, MaxShownRow);
    int bx = std::clamp<int>(x2, 0, MaxColumn);
    int by = std::clamp<int>(y2, 0, MaxShownRow);
    // Both coordinates are swapped together, so x only ever grows and stepY alone carries the
    // direction.
    if (ax > bx) {
        std::swap(ax, bx);
        std::swap(ay, by);
    }
    const int dx = bx - ax;
    const int dy = std::abs(by - ay);
    const int stepY = by < ay ? -1 : 1;
    uint8_t* frame = FrameBuffer();
    int x = ax;
    int y = ay;
    // The error gathers twice the minor distance per step and moves the minor axis once it exceeds
    // the major one. From (0,0) to (4,2) it runs 4, 8 and back to 0, which puts columns 0..4 on
    // rows 0, 0, 1, 1, 2.
    int error = 0;
    if (dx >= dy) {
        for (int i = 0; i <= dx; ++i) {
            frame[y * FrameWidth + x] = colour;
            ++x;
            error += 2 * dy;
            if (error > dx) {
                error -= 2 * dx;
                y += stepY;
            }
        }
    } else {
        for (int i = 0; i <= dy; ++i) {
            frame[y * FrameWidth + x] = colour;
            y += stepY;
            error += 2 * dx;
            if (error > dy) {
                error -= 2 * dy;
                ++x;
            }
        }
    }
}

void FrameRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour) {
    HLine(x1, y1, x2, colour);
    HLine(x1, y2, x2, colour);
    VLine(x1, y1, y2, colour);
    VLine(x2, y1, y2, colour);
}

void FillRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour) {
    // With both colours equal the parity no longer matters, so the checker loop gives a plain
    // fill.
    FillChecker(x1, y1, x2, y2, colour, colour);
}

void FillChecker(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colourA, uint8_t colourB) {
    // Ordering the corners first makes colourA fall on the top-left pixel, whichever two opposite
    // corners were given.
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    assert(x1 >= 0 && x2 <= MaxColumn && y1 >= 0 && y2 <= MaxStoredRow);
    const Span columns = ClipSpan(x1, x2, MaxColumn);
    const Span rows = ClipSpan(y1, y2, MaxStoredRow);
    uint8_t* frame = FrameBuffer();
    for (int y = rows.first; y <= rows.last; ++y) {
        uint8_t* row = frame + y * FrameWidth;
        // The parity counts from the given corner, not from the clipped one.
        for (int x = columns.first; x <= columns.last; ++x)
            row[x] = ((x - x1) + (y - y1)) % 2 == 0 ? colourA : colourB;
    }
}

// The buffer needs w * h bytes, row after row. Clipped pixels keep their places in it: with x = -2
// the first pixel saved in a row goes to offset 2, and RestoreRect skips the same bytes when given
// the same rectangle.
void SaveRect(uint8_t* buffer, int16_t x, int16_t y, int16_t w, int16_t h) {
    assert(w >= 1 && h >= 1 && x >= 0 && y >= 0 && x + w <= FrameWidth && y + h <= FrameRowsAddressable);
    const Span columns = ClipSpan(x, x + w - 1, MaxColumn);
    const Span rows = ClipSpan(y, y + h - 1, MaxStoredRow);
    const uint8_t* frame = FrameBuffer();
    for (int row = rows.first; row <= rows.last; ++row) {
        // An empty column span would otherwise hand std::copy an end that lies before its start.
        if (columns.first > columns.last) break;
        std::copy(frame + row * FrameWidth + columns.first, frame + row * FrameWidth + columns.last + 1,
                  buffer + (row - y) * w + (columns.first - x));
    }
}

void RestoreRect(const uint8_t* buffer, int16_t x, int16_t y, int16_t w, int16_t h) {
    assert(w >= 1 && h >= 1 && x >= 0 && y >= 0 && x + w <= FrameWidth && y + h <= FrameRowsAddressable);
    const Span columns = ClipSpan(x, x + w - 1, MaxColumn);
    const Span rows = ClipSpan(y, y + h - 1, MaxStoredRow);
    uint8_t* frame = FrameBuffer();
    for (int row = rows.first; row <= rows.last; ++row) {
        if (columns.first > columns.last) break;
        const uint8_t* source = buffer + (row - y) * w + (columns.first - x);
        std::copy(source, source + (columns.last - columns.first + 1),
                  frame + row * FrameWidth + columns.first);
    }
}

void SetPaletteEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
    platform::VideoSetPaletteEntry(index, red, green, blue);
}

void ReadPalette(uint8_t first, int count, uint8_t* buffer) {
    // The DAC's index counts on and wraps after entry 255.
    for (int i = 0; i < count; ++i) {
        platform::VideoGetPaletteEntry(static_cast<uint8_t>(first + i), buffer[3 * i], buffer[3 * i + 1],
                                       buffer[3 * i + 2]);
    }
}

// The buffer holds red, green and blue for each entry, 3 * count bytes, in the layout ReadPalette
// fills. The cast wraps the index: first 250 with count 10 sets 250..255, then 0..3.
void WritePalette(uint8_t first, int count, const uint8_t* buffer) {
    for (int i = 0; i < count; ++i) {
        platform::VideoSetPaletteEntry(static_cast<uint8_t>(first + i), buffer[3 * i], buffer[3 * i + 1],
                                       buffer[3 * i + 2]);
    }
}

void PaletteRamp(uint8_t first, uint8_t last) {
    if (first > last) std::swap(first, last);
    const int n = last - first;
    // Equal or neighbouring entries have nothing between them to blend.
    if (n < 2) return;
    uint8_t from[3];
    uint8_t to[3];
    ReadPalette(first, 1, from);
    ReadPalette(last, 1, to);
    // n is at most 255, so a full ramp uses 765 of these 768 bytes.
    uint8_t ramp[3 * 256];
    for (int i = 0; i < n; ++i) {
        for (int c = 0; c < 3; ++c) {
            // Integer division truncates toward zero, so a falling component holds on to the
            // first entry's value longest.
            ramp[3 * i + c] = static_cast<uint8_t>(from[c] + i * (to[c] - from[c]) / n);
        }
    }
    // Entry first is rewritten with its own colour and last is not touched. A component going from
    // 0 to 63 over n = 4 gives 0, 15, 31, 47 before the 63 already in last.
    WritePalette(first, n, ramp);
}

void WaitRetrace(int count) {
    // A count of zero or less returns without waiting.
    for (int i = 0; i < count; ++i) platform::VideoWaitRetrace();
}
