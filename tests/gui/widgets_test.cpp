#include "gui/widgets.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "gui_fixture.h"

namespace {

using WidgetsTest = GuiTest;

std::array<uint8_t, 3> Row3(int x, int y) {
    return {Pixel(x, y), Pixel(x + 1, y), Pixel(x + 2, y)};
}

TEST_F(WidgetsTest, BevelCornersTakeTheColourOfTheEdgeDrawnLast) {
    DrawBevel(10, 10, 12, 12, false);
    EXPECT_EQ(Row3(10, 10), (std::array<uint8_t, 3>{15, 15, 15}));
    EXPECT_EQ(Row3(10, 11), (std::array<uint8_t, 3>{15, 7, 8}));
    EXPECT_EQ(Row3(10, 12), (std::array<uint8_t, 3>{8, 8, 8}));

    DrawBevel(20, 10, 22, 12, true);
    EXPECT_EQ(Row3(20, 10), (std::array<uint8_t, 3>{8, 8, 8}));
    EXPECT_EQ(Row3(20, 11), (std::array<uint8_t, 3>{8, 0, 15}));
    EXPECT_EQ(Row3(20, 12), (std::array<uint8_t, 3>{15, 15, 15}));
}

TEST_F(WidgetsTest, AOnePixelBevelStaysInsideItsColumn) {
    FillRect(0, 0, 40, 40, 3);
    const auto before = Snapshot();
    DrawBevel(10, 10, 10, 14, false);
    for (const Point& p : ChangedSince(before)) EXPECT_EQ(p.x, 10) << p.y;
    EXPECT_EQ(Pixel(10, 10), 15);
    EXPECT_EQ(Pixel(10, 14), 8);
}

TEST_F(WidgetsTest, ButtonCaptionIsPlacedByItsLengthAndColouredByTheState) {
    for (const bool sunken : {false, true}) {
        TextFore = 3;
        TextBack = 4;
        FillRect(100, 130, 160, 160, 1);
        DrawButton(120, 140, 24, 9, sunken, "AT");
        const uint8_t ink = sunken ? 15 : 8;
        const uint8_t face = sunken ? 0 : 7;
        // 120 + 24 div 2 + 1 - 2 * 2 = 129: "A" is .#.. on its first row, "T" ###.
        EXPECT_EQ(Pixel(129, 142), face) << sunken;
        EXPECT_EQ(Pixel(130, 142), ink) << sunken;
        EXPECT_EQ(Pixel(133, 142), ink) << sunken;
        EXPECT_EQ(Pixel(136, 142), face) << sunken;
        EXPECT_EQ(Pixel(129, 146), ink) << sunken;   // "A" row 4: #.#.
        EXPECT_EQ(Pixel(130, 147), face) << sunken;  // the blank sixth row of the cell
        // One row of face above the text, one below it, then the bottom edge.
        for (int x = 121; x <= 142; ++x) EXPECT_EQ(Pixel(x, 141), face) << x;
        EXPECT_EQ(Pixel(121, 147), face);
        EXPECT_EQ(Pixel(120, 140), sunken ? 8 : 15);
        EXPECT_EQ(Pixel(143, 148), sunken ? 15 : 8);
        EXPECT_EQ(TextFore, 3);
        EXPECT_EQ(TextBack, 4);
    }
}

TEST_F(WidgetsTest, OverlappingWindowsCloseBackToTheOriginalPicture) {
    FillPattern();
    const auto original = Snapshot();
    OpenWindow(40, 30, 120, 80, "FIRST");
    EXPECT_EQ(Pixel(40, 30), 15);
    EXPECT_EQ(Pixel(159, 109), 8);
    EXPECT_EQ(Pixel(80, 60), 7);
    // Title centred on the top line: 40 + 60 + 1 - 2 * 5 = 91.
    EXPECT_EQ(Pixel(91, 32), 8);  // "F" begins ###.
    EXPECT_EQ(Pixel(90, 32), 7);
    DrawText(44, 40, "INSIDE");
    const auto withFirst = Snapshot();

    OpenWindow(100, 80, 150, 60, "");
    FillRect(110, 90, 200, 120, 12);
    EXPECT_EQ(OpenWindowCount(), 2);
    CloseWindow();
    EXPECT_EQ(Snapshot(), withFirst);
    CloseWindow();
    EXPECT_EQ(Snapshot(), original);
    EXPECT_EQ(OpenWindowCount(), 0);
    CloseWindow();  // an empty stack: nothing happens
    EXPECT_EQ(Snapshot(), original);
}

TEST_F(WidgetsTest, WindowsCoverTheUndisplayedRowsAndTheRightEdge) {
    FillPattern();
    const auto original = Snapshot();
    OpenWindow(300, 190, 20, 14, "X");
    CloseWindow();
    EXPECT_EQ(Snapshot(), original);
}

TEST_F(WidgetsTest, ResetWindowStackForgetsWindowsWithoutDrawing) {
    OpenWindow(10, 10, 30, 30, "");
    OpenWindow(20, 20, 30, 30, "");
    const auto before = Snapshot();
    ResetWindowStack();
    EXPECT_EQ(OpenWindowCount(), 0);
    CloseWindow();
    EXPECT_EQ(Snapshot(), before);
}

struct ThumbCase {
    int x, y, w, h;
    int32_t position, maximum;
    int first, last;  // the thumb's extent along the bar
};

// The thumb's top row (horizontal bar) or left column (vertical bar) is light from its
// first pixel to its last but one; the trough beside it never is.
void ExpectThumb(const ThumbCase& c) {
    const bool horizontal = c.w > c.h;
    const int troughFirst = horizontal ? c.x + 1 : c.y + 1;
    const int troughLast = horizontal ? c.x + c.w - 2 : c.y + c.h - 2;
    for (int i = troughFirst; i <= troughLast; ++i) {
        const uint8_t p = horizontal ? Pixel(i, c.y + 1) : Pixel(c.x + 1, i);
        const bool light = horizontal ? i >= c.first && i <= c.last : i >= c.first && i < c.last;
        EXPECT_EQ(p == 15, light) << "at " << i << " for position " << c.position << " of " << c.maximum;
    }
}

TEST_F(WidgetsTest, ScrollBarThumbFollowsThePositionOnItsScale) {
    const std::vector<ThumbCase> cases = {
        {74, 33, 32, 7, 0, 8, 75, 80},
        {74, 33, 32, 7, 4, 8, 86, 91},     // t = 25 * 4 div 9 = 11
        {74, 33, 32, 7, 8, 8, 97, 102},    // t = 22
        {74, 33, 32, 7, 500, 8, 97, 102},  // cut to the maximum
        {74, 33, 32, 7, 0, 0, 75, 80},
        {10, 50, 7, 32, 8, 8, 73, 78},  // vertical: rows y + t + 1 .. y + t + w - 1
        {10, 50, 7, 32, 1, 8, 53, 58},  // t = 25 div 9 = 2
    };
    for (const ThumbCase& c : cases) {
        FillRect(0, 0, 319, 199, 1);
        DrawScrollBar(static_cast<int16_t>(c.x), static_cast<int16_t>(c.y), static_cast<int16_t>(c.w),
                      static_cast<int16_t>(c.h), c.position, c.maximum);
        ExpectThumb(c);
    }
}

TEST_F(WidgetsTest, ScrollBarTroughIsADitherInASunkenFrame) {
    FillRect(0, 0, 319, 199, 1);
    DrawScrollBar(10, 10, 9, 30, 3, 3);  // vertical; t = 21 * 3 div 4 = 15, the trough's top is free
    EXPECT_EQ(Pixel(11, 11), 8);
    EXPECT_EQ(Pixel(12, 11), 7);
    EXPECT_EQ(Pixel(11, 12), 7);
    EXPECT_EQ(Pixel(10, 10), 8);  // top-left and top-right of the frame are dark
    EXPECT_EQ(Pixel(18, 10), 8);
    EXPECT_EQ(Pixel(10, 39), 15);  // bottom corners light
    EXPECT_EQ(Pixel(18, 39), 15);
    EXPECT_EQ(Pixel(9, 10), 1);
    EXPECT_EQ(Pixel(19, 39), 1);
    EXPECT_EQ(Pixel(11, 26), 15);  // the thumb begins at row 10 + 15 + 1
}

TEST_F(WidgetsTest, SquareScrollBarIsVerticalWithItsThumbAtTheTop) {
    DrawScrollBar(10, 10, 8, 8, 5, 5);
    EXPECT_EQ(Pixel(11, 11), 15);
    EXPECT_EQ(Pixel(16, 11), 15);
}

TEST_F(WidgetsTest, ScrollBarWithAMaximumOfMinusOneDoesNotDivideByZero) {
    DrawScrollBar(74, 33, 32, 7, -5, -1);
    ExpectThumb({74, 33, 32, 7, -1, -1, 75, 80});
}

}  // namespace
