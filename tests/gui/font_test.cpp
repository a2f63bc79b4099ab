/*
 * Text is drawn at a known place and the frame buffer's bytes are compared with a hand-written
 * picture, with FontInk's bits or with a second drawing. The fixture starts the toolkit afresh
 * before each test, so colours set by one test do not reach the next. Ink and ground are global
 * settings that both DrawText and the Picture helper read, so they must not change between drawing
 * and reading back.
 */
#include "gui/font.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui_fixture.h"
#include "support/font_glyphs.h"

namespace {

using FontTest = GuiTest;

// Reads back a w x h picture as text: '#' for TextFore, '.' for TextBack, '?' otherwise.
std::vector<std::string> Picture(int x, int y, int w, int h) {
    std::vector<std::string> rows;
    for (int row = 0; row < h; ++row) {
        std::string line;
        for (int column = 0; column < w; ++column) {
            const uint8_t p = FrameBuffer()[(y + row) * FrameWidth + x + column];
            line += p == TextFore ? '#' : p == TextBack ? '.' : '?';
        }
        rows.push_back(line);
    }
    return rows;
}

TEST_F(FontTest, MetricsDescribeTheBuiltinFontOnTheFrameBuffer) {
    EXPECT_EQ(FontMetrics.firstCode, 32);
    EXPECT_EQ(FontMetrics.lastCode, 95);
    EXPECT_EQ(FontMetrics.cellWidth, 4);
    EXPECT_EQ(FontMetrics.cellHeight, 6);
    EXPECT_EQ(FontMetrics.colourBase, 0);
    EXPECT_EQ(FontMetrics.glyphs, nullptr);
    EXPECT_EQ(FontMetrics.target, FrameBuffer());
}

TEST_F(FontTest, GlyphsAreDrawnBitForBitInOpaqueCells) {
    // Colour 3 is neither ink nor ground, so a cell pixel that DrawText skipped reads back as '?'
    // and a stray one outside the cells shows up too.
    FillRect(0, 0, 319, 203, 3);
    TextFore = 15;
    TextBack = 0;
    DrawText(10, 20, "A,@_");
    const std::vector<std::string> expected = {
        // A    ,     @     _
        ".#..", "....", "###.", "....",  //
        "#.#.", "....", "###.", "....",  //
        "#.#.", "....", "###.", "....",  //
        "###.", "....", "###.", "....",  //
        "#.#.", "..#.", "###.", "....",  //
        "....", ".#..", "....", "###.",
    };
    const auto picture = Picture(10, 20, 16, 6);
    for (int row = 0; row < 6; ++row) {
        std::string line;
        // The list holds four cells per picture row, so row 4 joins entries 16 to 19 into
        // "#.#...#.###.....".
        for (int cell = 0; cell < 4; ++cell) line += expected[row * 4 + cell];
        EXPECT_EQ(picture[row], line) << "row " << row;
    }
    // Nothing outside the four cells.
    EXPECT_EQ(Pixel(9, 20), 3);
    // Four cells of 4 x 6 from (10, 20) end at column 25 and row 25, so column 26 is the first one
    // outside.
    EXPECT_EQ(Pixel(26, 25), 3);
    EXPECT_EQ(Pixel(10, 19), 3);
    EXPECT_EQ(Pixel(10, 26), 3);
}

TEST_F(FontTest, EveryGlyphAsTheTableHasIt) {
    TextFore = 15;
    TextBack = 0;
    for (int code = 32; code <= 95; ++code) {
        DrawText(100, 50, std::string(1, static_cast<char>(code)));
        for (int row = 0; row < 6; ++row)
            for (int column = 0; column < 4; ++column)
                EXPECT_EQ(Pixel(100 + column, 50 + row), FontInk(code, column, row) ? 15 : 0)
                    << "code " << code << " column " << column << " row " << row;
    }
}

TEST_F(FontTest, LowerCaseShowsAsCapitals) {
    DrawText(0, 0, "abcxyz");
    const auto lower = Picture(0, 0, 24, 6);
    DrawText(0, 0, "ABCXYZ");
    EXPECT_EQ(Picture(0, 0, 24, 6), lower);
    EXPECT_NE(lower, Picture(0, 10, 24, 6));  // not blank
}

TEST_F(FontTest, CodesOutsideTheFontAreBlankCellsThatKeepTheirPlace) {
    DrawText(0, 10, "A B");
    const auto reference = Picture(0, 10, 12, 6);
    // 96 follows the last code in the font. 123 follows 'z': folding it like a letter would give
    // 91, which has a glyph. 128 and 255 are negative where char is signed.
    for (int code : {96, 123, 127, 1, 13, 128, 255}) {
        FillRect(0, 0, 20, 6, 3);
        const std::string text = std::string("A") + static_cast<char>(code) + "B";
        DrawText(0, 0, text);
        EXPECT_EQ(Picture(0, 0, 12, 6), reference) << "code " << code;
    }
}

TEST_F(FontTest, AStringChangesExactlyItsCells) {
    FillRect(0, 0, 319, 203, 3);
    auto before = Snapshot();
    DrawText(50, 60, "");
    EXPECT_TRUE(ChangedSince(before).empty());

    // With equal colours the cells are one solid block.
    TextFore = TextBack = 12;
    DrawText(50, 60, "HI!");
    std::vector<Point> expected;
    for (int y = 60; y <= 65; ++y)
        for (int x = 50; x <= 61; ++x) expected.push_back({x, y});
    EXPECT_EQ(ChangedSince(before), expected);

    // The last cells of the stored picture can be written.
    before = Snapshot();
    // The cell spans columns 316 to 319 and rows 198 to 203, which makes 4 * 6 = 24 changed
    // pixels.
    DrawText(316, 198, "@");
    EXPECT_EQ(ChangedSince(before).size(), 24u);
    EXPECT_EQ(Pixel(319, 203), 12);
}

}  // namespace
