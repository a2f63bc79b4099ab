/*
 * Feeds scripted keys to the pattern editor and checks what they do to a cell, the cursor and the
 * saved flag. Three tests walk tables of cases: each loop sets up the state by hand, passes the
 * keys to Run and compares the result with the row's expected values. The last test starts from
 * the fixture's own cursor and follows a typed note as far as the screen text. The cursor, the
 * cell and ModuleSaved are shared editor state, so each loop sets what its cases depend on before
 * the keys run.
 */
#include <gtest/gtest.h>

#include "pattern/editing_fixture.h"

namespace {

class CellEditingTest : public EditorFixture {};

// Sub-column 0 is the note, 1 the instrument, 2 the effect command with its parameter. A note byte
// holds the octave in its high half and the semitone in its low half: 0x32 is D-3.
struct EditCase {
    const char* what;
    uint8_t subColumn;
    PatternCell before;  // note, effectParam, effectCommand, instrument
    const char* keys;    // typed one by one
    PatternCell after;
};

// Compares all four fields, so a key that changes the right field but also disturbs another one
// fails its case.
bool Same(const PatternCell& a, const PatternCell& b) {
    return a.note == b.note && a.effectParam == b.effectParam && a.effectCommand == b.effectCommand &&
           a.instrument == b.instrument;
}

TEST_F(CellEditingTest, EditingGroupInEachSubColumn) {
    // Speed, volume and instrument digits append in decimal, and a value past the limit keeps only
    // its last digit: volume 6 then 5 makes 65, over 64, so 5 stays. Vibrato shifts hex digits
    // instead: 0x29 then 9 gives 0x99. Slides keep one amount of 1 to 15, up in the high half and
    // down in the low half, and a 0 becomes 1. A note letter keeps the octave unless that is 0,
    // when it takes octave 2.
    const std::vector<EditCase> cases = {
        // Effects: the digit rules by command.
        {"speed 0 6", 2, {0, 0, 15, 0}, "06", {0, 6, 15, 0}},
        {"speed 9 9 trimmed", 2, {0, 0, 15, 0}, "99", {0, 9, 15, 0}},
        {"volume 6 4", 2, {0, 0, 12, 0}, "64", {0, 64, 12, 0}},
        {"volume 6 5 trimmed", 2, {0, 0, 12, 0}, "65", {0, 5, 12, 0}},
        {"vibrato 3 7", 2, {0, 0, 4, 0}, "37", {0, 0x37, 4, 0}},
        {"vibrato 3 7 2 9", 2, {0, 0, 4, 0}, "3729", {0, 0x29, 4, 0}},
        {"vibrato 9 after 0x29", 2, {0, 0x29, 4, 0}, "9", {0, 0x99, 4, 0}},
        {"vibrato 1 after 0x99", 2, {0, 0x99, 4, 0}, "1", {0, 0x91, 4, 0}},
        {"slide up 5", 2, {0, 0, 0, 0}, ">5", {0, 0xF0, 10, 0}},
        {"slide up 5 2", 2, {0, 0, 0, 0}, ">52", {0, 0x20, 10, 0}},
        {"slide up 0 after 0x20", 2, {0, 0x20, 10, 0}, "0", {0, 0x10, 10, 0}},
        {"slide down 2", 2, {0, 0, 0, 0}, "<2", {0, 12, 10, 0}},
        {"slide down 2 3", 2, {0, 0, 0, 0}, "<23", {0, 3, 10, 0}},
        {"letter keeps parameter, trims above 64", 2, {0, 70, 0, 0}, "v", {0, 0, 12, 0}},
        {"vibrato parameter is never trimmed", 2, {0, 0x99, 0, 0}, "I", {0, 0x99, 4, 0}},
        {"loaded parameter trimmed by any key", 2, {0, 77, 15, 0}, "X", {0, 7, 15, 0}},
        {"break and jump letters", 2, {0, 5, 0, 0}, "JB", {0, 5, 13, 0}},
        // Instrument numbers.
        {"instrument 1 5", 1, {0, 0, 0, 0}, "15", {0, 0, 0, 15}},
        {"instrument 3 2", 1, {0, 0, 0, 0}, "32", {0, 0, 0, 2}},
        {"instrument 3 1", 1, {0, 0, 0, 0}, "31", {0, 0, 0, 31}},
        {"instrument 9 9", 1, {0, 0, 0, 0}, "99", {0, 0, 0, 9}},
        {"instrument 0 after 5", 1, {0, 0, 0, 5}, "0", {0, 0, 0, 0}},
        {"letters leave the instrument", 1, {0, 0, 0, 7}, "C>", {0, 0, 0, 7}},
        // Notes.
        {"C on an empty cell", 0, {0, 0, 0, 0}, "C", {0x20, 0, 0, 0}},
        {"lower-case c", 0, {0, 0, 0, 0}, "c", {0x20, 0, 0, 0}},
        {"F on D-3", 0, {0x32, 0, 0, 0}, "F", {0x35, 0, 0, 0}},
        {"4 on F-3", 0, {0x35, 0, 0, 0}, "4", {0x45, 0, 0, 0}},
        {"octave on an empty cell", 0, {0, 0, 0, 0}, "5", {0x50, 0, 0, 0}},
        {"0 on a C clears", 0, {0x30, 0, 0, 0}, "0", {0, 0, 0, 0}},
        {"octave 0 note letter goes to octave 2", 0, {0x05, 0, 0, 0}, "A", {0x29, 0, 0, 0}},
        {"8, 9, X leave the note", 0, {0x32, 0, 0, 0}, "89X<", {0x32, 0, 0, 0}},
    };
    for (const EditCase& c : cases) {
        Cell(0, 0) = c.before;
        SubColumn = c.subColumn;
        // Comes after the cell is written and before the keys: the check of ModuleSaved needs a
        // case to start as saved even when the one before it changed the cell.
        BeginEditPath();  // the cell as the loaded song holds it
        std::string script;
        // Each character becomes a script line of its own, so "37" is two key presses on the same
        // cell.
        for (const char* k = c.keys; *k != '\0'; ++k) script += std::string("key ") + *k + "\n";
        Run(script);
        const PatternCell& got = Cell(0, 0);
        // The casts to int make a failure print numbers; byte fields would come out as characters.
        EXPECT_TRUE(Same(got, c.after))
            << c.what << ": note " << int(got.note) << " param " << int(got.effectParam) << " command "
            << int(got.effectCommand) << " instrument " << int(got.instrument);
        // Unsaved exactly when the cell changed.
        EXPECT_EQ(ModuleSaved, Same(c.before, c.after)) << c.what;
    }
}

struct SignCase {
    const char* what;
    uint8_t subColumn;
    PatternCell before;
    // One whole key name, which lets a case use "space".
    const char* key;
    PatternCell after;
    bool savedAfter;
};

TEST_F(CellEditingTest, SpaceSharpPlusMinus) {
    // On a note, # goes up a semitone but stops at B, while - only takes a sharp back to its
    // natural: 0x21 becomes 0x20, and B-3 stays. On an effect, + and - set commands 1 and 2 and
    // keep the parameter. Space clears just the sub-column under the cursor, which for an effect
    // means command and parameter together.
    const std::vector<SignCase> cases = {
        {"# on B-2", 0, {0x2B, 0, 0, 0}, "#", {0x2B, 0, 0, 0}, true},
        {"# on an empty cell", 0, {0, 0, 0, 0}, "#", {0x01, 0, 0, 0}, false},
        {"# on G-1", 0, {0x17, 0, 0, 0}, "#", {0x18, 0, 0, 0}, false},
        {"- on C#2", 0, {0x21, 0, 0, 0}, "-", {0x20, 0, 0, 0}, false},
        {"- on C-2", 0, {0x20, 0, 0, 0}, "-", {0x20, 0, 0, 0}, true},
        {"- on A#3", 0, {0x3A, 0, 0, 0}, "-", {0x39, 0, 0, 0}, false},
        {"- on B-3", 0, {0x3B, 0, 0, 0}, "-", {0x3B, 0, 0, 0}, true},
        {"- on an effect", 2, {0, 9, 12, 0}, "-", {0, 9, 2, 0}, false},
        {"- on a portamento down", 2, {0, 9, 2, 0}, "-", {0, 9, 2, 0}, true},
        {"+ on an effect", 2, {0, 9, 12, 0}, "+", {0, 9, 1, 0}, false},
        {"+ on a note", 0, {0x20, 0, 0, 0}, "+", {0x20, 0, 0, 0}, true},
        {"- on an instrument", 1, {0, 0, 0, 3}, "-", {0, 0, 0, 3}, true},
        {"space on the note", 0, {0x20, 9, 12, 3}, "space", {0, 9, 12, 3}, false},
        {"space on an empty note", 0, {0, 9, 12, 3}, "space", {0, 9, 12, 3}, true},
        {"space on the instrument", 1, {0x20, 9, 12, 3}, "space", {0x20, 9, 12, 0}, false},
        {"space on the effect", 2, {0x20, 9, 12, 3}, "space", {0x20, 0, 0, 3}, false},
    };
    for (const SignCase& c : cases) {
        Cell(0, 0) = c.before;
        SubColumn = c.subColumn;
        BeginEditPath();
        Run(std::string("key ") + c.key + "\n");
        EXPECT_TRUE(Same(Cell(0, 0), c.after)) << c.what;
        EXPECT_EQ(ModuleSaved, c.savedAfter) << c.what;
    }
}

struct MoveCase {
    const char* keys;
    int row, track, sub;  // start
    int toRow, toTrack, toSub;
};

TEST_F(CellEditingTest, CursorStopsAtTheRowEndsAndWrapsAroundTheTracks) {
    // Page keys move four rows and are clipped to 0..63: from 61, pgdn would reach 65 and stops at
    // 63. Left from the first sub-column of track 0 lands on the last of track 3, in the same row.
    const std::vector<MoveCase> cases = {
        {"left", 5, 0, 0, 5, 3, 2},   {"right", 5, 3, 2, 5, 0, 0},  {"right", 5, 1, 1, 5, 1, 2},
        {"left", 5, 2, 1, 5, 2, 0},   {"pgdn", 61, 0, 0, 63, 0, 0}, {"pgdn", 59, 0, 0, 63, 0, 0},
        {"pgdn", 60, 0, 0, 63, 0, 0}, {"pgdn", 10, 0, 0, 14, 0, 0}, {"pgup", 2, 0, 0, 0, 0, 0},
        {"pgup", 4, 0, 0, 0, 0, 0},   {"pgup", 20, 0, 0, 16, 0, 0}, {"up", 0, 0, 0, 0, 0, 0},
        {"down", 63, 0, 0, 63, 0, 0}, {"down", 7, 0, 0, 8, 0, 0},   {"home", 40, 1, 1, 0, 1, 1},
        {"end", 40, 1, 1, 63, 1, 1},
    };
    for (const MoveCase& c : cases) {
        CurrentRow = static_cast<uint8_t>(c.row);
        CurrentTrack = static_cast<uint8_t>(c.track);
        SubColumn = static_cast<uint8_t>(c.sub);
        Run(std::string("key ") + c.keys + "\n");
        EXPECT_EQ(CurrentRow, c.toRow) << c.keys << " from " << c.row;
        EXPECT_EQ(CurrentTrack, c.toTrack) << c.keys << " from track " << c.track;
        EXPECT_EQ(SubColumn, c.toSub) << c.keys << " from sub-column " << c.sub;
        // Moving the cursor is not an edit, so it must leave the song marked as saved.
        EXPECT_TRUE(ModuleSaved);
    }
}

TEST_F(CellEditingTest, TypedNoteShowsInTheCentreLineAtTheCursor) {
    // Three rights pass the three sub-columns of track 0 and reach the note of track 1. There e
    // gives 0x24, 3 makes it 0x34, and one more right leads to the instrument, where 1 and 2 make
    // 12.
    Run("key right\nkey right\nkey right\nkey down\nkey e\nkey 3\nkey right\nkey 1\nkey 2\n");
    EXPECT_EQ(Cell(1, 1).note, 0x34);
    EXPECT_EQ(Cell(1, 1).instrument, 12);
    EXPECT_EQ(ScreenText(100, 115, 12, 14), AsShown("E-3 12   !  "));
}

}  // namespace
