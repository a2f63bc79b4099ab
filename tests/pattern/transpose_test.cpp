#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "pattern/editing_fixture.h"

namespace {

class TransposeTest : public EditorFixture {
protected:
    std::vector<int> Notes(int track, int from, int to, int pattern = 0) {
        std::vector<int> notes;
        for (int r = from; r <= to; ++r) notes.push_back(Cell(r, track, pattern).note);
        return notes;
    }
};

TEST_F(TransposeTest, NotesMoveASemitoneAndStayAtTheEndsOfTheRange) {
    struct Case {
        uint8_t note;
        uint8_t up;
        uint8_t down;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {0x20, 0x21, 0x1B},  // C-2: C#2 up, B-1 down
        {0x2B, 0x30, 0x2A},  // B-2: C-3 up
        {0x10, 0x11, 0x0B},  // C-1: B-0 down
        {0x01, 0x02, 0x01},  // C#0, the lowest note: down would be no note
        {0x02, 0x03, 0x01},
        {0x7B, 0x7B, 0x7A},  // B-7, the highest the digits give
        {0x7A, 0x7B, 0x79},  // A#7 up onto it
        {0x70, 0x71, 0x6B},
        {0x00, 0x00, 0x00},  // no note
        {0x2C, 0x2C, 0x2C},  // an unknown semitone
        {0x85, 0x85, 0x85},  // an octave past 7
    };
    // clang-format on
    BlockPattern = 0;
    BlockTrack = 2;
    BlockBeginRow = static_cast<int16_t>(cases.size() - 1);
    BlockEndRow = 0;  // marked upwards
    std::vector<int> up, down, original;
    for (size_t i = 0; i < cases.size(); ++i) {
        Cell(static_cast<int>(i), 2) = PatternCell{cases[i].note, 0x12, 0xC, 7};
        original.push_back(cases[i].note);
        up.push_back(cases[i].up);
        down.push_back(cases[i].down);
    }
    const int last = static_cast<int>(cases.size()) - 1;
    Run("key ctrl-k\nkey u\n");
    EXPECT_EQ(Notes(2, 0, last), up);
    Run("key ctrl-k\nkey D\n");
    for (size_t i = 0; i < cases.size(); ++i) Cell(static_cast<int>(i), 2).note = cases[i].note;
    Run("key ctrl-k\nkey d\n");
    EXPECT_EQ(Notes(2, 0, last), down);
    // Only notes change.
    EXPECT_EQ(Cell(0, 2).instrument, 7);
    EXPECT_EQ(Cell(0, 2).effectCommand, 0xC);
    EXPECT_EQ(Cell(0, 2).effectParam, 0x12);
}

TEST_F(TransposeTest, BlockTrackAndPatternReachOnlyTheirCells) {
    TheModule->patternCount = 2;
    for (int p = 0; p < 2; ++p)
        for (int r = 0; r < 64; ++r)
            for (int t = 0; t < 4; ++t) Cell(r, t, p).note = 0x20;
    // Block rows 3..5 of track 1.
    CurrentTrack = 1;
    CurrentRow = 3;
    Run("key ctrl-k\nkey b\nkey down\nkey down\nkey ctrl-k\nkey k\nkey ctrl-k\nkey u\n");
    EXPECT_EQ(Notes(1, 2, 6), (std::vector<int>{0x20, 0x21, 0x21, 0x21, 0x20}));
    EXPECT_EQ(Notes(0, 3, 5), (std::vector<int>{0x20, 0x20, 0x20}));

    // Track 1 up, the pattern up, then the pattern down twice: track 1 as it was, the others
    // one semitone down.
    Run("key alt-q\nkey ctrl-q\nkey ctrl-a\nkey ctrl-a\n");
    EXPECT_EQ(Notes(1, 0, 63)[0], 0x20);
    EXPECT_EQ(Notes(1, 0, 63)[63], 0x20);
    EXPECT_EQ(Notes(1, 3, 5), (std::vector<int>{0x21, 0x21, 0x21}));
    EXPECT_EQ(Notes(0, 0, 63), std::vector<int>(64, 0x1B));
    EXPECT_EQ(Notes(3, 0, 63), std::vector<int>(64, 0x1B));
    EXPECT_EQ(Notes(1, 0, 63, 1), std::vector<int>(64, 0x20));  // another pattern
    Run("key alt-a\n");
    EXPECT_EQ(Notes(1, 2, 3), (std::vector<int>{0x1B, 0x20}));
    EXPECT_EQ(Notes(0, 2, 3), (std::vector<int>{0x1B, 0x1B}));
}

TEST_F(TransposeTest, ABlockIsTransposedInItsOwnPatternFromAnyOther) {
    TheModule->patternCount = 2;
    for (int p = 0; p < 2; ++p)
        for (int r = 0; r < 64; ++r) Cell(r, 0, p).note = 0x20;
    // Rows 3..5 of track 0 marked in pattern 0, then the next pattern's button.
    CurrentRow = 3;
    Run("key ctrl-k\nkey b\nkey down\nkey down\nkey ctrl-k\nkey k\nclick 124 168\n");
    ASSERT_EQ(CurrentPattern, 1);
    Run("key ctrl-k\nkey u\n");
    EXPECT_EQ(Notes(0, 2, 6), (std::vector<int>{0x20, 0x21, 0x21, 0x21, 0x20}));
    EXPECT_EQ(Notes(0, 0, 63, 1), std::vector<int>(64, 0x20));
}

TEST_F(TransposeTest, TransposeNeedsAWholeBlock) {
    Cell(0, 0).note = 0x20;
    Run("key ctrl-k\nkey u\n");  // nothing marked
    BlockPattern = 0;
    BlockTrack = 0;
    BlockBeginRow = 0;
    Run("key ctrl-k\nkey u\n");  // one mark only
    EXPECT_EQ(Cell(0, 0).note, 0x20);
}

class TrackCopyTest : public TransposeTest {
protected:
    // Tags a track with instrument numbers first.., so moved cells are easy to follow.
    void TagTrack(int track, int pattern, int first) {
        for (int r = 0; r < 64; ++r)
            Cell(r, track, pattern) =
                PatternCell{0x25, static_cast<uint8_t>(r), 1, static_cast<uint8_t>(first + r)};
    }
    std::vector<int> Tags(int track, int from, int to, int pattern) {
        std::vector<int> tags;
        for (int r = from; r <= to; ++r) tags.push_back(Cell(r, track, pattern).instrument);
        return tags;
    }
};

TEST_F(TrackCopyTest, APasteBeforeAnyCopyChangesNothing) {
    TagTrack(0, 0, 1);
    const auto before = std::make_unique<Module>(*TheModule);
    Run("key alt-v\nkey ctrl-v\n");
    EXPECT_EQ(std::memcmp(before.get(), TheModule, sizeof(Module)), 0);
}

TEST_F(TrackCopyTest, ATrackGoesIntoAnotherTrackOfAnotherPatternCutAtTheLastRow) {
    TheModule->patternCount = 3;
    TagTrack(1, 0, 1);
    TagTrack(3, 2, 100);
    CurrentTrack = 1;
    Run("key alt-c\n");
    // The copy is what the track held then, not what it holds at the paste.
    TagTrack(1, 0, 200);
    CurrentPattern = 2;
    CurrentTrack = 3;
    CurrentRow = 0;
    Run("key alt-v\n");
    EXPECT_EQ(Tags(3, 0, 2, 2), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Tags(3, 63, 63, 2), (std::vector<int>{64}));
    EXPECT_EQ(Cell(5, 3, 2).effectParam, 5);
    // From row 61: the first three rows of the copy fill 61..63, the rows above stay.
    TagTrack(3, 2, 100);
    CurrentRow = 61;
    Run("key alt-v\n");
    EXPECT_EQ(Tags(3, 59, 63, 2), (std::vector<int>{159, 160, 1, 2, 3}));
    EXPECT_EQ(Tags(2, 0, 63, 2), std::vector<int>(64, 0));  // other tracks untouched
}

TEST_F(TrackCopyTest, APatternGoesOverAnotherCutAtTheLastRow) {
    TheModule->patternCount = 2;
    for (int t = 0; t < 4; ++t) TagTrack(t, 0, 1 + 50 * t);
    Run("key ctrl-c\n");
    CurrentPattern = 1;
    CurrentRow = 62;
    Run("key ctrl-v\n");
    for (int t = 0; t < 4; ++t) {
        EXPECT_EQ(Tags(t, 61, 63, 1), (std::vector<int>{0, 1 + 50 * t, 2 + 50 * t})) << t;
    }
    CurrentRow = 0;
    Run("key ctrl-v\n");
    EXPECT_EQ(std::memcmp(TheModule->patterns[0], TheModule->patterns[1], sizeof(Pattern)), 0);
}

TEST_F(TrackCopyTest, EveryToolUndoesAndRedoesAsOneStep) {
    TheModule->patternCount = 2;
    for (int t = 0; t < 4; ++t) TagTrack(t, 0, 1 + 50 * t);
    BlockPattern = 0;
    BlockTrack = 2;
    BlockBeginRow = 4;
    BlockEndRow = 9;
    Run("key alt-c\nkey ctrl-c\n");  // copies change nothing
    const char* scripts[] = {
        "key alt-q",         "key alt-a",         "key ctrl-q",          "key ctrl-a",
        "key ctrl-k\nkey u", "key ctrl-k\nkey d", "key down\nkey alt-v", "key alt-1\nkey 4",
    };
    for (const int pattern : {0, 1}) {
        if (pattern == 1) {
            // The copied pattern over the empty pattern 1, and the same tools there.
            CurrentPattern = 1;
            CurrentRow = 0;
            Run("key ctrl-v\n");
        }
        for (const char* script : scripts) {
            CurrentPattern = static_cast<uint8_t>(pattern);
            CurrentRow = 0;
            const auto before = std::make_unique<Module>(*TheModule);
            Run(std::string(script) + "\n");
            const auto after = std::make_unique<Module>(*TheModule);
            EXPECT_NE(std::memcmp(before.get(), after.get(), sizeof(Module)), 0) << script << " " << pattern;
            Run("key ctrl-z\n");
            EXPECT_EQ(std::memcmp(before.get(), TheModule, sizeof(Module)), 0) << script << " " << pattern;
            Run("key ctrl-r\n");
            EXPECT_EQ(std::memcmp(after.get(), TheModule, sizeof(Module)), 0) << script << " " << pattern;
        }
    }
}

}  // namespace
