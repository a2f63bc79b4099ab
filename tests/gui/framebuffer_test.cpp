/*
 * Checks the drawing, palette and video mode calls of the frame buffer by comparing stored pixels
 * before and after each call. Most drawing tests take a Snapshot, draw in a colour that differs
 * from the background, and compare ChangedSince with a list of points in buffer order, top row
 * first and left to right. The buffer holds 204 rows of 320 pixels, four more than the screen
 * shows, and several cases aim at those extra rows. Palette tests write entries and read them back
 * as red, green, blue triples. The fixture has already started the toolkit and graphics when a
 * test body begins, so tests of start-up disturb that state first.
 */
#include "gui/framebuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "gui_fixture.h"
#include "platform/headless/headless.h"
#include "platform/video.h"

namespace {

using FrameBufferTest = GuiTest;

// Both ends are included, so RowRun(0, 3, 10) gives four points; x1 > x2 gives an empty list.
// Points run left to right, the order in which ChangedSince reports a row, so the result can be
// compared directly.
std::vector<Point> RowRun(int x1, int x2, int y) {
    std::vector<Point> points;
    for (int x = x1; x <= x2; ++x) points.push_back({x, y});
    return points;
}

TEST_F(FrameBufferTest, HLineClampsItsEndsAndRejectsRowsOffTheStoredPicture) {
    struct Case {
        int x1, y, x2;
        std::vector<Point> expected;
    };
    const std::vector<Case> cases = {
        {400, 10, 500, {{319, 10}}},  // wholly right of the screen: the last column
        {-9, 10, -3, {{0, 10}}},      // wholly left: the first column
        {-5, 10, 3, RowRun(0, 3, 10)},
        {10, 203, 5, RowRun(5, 10, 203)},  // ends in either order, on an undisplayed row
        {0, 204, 10, {}},
        {0, -1, 10, {}},
    };
    for (const Case& c : cases) {
        // Wipes the line of the previous case. ChangedSince sees a pixel by its changed value, so
        // the background must differ from the drawing colour 9.
        FillRect(0, 0, 319, 203, 1);
        const auto before = Snapshot();
        HLine(static_cast<int16_t>(c.x1), static_cast<int16_t>(c.y), static_cast<int16_t>(c.x2), 9);
        EXPECT_EQ(ChangedSince(before), c.expected) << c.x1 << "," << c.y << "," << c.x2;
    }
}

// The mirror image of HLine: rows are clamped, so -20..250 becomes 0..203, and a column outside
// 0..319 draws nothing.
TEST_F(FrameBufferTest, VLineClampsToAllStoredRowsAndRejectsColumnsOffScreen) {
    auto before = Snapshot();
    VLine(10, -20, 250, 9);
    const auto changed = ChangedSince(before);
    // An ASSERT, since the loop below indexes changed up to 203 and must not run on a shorter
    // list.
    ASSERT_EQ(changed.size(), 204u);
    for (int y = 0; y < 204; ++y) EXPECT_EQ(changed[y], (Point{10, y}));

    before = Snapshot();
    VLine(320, 0, 10, 9);
    VLine(-1, 0, 10, 9);
    EXPECT_TRUE(ChangedSince(before).empty());
    VLine(4, 7, 5, 9);
    // The snapshot taken before the two rejected lines still serves here, because they changed
    // nothing.
    EXPECT_EQ(ChangedSince(before), (std::vector<Point>{{4, 5}, {4, 6}, {4, 7}}));
}

TEST_F(FrameBufferTest, PixelsReachTheFourUndisplayedRowsAndNoFurther) {
    // Filled with 5 so that the 0 expected from GetPixel outside the buffer cannot be confused
    // with a stored pixel.
    FillRect(0, 0, 319, 203, 5);
    PutPixel(5, 203, 9);
    EXPECT_EQ(GetPixel(5, 203), 9);
    EXPECT_EQ(Pixel(5, 203), 9);
    EXPECT_EQ(GetPixel(5, 204), 0);
    EXPECT_EQ(GetPixel(320, 0), 0);
    EXPECT_EQ(GetPixel(-1, 0), 0);
    EXPECT_EQ(GetPixel(0, -1), 0);
    const auto before = Snapshot();
    PutPixel(320, 0, 9);  // would land on (0, 1) without its bounds check
    // Offset 1 * 320 - 1 is 319, so unchecked this would land on (319, 0), the end of the row
    // above.
    PutPixel(-1, 1, 9);
    PutPixel(0, 204, 9);
    PutPixel(0, -1, 9);
    EXPECT_TRUE(ChangedSince(before).empty());
}

// Where the line passes exactly between two pixels, the one nearer the left end is taken, or
// nearer the top end for y-major lines. From (0, 0) to (4, 2) the line is at 0.5 in column 1 and
// stays on row 0; from (0, 4) to (4, 2) it is at 3.5 there and stays on row 4. Swapping the ends
// gives the same pixels.
TEST_F(FrameBufferTest, DrawLineSetsThePixelsOfItsErrorTerm) {
    struct Case {
        int x1, y1, x2, y2;
        std::vector<Point> expected;  // in buffer order
    };
    const std::vector<Case> cases = {
        {-10, 5, 10, 5, RowRun(0, 10, 5)},
        {0, 0, 4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
        {4, 2, 0, 0, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},  // ends swapped
        {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {0, 0, 2, 4, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}}},  // y-major
        {0, 4, 4, 2, {{4, 2}, {2, 3}, {3, 3}, {0, 4}, {1, 4}}},  // rising
        {7, 7, 7, 7, {{7, 7}}},
        // The lower end is clamped to row 199 on its own: the slope changes.
        {300,
         190,
         300,
         250,
         {{300, 190},
          {300, 191},
          {300, 192},
          {300, 193},
          {300, 194},
          {300, 195},
          {300, 196},
          {300, 197},
          {300, 198},
          {300, 199}}},
    };
    for (const Case& c : cases) {
        FillRect(0, 0, 319, 203, 1);
        const auto before = Snapshot();
        DrawLine(static_cast<int16_t>(c.x1), static_cast<int16_t>(c.y1), static_cast<int16_t>(c.x2),
                 static_cast<int16_t>(c.y2), 9);
        EXPECT_EQ(ChangedSince(before), c.expected) << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
    }
}

TEST_F(FrameBufferTest, DrawLineOffTheCornerEndsAtTheClampedCorner) {
    const auto before = Snapshot();
    // Each coordinate is clamped by itself, which turns a slope of 210/190 into 9/9 and gives ten
    // pixels.
    DrawLine(310, 190, 500, 400, 9);  // becomes (310, 190) - (319, 199): a diagonal
    const auto changed = ChangedSince(before);
    ASSERT_EQ(changed.size(), 10u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(changed[i], (Point{310 + i, 190 + i}));
}

TEST_F(FrameBufferTest, FrameRectOutlinesByCornersInEitherOrder) {
    const auto before = Snapshot();
    FrameRect(5, 4, 2, 2, 9);
    // Built in buffer order: the full top row, the two side pixels of row 3, then the full bottom
    // row. Columns 3 and 4 of row 3 are left out, so a filled interior would fail.
    std::vector<Point> expected = RowRun(2, 5, 2);
    expected.push_back({2, 3});
    expected.push_back({5, 3});
    for (Point p : RowRun(2, 5, 4)) expected.push_back(p);
    EXPECT_EQ(ChangedSince(before), expected);
}

TEST_F(FrameBufferTest, FillRectCoversTheEdgesInEitherCornerOrder) {
    const auto before = Snapshot();
    FillRect(319, 203, 317, 202, 9);
    std::vector<Point> expected = RowRun(317, 319, 202);
    for (Point p : RowRun(317, 319, 203)) expected.push_back(p);
    EXPECT_EQ(ChangedSince(before), expected);
}

TEST_F(FrameBufferTest, FillCheckerStartsEachRowWithTheOtherColour) {
    FillChecker(10, 20, 12, 21, 1, 2);
    EXPECT_EQ((std::array{Pixel(10, 20), Pixel(11, 20), Pixel(12, 20)}), (std::array<uint8_t, 3>{1, 2, 1}));
    EXPECT_EQ((std::array{Pixel(10, 21), Pixel(11, 21), Pixel(12, 21)}), (std::array<uint8_t, 3>{2, 1, 2}));

    // Corners given the other way round count parity from the top-left one all the same.
    FillChecker(31, 5, 30, 4, 1, 2);
    EXPECT_EQ(Pixel(30, 4), 1);
    // (31, 5) is one column and one row from the corner (30, 4); the offsets add up to 2, which is
    // even, so it has the first colour. (31, 4) has offset 1 and takes the second.
    EXPECT_EQ(Pixel(31, 5), 1);
    EXPECT_EQ(Pixel(31, 4), 2);

    // A single column shows that the colours alternate down the rows too.
    FillChecker(50, 0, 50, 3, 3, 4);
    EXPECT_EQ((std::array{Pixel(50, 0), Pixel(50, 1), Pixel(50, 2), Pixel(50, 3)}),
              (std::array<uint8_t, 4>{3, 4, 3, 4}));

    // A top-left corner where x + y is odd still starts with the first colour: the parity is
    // counted from the corner, not from the screen's origin.
    FillChecker(61, 20, 63, 21, 5, 6);
    EXPECT_EQ((std::array{Pixel(61, 20), Pixel(62, 20), Pixel(63, 20)}), (std::array<uint8_t, 3>{5, 6, 5}));
    EXPECT_EQ((std::array{Pixel(61, 21), Pixel(62, 21), Pixel(63, 21)}), (std::array<uint8_t, 3>{6, 5, 6}));
    FillChecker(72, 9, 71, 8, 5, 6);  // the corners the other way round: from (71, 8)
    EXPECT_EQ((std::array{Pixel(71, 8), Pixel(72, 8), Pixel(71, 9), Pixel(72, 9)}),
              (std::array<uint8_t, 4>{5, 6, 6, 5}));
}

TEST_F(FrameBufferTest, SaveRectStoresRowsTopFirstAndRestoreRectPutsThemBack) {
    // The pattern holds values 16 to 215. The 0xEE prefill below lies outside that range, so a
    // byte SaveRect fails to write cannot match, and the later fill with 0 changes every stored
    // pixel.
    FillPattern();
    const auto original = Snapshot();
    // The bottom-right corner of the stored picture, undisplayed rows included.
    std::vector<uint8_t> saved(3 * 5, 0xEE);
    SaveRect(saved.data(), 317, 199, 3, 5);
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(saved[row * 3 + column], Pixel(317 + column, 199 + row));

    FillRect(0, 0, 319, 203, 0);
    RestoreRect(saved.data(), 317, 199, 3, 5);
    for (int y = 0; y < 204; ++y) {
        for (int x = 0; x < 320; ++x) {
            // The saved block reaches exactly to the last column and row: 317 + 3 is 320 and 199 +
            // 5 is 204. Everything outside it must keep the 0 of the fill.
            const bool inside = x >= 317 && y >= 199;
            ASSERT_EQ(Pixel(x, y), inside ? original[y * 320 + x] : 0) << x << "," << y;
        }
    }
}

#ifndef NDEBUG
using FrameBufferDeathTest = FrameBufferTest;

TEST_F(FrameBufferDeathTest, RectanglesOutsideTheBufferAreCaughtInDebugBuilds) {
#ifdef GTEST_FLAG_SET
    // The threadsafe style runs the test program afresh for each death check instead of continuing
    // in a forked copy.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
#else
    ::testing::GTEST_FLAG(death_test_style) = "threadsafe";  // googletest before 1.12
#endif
    std::vector<uint8_t> buffer(64 * 64);
    EXPECT_DEATH(FillRect(0, 0, 320, 5, 1), "");
    EXPECT_DEATH(FillChecker(0, 200, 5, 204, 1, 2), "");
    // 300 + 21 is 321, one column too many.
    EXPECT_DEATH(SaveRect(buffer.data(), 300, 0, 21, 1), "");
    EXPECT_DEATH(RestoreRect(buffer.data(), 0, -1, 2, 2), "");
    // A width of zero is rejected as well, even though the corner is inside.
    EXPECT_DEATH(SaveRect(buffer.data(), 0, 0, 0, 5), "");
    EXPECT_DEATH(DrawText(317, 0, "A"), "");
    // A text cell is 4 columns by 6 rows, so this one would need row 204; the one above would need
    // column 320.
    EXPECT_DEATH(DrawText(0, 199, "A"), "");
}
#else
TEST_F(FrameBufferTest, RectanglesOutsideTheBufferAreCutOffInReleaseBuilds) {
    const auto before = Snapshot();
    FillRect(318, 202, 400, 300, 9);
    EXPECT_EQ(ChangedSince(before), (std::vector<Point>{{318, 202}, {319, 202}, {318, 203}, {319, 203}}));
    std::vector<uint8_t> buffer(4, 0xEE);
    SaveRect(buffer.data(), 319, 0, 2, 2);
    // In a block two pixels wide, buffer[1] stands for column 320 of row 0.
    EXPECT_EQ(buffer[1], 0xEE);  // the column off the screen is left as it was
    const auto beforeText = Snapshot();
    DrawText(317, 0, "A");  // the cell's fourth column would wrap onto row 1
    for (const Point& p : ChangedSince(beforeText)) EXPECT_TRUE(p.x >= 317 && p.y <= 5) << p.x << "," << p.y;
}
#endif

TEST_F(FrameBufferTest, InitGraphicsLoadsTheStandardColoursAndTheSettings) {
    // clang-format off
    constexpr std::array<std::array<uint8_t, 3>, 16> standard = {{
        { 0,  0,  0}, { 0,  0, 42}, { 0, 42,  0}, { 0, 42, 42},
        {42,  0,  0}, {42,  0, 42}, {42, 21,  0}, {42, 42, 42},
        {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
        {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
    }};
    // clang-format on
    SetPaletteEntry(3, 1, 2, 3);
    // The fixture has already run InitGraphics, so the colours, a palette entry and a pixel are
    // spoiled first; otherwise the checks would pass even if the call below did nothing.
    BevelLight = BevelDark = BevelFace = TextFore = TextBack = 99;
    PutPixel(100, 100, 9);
    InitGraphics();
    uint8_t palette[16 * 3];
    ReadPalette(0, 16, palette);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ((std::array{palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]}), standard[i])
            << "entry " << i;
    }
    EXPECT_EQ(BevelLight, 15);
    EXPECT_EQ(BevelDark, 8);
    EXPECT_EQ(BevelFace, 7);
    EXPECT_EQ(TextFore, 8);
    EXPECT_EQ(TextBack, 7);
    EXPECT_EQ(Pixel(100, 100), 0);
    EXPECT_EQ(platform::BiosVideoModeByte(), 0x13);
}

TEST_F(FrameBufferTest, RestoreVideoModeGoesBackToTheModeFoundAtStart) {
    // The order matters: InitToolkit records the current mode byte in StartupVideoMode, and
    // InitGraphics then replaces it with 0x13. The fixture's own InitToolkit ran before this byte
    // was set, so it is called again.
    platform::SetBiosVideoModeByte(0x07);
    InitToolkit();
    EXPECT_EQ(StartupVideoMode, 0x07);
    InitGraphics();
    RestoreVideoMode();
    EXPECT_EQ(platform::BiosVideoModeByte(), 0x07);
}

TEST_F(FrameBufferTest, StartUpLevelScaleHasItsSampleRows) {
    SetPaletteEntry(32, 63, 0, 7);
    SetPaletteEntry(56, 63, 63, 0);
    // Fills the entries between 32 and 56 from those two ends, which must be set beforehand. Entry
    // 56 keeps its colour and then serves as the start of the second ramp.
    PaletteRamp(32, 56);
    SetPaletteEntry(63, 0, 63, 0);
    PaletteRamp(56, 63);

    struct Row {
        uint8_t index, red, green, blue;
    };
    // clang-format off
    constexpr std::array<Row, 10> rows = {{
        {32, 63,  0, 7}, {33, 63,  2, 7}, {36, 63, 10, 6}, {44, 63, 31, 4}, {52, 63, 52, 2},
        {55, 63, 60, 1}, {56, 63, 63, 0}, {57, 54, 63, 0}, {60, 27, 63, 0}, {63,  0, 63, 0},
    }};
    // clang-format on
    for (const Row& row : rows) {
        uint8_t rgb[3];
        ReadPalette(row.index, 1, rgb);
        EXPECT_EQ((std::array{rgb[0], rgb[1], rgb[2]}), (std::array{row.red, row.green, row.blue}))
            << "entry " << int{row.index};
    }
    // The whole scale by its closed forms.
    for (int i = 0; i <= 24; ++i) {
        uint8_t rgb[3];
        ReadPalette(static_cast<uint8_t>(32 + i), 1, rgb);
        EXPECT_EQ(rgb[0], 63);
        EXPECT_EQ(rgb[1], 63 * i / 24);
        // The amount taken away is what gets truncated, so a falling component rounds up. For
        // entry 36, i is 4: 7 * 4 / 24 gives 1 and blue is 6, while the exact value is about 5.83.
        // Rising green truncates down: 63 * 4 / 24 gives 10.
        EXPECT_EQ(rgb[2], 7 - 7 * i / 24);
    }
    for (int i = 0; i <= 7; ++i) {
        uint8_t rgb[3];
        ReadPalette(static_cast<uint8_t>(56 + i), 1, rgb);
        EXPECT_EQ((std::array{rgb[0], rgb[1], rgb[2]}), (std::array<uint8_t, 3>{uint8_t(63 - 9 * i), 63, 0}));
    }
}

TEST_F(FrameBufferTest, PaletteRampNeedsAnEntryBetweenItsEndsAndTakesThemInEitherOrder) {
    uint8_t before[256 * 3];
    ReadPalette(0, 256, before);
    // Neighbouring or equal ends have no entry between them, so the whole palette must stay as it
    // was.
    PaletteRamp(40, 41);
    PaletteRamp(41, 40);
    PaletteRamp(7, 7);
    uint8_t after[256 * 3];
    ReadPalette(0, 256, after);
    EXPECT_TRUE(std::equal(before, before + 768, after));

    SetPaletteEntry(32, 63, 0, 7);
    SetPaletteEntry(56, 63, 63, 0);
    PaletteRamp(32, 56);
    uint8_t forward[25 * 3];
    ReadPalette(32, 25, forward);
    SetPaletteEntry(32, 63, 0, 7);
    SetPaletteEntry(56, 63, 63, 0);
    // Blanks the 23 inner entries, so that the reversed ramp has to compute them again and cannot
    // pass on what the forward one left.
    for (int i = 33; i < 56; ++i) SetPaletteEntry(static_cast<uint8_t>(i), 0, 0, 0);
    PaletteRamp(56, 32);
    uint8_t backward[25 * 3];
    ReadPalette(32, 25, backward);
    EXPECT_TRUE(std::equal(forward, forward + 75, backward));
    uint8_t outside[3];
    ReadPalette(57, 1, outside);
    EXPECT_EQ(outside[0], before[57 * 3]);
}

TEST_F(FrameBufferTest, WritePaletteAndReadPaletteWrapAfterTheLastEntry) {
    const uint8_t colours[6] = {1, 2, 3, 4, 5, 6};
    WritePalette(255, 2, colours);
    uint8_t back[6];
    ReadPalette(255, 2, back);
    EXPECT_TRUE(std::equal(colours, colours + 6, back));
    // Reading entry 0 directly shows where the second triple went. The read from 255 alone would
    // also succeed if writing and reading both ran past the end in the same way.
    ReadPalette(0, 1, back);
    EXPECT_EQ((std::array{back[0], back[1], back[2]}), (std::array<uint8_t, 3>{4, 5, 6}));
}

TEST_F(FrameBufferTest, WaitRetraceWaitsForCountPictures) {
    const uint64_t start = headless::PicturesShown();
    WaitRetrace(0);
    EXPECT_EQ(headless::PicturesShown(), start);
    // Compared with 0 and not with a starting time, so this also relies on the fixture's set-up
    // using no virtual time.
    EXPECT_EQ(headless::Now(), 0u);
    WaitRetrace(3);
    EXPECT_EQ(headless::PicturesShown(), start + 3);
}

}  // namespace
