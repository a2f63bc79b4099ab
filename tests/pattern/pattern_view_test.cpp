/*
 * Checks how pattern cells become text and how the pattern view shows them on screen. CellText is
 * tested alone on cells built in memory, while the other tests start the editor and read
 * characters and pixels back from its picture. Most of them change the cursor, block or cell data
 * directly and then call DrawPatternView, because such a write does not redraw anything. The view
 * has seven lines, 8 pixels apart from y 91, with the current row on the fourth at y 115.
 */
#include "pattern/pattern_view.h"

#include <gtest/gtest.h>

#include "module/mod_writer.h"
#include "shell/editor_harness.h"
#include "support/headless_test.h"
#include "support/module_builder.h"

namespace {

// The arguments follow the order in which a cell is read on screen, whereas PatternCell stores the
// parameter before the command.
PatternCell MakeCell(uint8_t note, int instrument, int command, int param) {
    return PatternCell{note, static_cast<uint8_t>(param), static_cast<uint8_t>(command),
                       static_cast<uint8_t>(instrument)};
}

struct CellTextCase {
    PatternCell cell;
    const char* text;
};

TEST(CellText, EveryNoteInstrumentAndEffectForm) {
    // Command 0 leaves the effect blank in an empty cell but shows "!" once a note or instrument
    // is present. A slide shows its high nibble as a slide up if that is not zero, so 0xFF reads
    // +V:15, and otherwise the low nibble as a slide down. Decimal parameters stop at 99, the
    // width of two digits, so 150 reads VOL99. A break ignores its parameter, and commands without
    // a name appear in hex.
    const std::vector<CellTextCase> cases = {
        {MakeCell(0, 0, 0, 0), "--- --      "},      {MakeCell(0x20, 1, 12, 64), "C-2 01 VOL64"},
        {MakeCell(0x10, 0, 0, 0), "C-1 --   !  "},   {MakeCell(0x8C, 0, 0, 0), "??? --   !  "},
        {MakeCell(0x7B, 123, 0, 5), "B-7123  ! 05"}, {MakeCell(0x41, 5, 1, 3), "C#4 05  + 03"},
        {MakeCell(0, 17, 2, 120), "--- 17  - 99"},   {MakeCell(0, 31, 4, 0x3A), "--- 31 VIB3A"},
        {MakeCell(0, 0, 10, 0x50), "--- -- +V:05"},  {MakeCell(0, 0, 10, 0x0A), "--- -- -V:10"},
        {MakeCell(0, 0, 10, 0xFF), "--- -- +V:15"},  {MakeCell(0, 0, 11, 7), "--- -- JMP07"},
        {MakeCell(0, 0, 12, 150), "--- -- VOL99"},   {MakeCell(0, 0, 13, 0x40), "--- -- BREAK"},
        {MakeCell(0, 0, 15, 6), "--- -- SPD06"},     {MakeCell(0, 0, 3, 0x1F), "--- -- 03:1F"},
        {MakeCell(0, 0, 14, 0xA2), "--- -- 0E:A2"},  {MakeCell(0x2C, 100, 9, 0), "??2100 09:00"},
    };
    for (const CellTextCase& c : cases) EXPECT_EQ(CellText(c.cell), c.text) << c.text;
}

class PatternViewTest : public HeadlessTest {};

TEST_F(PatternViewTest, SevenLinesOfALoadedModuleAroundTheCursor) {
    ModuleBuilder song;
    song.Pattern(0)
        .Cell(0, 0, "C-2", 1, 12, 150)
        .Cell(1, 0, "---", 0, 10, 0x50)
        .Cell(2, 0, "---", 0, 10, 0x0A)
        .Cell(3, 0, "D#3", 17, 3, 0x1F)
        .Cell(4, 0, "---", 0, 13, 0)
        .Cell(5, 1, "A-1", 0, 0, 0);
    const std::string path = (ScratchDir() / "FORMS.MOD").string();
    ASSERT_TRUE(SaveModuleFile(path, song.Get()));
    // Three rows down: rows 0 to 6 fill the seven lines, row 3 in the centre.
    Script("move 310 150\nkey down\nkey down\nkey down\n");
    RunEditor({"orvane", path});
    ASSERT_EQ(CurrentRow, 3);
    EXPECT_EQ(ScreenText(176, 164, 2), AsShown("03"));
    // The number is the text colour: 14 marks the current row in the centre and 15 the others.
    const std::vector<std::pair<int, std::string>> track0 = {
        {15, "C-2 01 VOL99"}, {15, "--- -- +V:05"}, {15, "--- -- -V:10"}, {14, "D#3 17 03:1F"},
        {15, "--- -- BREAK"}, {15, "--- --      "}, {15, "--- --      "},
    };
    for (int j = 0; j < 7; ++j)
        EXPECT_EQ(ScreenText(28, 91 + 8 * j, 12, track0[j].first), AsShown(track0[j].second)) << "line " << j;
    EXPECT_EQ(ScreenText(100, 131, 12, 15), AsShown("A-1 --   !  "));  // row 5, track 1

    // Forms that no MOD file can hold, straight in memory.
    TheModule->patterns[0][3][2] = MakeCell(0x8C, 123, 0, 0);
    // The cell was written behind the editor's back, so the view has to be drawn again before the
    // screen can show it.
    DrawPatternView();
    EXPECT_EQ(ScreenText(172, 115, 12, 14), AsShown("???123   !  "));
}

TEST_F(PatternViewTest, EdgesOfThePatternAndTheBlockColour) {
    Script("wait 1\n");
    RunEditor({"orvane", MissingModuleName()});
    // Row 63: the three lines below it are blank.
    CurrentRow = 63;
    DrawPatternView();
    EXPECT_EQ(ScreenText(28, 115, 12, 14), AsShown("--- --      "));
    EXPECT_EQ(ScreenText(28, 123, 12, 15), std::string(12, ' '));
    EXPECT_EQ(Pixel(28, 125), 0);

    // A block marked from row 5 up to row 2 in track 1 shows rows 2..5 in light green.
    CurrentRow = 3;
    // The begin row lies below the end row on purpose: the view has to put the two in order
    // itself.
    BlockPattern = 0;
    BlockTrack = 1;
    BlockBeginRow = 5;
    BlockEndRow = 2;
    DrawPatternView();
    for (int j = 0; j < 7; ++j) {
        const int row = j;  // rows 0..6 on lines 0..6
        const bool inBlock = row >= 2 && row <= 5;
        // The block colour wins over that of the centre line. Row 3 is both current and inside the
        // block, so it shows in 10 here, while the same row of track 0 keeps 14.
        const int fore = inBlock ? 10 : (j == 3 ? 14 : 15);
        EXPECT_EQ(ScreenText(100, 91 + 8 * j, 12, fore), AsShown("--- --      ")) << "row " << row;
        EXPECT_EQ(ScreenText(28, 91 + 8 * j, 12, j == 3 ? 14 : 15), AsShown("--- --      ")) << "row " << row;
    }
    // The same block in another pattern highlights nothing here.
    BlockPattern = 1;
    DrawPatternView();
    EXPECT_EQ(ScreenText(100, 99, 12, 15), AsShown("--- --      "));
}

TEST_F(PatternViewTest, KeepsTheCallersTextColours) {
    Script("wait 1\n");
    RunEditor({"orvane", MissingModuleName()});
    CurrentRow = 9;
    TextFore = 3;
    TextBack = 4;
    DrawPatternView();
    EXPECT_EQ(TextFore, 3);
    EXPECT_EQ(TextBack, 4);
    // The row number is drawn in the caller's colours, 3 on 4, while the cells bring their own.
    EXPECT_EQ(ScreenText(176, 164, 2, 3), AsShown("09"));
    EXPECT_EQ(Pixel(179, 169), 4);
    EXPECT_EQ(ScreenText(28, 115, 12, 14), AsShown("--- --      "));
    // The text colours are global and would stay at 3 and 4 after this test.
    TextFore = 8;
    TextBack = 7;
}

TEST_F(PatternViewTest, PatternNumberIsClampedToTheModule) {
    Script("wait 1\n");
    RunEditor({"orvane", MissingModuleName()});
    TheModule->patternCount = 3;
    // With three patterns the highest number is 2, so 7 ends there, and -1 ends at 0.
    SelectPattern(7);
    EXPECT_EQ(CurrentPattern, 2);
    EXPECT_EQ(ScreenText(100, 164, 2), AsShown("02"));
    SelectPattern(-1);
    EXPECT_EQ(CurrentPattern, 0);
    SelectPattern(1);
    EXPECT_EQ(CurrentPattern, 1);
    // The edit cursor on the instrument sub-column covers just its two digits (x 42..52).
    DrawEditCursor(5);
    // DrawEditCursor works on the current sub-column. The old place must therefore be painted over
    // in 5 before SubColumn changes, or its highlight would stay behind.
    SubColumn = 1;
    DrawEditCursor(9);
    EXPECT_EQ(Pixel(41, 113), 5);
    EXPECT_EQ(Pixel(42, 113), 9);
    EXPECT_EQ(Pixel(52, 121), 9);
    EXPECT_EQ(Pixel(53, 121), 5);
    DrawEditCursor(5);
    EXPECT_EQ(Pixel(42, 113), 5);
}

}  // namespace
