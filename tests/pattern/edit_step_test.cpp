#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "pattern/editing_fixture.h"
#include "shell/shown_picture.h"

namespace {

using EditStepTest = EditorFixture;

TEST_F(EditStepTest, NotesTypedWithStepOneLandOnConsecutiveRows) {
    // A letter leaves the cursor where it is and the octave digit completes the note, so each pair
    // of characters moves on by one row.
    Run("key alt-1\ntype c2d2e3\n");
    EXPECT_EQ(Cell(0, 0).note, 0x20);  // C-2
    EXPECT_EQ(Cell(1, 0).note, 0x22);  // D-2
    EXPECT_EQ(Cell(2, 0).note, 0x34);  // E-3
    EXPECT_EQ(CurrentRow, 3);
    EXPECT_EQ(EditStep, 1);
}

TEST_F(EditStepTest, ADigitInACellReachedByAClickStartsANewEntry) {
    // A second pattern (NEW, OUI), then one instrument digit on row 10 of pattern 0 with step 2.
    Run("click 200 166\nkey o\n");
    ASSERT_EQ(TheModule->patternCount, 2);
    CurrentPattern = 0;
    CurrentRow = 10;
    SubColumn = 1;
    Run("key alt-2\nkey 1\n");
    // The next pattern's button: the same row and column of pattern 1, where a digit is the
    // first of its entry, so the cursor stays.
    Run("click 124 168\nkey 5\n");
    EXPECT_EQ(CurrentPattern, 1);
    EXPECT_EQ(CurrentRow, 10);
    EXPECT_EQ(Cell(10, 0, 1).instrument, 5);
    // And back: the 1 of pattern 0 was another entry's.
    Run("click 12 168\nkey 7\n");
    EXPECT_EQ(CurrentPattern, 0);
    EXPECT_EQ(CurrentRow, 10);
    EXPECT_EQ(Cell(10, 0).instrument, 17);
    // Its second digit completes it.
    Run("key 3\n");
    EXPECT_EQ(CurrentRow, 12);
}

TEST_F(EditStepTest, TheCursorMovesOnOnlyWhenTheEntryIsComplete) {
    struct Case {
        const char* what;
        int subColumn;
        int startRow;
        std::string keys;
        int row;
    };
    // A note is complete with its octave digit, an instrument or effect with its second digit in a
    // row. Moving the cursor or typing a letter between two digits breaks the pair, so the row
    // stays at 10. From row 62 a step of 9 would reach 71 and is cut off at 63.
    const std::vector<Case> cases = {
        {"octave digit", 0, 10, "alt-2 c 3", 12},
        {"note letter alone", 0, 10, "alt-2 c", 10},
        {"digit 8 is no octave", 0, 10, "alt-2 8", 10},
        {"step 0 again", 0, 10, "alt-3 alt-0 c 3", 10},
        {"one instrument digit", 1, 10, "alt-2 1", 10},
        {"two instrument digits", 1, 10, "alt-2 1 5", 12},
        {"digits apart", 1, 10, "alt-2 1 right left 5", 10},
        {"effect and one digit", 2, 10, "alt-4 v 6", 10},
        {"effect and two digits", 2, 10, "alt-4 v 6 4", 14},
        {"letter between digits", 2, 10, "alt-4 6 s 4", 10},
        {"stops at the last row", 0, 62, "alt-9 c 3", 63},
    };
    // Cells are not cleared between cases, so the order of the table decides the values checked
    // after the loop. For the instrument, 1 typed on 15 makes 51, trimmed to 1, and the 5 makes 15
    // again. For the effect, 6 typed on 64 makes 46, and the 4 after the letter makes 64.
    for (const Case& c : cases) {
        SubColumn = static_cast<uint8_t>(c.subColumn);
        CurrentRow = static_cast<uint8_t>(c.startRow);
        std::string script;
        size_t from = 0;
        while (from < c.keys.size()) {
            const size_t space = c.keys.find(' ', from);
            const size_t to = space == std::string::npos ? c.keys.size() : space;
            script += "key " + c.keys.substr(from, to - from) + "\n";
            from = to + 1;
        }
        Run(script);
        EXPECT_EQ(CurrentRow, c.row) << c.what;
    }
    EXPECT_EQ(Cell(10, 0).instrument, 15);
    EXPECT_EQ(Cell(10, 0).effectCommand, 15);  // "s" after the 6, then 4: SPD64
    EXPECT_EQ(Cell(10, 0).effectParam, 64);
}

TEST_F(EditStepTest, TheStepShowsInTheTitleLineForAboutASecond) {
    const auto before = PictureAfter("wait 1");
    const auto shown = PictureAfter("key alt-3");
    // Centred in the top line as the title is, in its colours.
    EXPECT_EQ(TextIn(shown, 131, 2, 15), AsShown("< EDIT STEP 3 >"));
    EXPECT_EQ(At(shown, 131, 2), 7);
    for (int y = 9; y < 200; ++y)
        for (int x = 0; x < 320; ++x) ASSERT_EQ(At(shown, x, y), At(before, x, y)) << x << "," << y;
    // The message outlasts the first 40 units of waiting and is gone after 40 more.
    EXPECT_EQ(TextIn(PictureAfter("wait 40"), 131, 2, 15), AsShown("< EDIT STEP 3 >"));
    EXPECT_EQ(PictureAfter("wait 40"), before);

    EXPECT_EQ(PictureAfter("key alt-0\nwait 80"), before);

    // A screen opened meanwhile has the whole title above it.
    const auto help = PictureAfter("key alt-3\nkey f1");
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 320; ++x) ASSERT_EQ(At(help, x, y), At(before, x, y)) << x << "," << y;
}

TEST_F(EditStepTest, OtherKeysWithoutAPictureOfTheirOwnSayWhatTheyDid) {
    const auto before = PictureAfter("wait 1");
    // The order matters: alt-p is a toggle, so the same key first switches the preview on and then
    // off.
    const std::pair<const char*, std::string> cases[] = {
        {"alt-p", "< NOTE PREVIEW ON >"},
        {"alt-p", "< NOTE PREVIEW OFF >"},
        {"alt-c", "< TRACK COPIED >"},
        {"ctrl-c", "< PATTERN COPIED >"},
    };
    for (const auto& [key, note] : cases) {
        const int n = static_cast<int>(note.size());
        // A character is 4 pixels wide, so half the text is 2 * n. The 19 characters of "< NOTE
        // PREVIEW ON >" start at 161 - 38 = 123.
        EXPECT_EQ(TextIn(PictureAfter(std::string("key ") + key), 161 - 2 * n, 2, n), AsShown(note)) << key;
        EXPECT_EQ(PictureAfter("wait 80"), before) << key;
    }
}

}  // namespace
