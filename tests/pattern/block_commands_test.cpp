#include <gtest/gtest.h>

#include "pattern/editing_fixture.h"
#include "pattern/pattern_view.h"

namespace {

class BlockCommandsTest : public EditorFixture {
protected:
    // Tags rows 0..63 of a track with instrument numbers, so moved cells are easy to follow.
    void TagTrack(int track, int pattern = 0, int first = 1) {
        for (int r = 0; r < 64; ++r) {
            Cell(r, track, pattern) =
                PatternCell{static_cast<uint8_t>(0x20 + r % 12), static_cast<uint8_t>(r), 12,
                            static_cast<uint8_t>(first + r)};
        }
    }
    std::vector<int> Tags(int track, int from, int to, int pattern = 0) {
        std::vector<int> tags;
        for (int r = from; r <= to; ++r) tags.push_back(Cell(r, track, pattern).instrument);
        return tags;
    }
};

TEST_F(BlockCommandsTest, OverlappingCopyRereadsOverwrittenCells) {
    TagTrack(0);
    // Rows 0..3 marked with Ctrl-K B and Ctrl-K K, copied to row 2 of the same track.
    Run("key ctrl-k\nkey b\nkey down\nkey down\nkey down\nkey ctrl-k\nkey K\nkey up\nkey ctrl-k\nkey c\n");
    EXPECT_EQ(BlockBeginRow, 0);
    EXPECT_EQ(BlockEndRow, 3);
    EXPECT_EQ(CurrentRow, 2);
    EXPECT_EQ(Tags(0, 0, 6), (std::vector<int>{1, 2, 1, 2, 1, 2, 7}));
    EXPECT_FALSE(ModuleSaved);  // changed cells are unsaved work
}

TEST_F(BlockCommandsTest, CopyDropsRowsPastTheEndAndNeedsAMarkedBlock) {
    TagTrack(0);
    CurrentRow = 60;
    Run("key ctrl-k\nkey B\nkey end\nkey ctrl-k\nkey k\nkey up\nkey ctrl-k\nkey C\n");
    EXPECT_EQ(Tags(0, 59, 63), (std::vector<int>{60, 61, 62, 61, 62}));

    TagTrack(0);
    Run("key ctrl-k\nkey h\nkey home\nkey ctrl-k\nkey c\n");
    EXPECT_EQ(BlockBeginRow, -1);
    EXPECT_EQ(BlockEndRow, -1);
    EXPECT_EQ(BlockTrack, 0);  // the track and pattern stay
    EXPECT_EQ(Tags(0, 0, 2), (std::vector<int>{1, 2, 3}));
}

TEST_F(BlockCommandsTest, ReversedBlockCopiesIntoAnotherPatternAndTrack) {
    TheModule->patternCount = 2;
    TagTrack(1, 0);
    BlockPattern = 0;
    BlockTrack = 1;
    BlockBeginRow = 9;
    BlockEndRow = 4;
    CurrentPattern = 1;
    CurrentTrack = 2;
    CurrentRow = 0;
    Run("key ctrl-k\nkey c\n");
    EXPECT_EQ(Tags(2, 0, 6, 1), (std::vector<int>{5, 6, 7, 8, 9, 10, 0}));
    EXPECT_EQ(Tags(1, 0, 1, 1), (std::vector<int>{0, 0}));
}

TEST_F(BlockCommandsTest, ABlockInAPatternThatDelRemovedCopiesNothing) {
    // Rows 0..3 of pattern 2 marked; "DEL" on pattern 2 of 3 leaves two patterns, so the mark
    // names a pattern past the count and the copy into pattern 0 does nothing.
    TheModule->patternCount = 3;
    TagTrack(0, 0);
    TagTrack(0, 2, 101);
    BlockPattern = 2;
    BlockTrack = 0;
    BlockBeginRow = 0;
    BlockEndRow = 3;
    SelectPattern(2);
    Run("click 230 166\nkey o\n");  // "DEL", then "OUI"
    ASSERT_EQ(TheModule->patternCount, 2);
    SelectPattern(0);
    CurrentTrack = 0;
    CurrentRow = 0;
    Run("key ctrl-k\nkey c\n");
    EXPECT_EQ(Tags(0, 0, 4), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(BlockCommandsTest, CtrlKWithAFunctionKeyDoesNothing) {
    TagTrack(0);
    CurrentRow = 5;
    Run("key ctrl-k\nkey f1\nkey ctrl-k\nkey home\nkey x\n");
    EXPECT_EQ(BlockBeginRow, -1);
    EXPECT_EQ(CurrentRow, 5);
    // The "x" after the swallowed Home is an ordinary key again: it clears the saved flag.
    EXPECT_FALSE(ModuleSaved);
}

TEST_F(BlockCommandsTest, LineDeleteOnTheFirstAndTheLastRow) {
    TagTrack(1);
    TagTrack(2, 0, 100);
    CurrentTrack = 1;
    Run("key ctrl-y\n");
    EXPECT_EQ(Tags(1, 0, 2), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(Tags(1, 62, 63), (std::vector<int>{64, 0}));
    EXPECT_EQ(Cell(63, 1).note, 0);
    EXPECT_EQ(Cell(63, 1).effectCommand, 0);
    EXPECT_EQ(Tags(2, 0, 1), (std::vector<int>{100, 101}));  // other tracks keep their rows

    TagTrack(1);
    Run("key end\nkey ctrl-y\n");
    EXPECT_EQ(Tags(1, 61, 63), (std::vector<int>{62, 63, 0}));
    EXPECT_FALSE(ModuleSaved);
    // Deleting a line of an empty track changes nothing and marks nothing.
    ModuleSaved = true;
    CurrentTrack = 3;
    Run("key ctrl-y\n");
    EXPECT_TRUE(ModuleSaved);
}

TEST_F(BlockCommandsTest, BeginAndEndReanchorAtTheCursorAndKeepTheOtherRow) {
    // Begin at row 2 of track 0, end at row 6 of track 1: the block moves to track 1, rows 2..6.
    Run("key down\nkey down\nkey ctrl-k\nkey b\nkey right\nkey right\nkey right\n"
        "key pgdn\nkey ctrl-k\nkey k\n");
    EXPECT_EQ(BlockTrack, 1);
    EXPECT_EQ(BlockPattern, 0);
    EXPECT_EQ(BlockBeginRow, 2);
    EXPECT_EQ(BlockEndRow, 6);
    // After an unmark, an end alone sets both rows.
    Run("key ctrl-k\nkey h\nkey up\nkey ctrl-k\nkey k\n");
    EXPECT_EQ(BlockBeginRow, 5);
    EXPECT_EQ(BlockEndRow, 5);
    EXPECT_TRUE(ModuleSaved);
}

}  // namespace
