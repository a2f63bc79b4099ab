#include "pattern/row_tools.h"

#include <gtest/gtest.h>

#include <vector>

#include "instrument/finetune.h"
#include "module/edit_path.h"
#include "module/mod_writer.h"
#include "pattern/editing_fixture.h"
#include "support/file_bytes.h"
#include "support/module_builder.h"

namespace {

// Rows of one track tagged by instrument number 1..64, so moved cells are easy to follow.
void Tag(Pattern& p, int track) {
    for (int r = 0; r < RowsPerPattern; ++r)
        p[r][track] = PatternCell{0x21, 0, 0, static_cast<uint8_t>(r + 1)};
}

std::vector<int> Tags(const Pattern& p, int track, std::vector<int> rows) {
    std::vector<int> tags;
    for (int r : rows) tags.push_back(p[r][track].instrument);
    return tags;
}

TEST(RowTools, InsertAndDeleteMoveOneTrackOnly) {
    struct Case {
        bool insert;
        int row;
        std::vector<int> rows;      // rows read back
        std::vector<int> expected;  // their tags (0 = an empty cell)
    };
    const std::vector<Case> cases = {
        {true, 10, {9, 10, 11, 63}, {10, 0, 11, 63}},  // row 64's cell drops out
        {true, 0, {0, 1, 63}, {0, 1, 63}},
        {true, 63, {62, 63}, {63, 0}},
        {false, 10, {9, 10, 62, 63}, {10, 12, 64, 0}},
        {false, 0, {0, 62, 63}, {2, 64, 0}},
        {false, 63, {62, 63}, {63, 0}},
    };
    for (const Case& c : cases) {
        auto m = ModuleBuilder().Take();
        Pattern& p = m->patterns[0];
        for (int t = 0; t < TrackCount; ++t) Tag(p, t);
        if (c.insert) {
            InsertRowIn(p, c.row, 2);
        } else {
            DeleteRowIn(p, c.row, 2);
        }
        EXPECT_EQ(Tags(p, 2, c.rows), c.expected) << (c.insert ? "insert at " : "delete at ") << c.row;
        if (c.insert) {
            EXPECT_EQ(p[c.row][2], PatternCell{});
        }
        EXPECT_EQ(Tags(p, 1, {c.row, 63}), (std::vector<int>{c.row + 1, 64}));  // the track beside stays
    }
}

TEST(RowTools, ScaledVolumesRoundAndStopAtTheLoudest) {
    struct Case {
        int volume, percent, expected;
    };
    for (const Case& c : std::vector<Case>{{64, 50, 32},
                                           {63, 50, 32},
                                           {1, 50, 1},
                                           {1, 49, 0},
                                           {40, 200, 64},
                                           {0, 300, 0},
                                           {64, 0, 0},
                                           {33, 33, 11}}) {
        EXPECT_EQ(ScaledVolume(c.volume, c.percent), c.expected) << c.volume << " at " << c.percent << "%";
    }
}

TEST(RowTools, ScaleWritesOrChangesTheVolumeCommand) {
    auto m = ModuleBuilder()
                 .Cell(0, 1, "C-2", 2, 0xC, 40)    // a set volume: its parameter scales
                 .Cell(1, 1, "D-2", 0)             // a note of instrument 2 (from above), no command
                 .Cell(2, 1, "E-2", 3, 0xA, 0x20)  // another command stays
                 .Cell(3, 1, "---", 0, 0xC, 64)    // a set volume without a note
                 .Cell(4, 1, "---", 0)             // nothing
                 .Cell(5, 1, "F-2", 3, 0, 7)       // an arpeggio-like parameter: kept
                 .Cell(6, 1, "G-2", 3)             // beyond the block
                 .Take();
    Instrument(*m, 2).volume = 0x0530;  // finetune 5, volume 48
    Instrument(*m, 3).volume = 20;
    ScaleVolumes(*m, m->patterns[0], 1, 0, 5, 50, 1);
    const Pattern& p = m->patterns[0];
    EXPECT_EQ(p[0][1], (PatternCell{NoteByte("C-2"), 20, 0xC, 2}));
    EXPECT_EQ(p[1][1], (PatternCell{NoteByte("D-2"), 24, 0xC, 0}));
    EXPECT_EQ(p[2][1], (PatternCell{NoteByte("E-2"), 0x20, 0xA, 3}));
    EXPECT_EQ(p[3][1], (PatternCell{0, 32, 0xC, 0}));
    EXPECT_EQ(p[4][1], PatternCell{});
    EXPECT_EQ(p[5][1], (PatternCell{NoteByte("F-2"), 7, 0, 3}));
    EXPECT_EQ(p[6][1], (PatternCell{NoteByte("G-2"), 0, 0, 3}));

    // A note with no instrument above it takes the fallback's volume.
    auto n = ModuleBuilder().Cell(5, 0, "C-3", 0).Take();
    Instrument(*n, 4).volume = 30;
    ScaleVolumes(*n, n->patterns[0], 0, 5, 5, 150, 4);
    EXPECT_EQ(n->patterns[0][5][0], (PatternCell{NoteByte("C-3"), 45, 0xC, 0}));
}

TEST(RowTools, InterpolateDrawsAStraightLineOfParameters) {
    struct Case {
        int first, last;
        int command, from, to;
        int lastCommand;
        std::vector<int> expected;  // parameters of rows first..last
    };
    const std::vector<Case> cases = {
        {0, 4, 0xC, 0, 64, 0xC, {0, 16, 32, 48, 64}},
        {2, 5, 0xC, 10, 0, 0xC, {10, 7, 3, 0}},  // 6.67 and 3.33 round to the nearer
        {0, 2, 0x1, 1, 2, 0x1, {1, 2, 2}},       // 1.5 rounds up, away from the start
        {0, 2, 0x1, 2, 1, 0x1, {2, 1, 1}},       // and 1.5 going down rounds down
        {0, 3, 0xA, 0x10, 0x40, 0xA, {0x10, 0x20, 0x30, 0x40}},
        {0, 3, 0xC, 0, 60, 0xA, {0, 0x55, 0x55, 60}},            // commands differ: nothing
        {0, 1, 0xC, 0, 60, 0xC, {0, 60}},                        // two rows: nothing between
        {0, 3, 0x0, 0x10, 0x40, 0x0, {0x10, 0x20, 0x30, 0x40}},  // arpeggios are effects
        {0, 2, 0x0, 0, 0, 0x0, {0, 0x55, 0}},                    // no effect on the first row: nothing
    };
    for (const Case& c : cases) {
        auto m = ModuleBuilder().Take();
        Pattern& p = m->patterns[0];
        for (int r = 0; r < RowsPerPattern; ++r) p[r][3] = PatternCell{0x21, 0x55, 0x4, 1};
        p[c.first][3] = PatternCell{0x21, static_cast<uint8_t>(c.from), static_cast<uint8_t>(c.command), 1};
        p[c.last][3] = PatternCell{0, static_cast<uint8_t>(c.to), static_cast<uint8_t>(c.lastCommand), 0};
        const bool done = InterpolateParameters(p, 3, c.first, c.last);
        std::vector<int> params;
        for (int r = c.first; r <= c.last; ++r) params.push_back(p[r][3].effectParam);
        EXPECT_EQ(params, c.expected) << "rows " << c.first << ".." << c.last;
        EXPECT_EQ(done, c.command == c.lastCommand && c.last - c.first >= 2 && (c.command | c.from) != 0);
        if (done) {
            EXPECT_EQ(p[c.first + 1][3].effectCommand, c.command);
            EXPECT_EQ(p[c.first + 1][3].note, 0x21);  // notes and instruments stay
        }
        EXPECT_EQ(p[c.last + 1][3].effectParam, 0x55);
    }
}

TEST(RowTools, FinetuneIsTheLowNibbleOfTheHighByte) {
    struct Case {
        uint16_t word;
        int finetune;
        int set;
        uint16_t after;
    };
    for (const Case& c : std::vector<Case>{{0x0040, 0, 7, 0x0740},
                                           {0x0F30, -1, -8, 0x0830},
                                           {0x0830, -8, 9, 0x0730},
                                           {0x7520, 5, -20, 0x7820},  // the byte's high nibble stays
                                           {0x0740, 7, 0, 0x0040}}) {
        InstrumentRecord inst{};
        inst.volume = c.word;
        EXPECT_EQ(Finetune(inst), c.finetune) << c.word;
        SetFinetune(inst, c.set);
        EXPECT_EQ(inst.volume, c.after) << c.word << " set " << c.set;
    }
}

class RowToolKeysTest : public EditorFixture {};

TEST_F(RowToolKeysTest, EachToolIsOneUndoStep) {
    for (int t = 0; t < TrackCount; ++t) Tag(TheModule->patterns[0], t);
    BeginEditPath();
    CurrentRow = 5;
    CurrentTrack = 1;
    Run("key ins\n");
    const Pattern& p = TheModule->patterns[0];
    EXPECT_EQ(Tags(p, 1, {4, 5, 6}), (std::vector<int>{5, 0, 6}));
    EXPECT_EQ(Tags(p, 0, {5, 6}), (std::vector<int>{6, 7}));
    Run("key shift+ins\n");
    for (int t = 0; t < TrackCount; ++t) EXPECT_EQ(p[5][t], PatternCell{}) << t;
    EXPECT_EQ(Tags(p, 0, {6, 7}), (std::vector<int>{6, 7}));
    EXPECT_EQ(BlockBeginRow, -1);  // Shift with Ins marks no block
    Run("key shift+del\nkey shift+del\n");
    EXPECT_EQ(Tags(p, 0, {4, 5, 6}), (std::vector<int>{5, 7, 8}));
    EXPECT_EQ(Tags(p, 1, {4, 5, 6}), (std::vector<int>{5, 6, 7}));
    EXPECT_EQ(UndoSteps(), 4u);
    Run("key ctrl-z\nkey ctrl-z\nkey ctrl-z\nkey ctrl-z\n");
    EXPECT_EQ(Tags(p, 1, {4, 5, 6, 63}), (std::vector<int>{5, 6, 7, 64}));
    EXPECT_EQ(Tags(p, 0, {5, 63}), (std::vector<int>{6, 64}));
}

TEST_F(RowToolKeysTest, ScaleAsksForThePercentageAndInterpolateTakesTheBlock) {
    Pattern& p = TheModule->patterns[0];
    p[0][0] = PatternCell{NoteByte("C-2"), 64, 0xC, 1};
    p[1][0] = PatternCell{NoteByte("C-2"), 30, 0xC, 1};
    p[3][0] = PatternCell{0, 0, 0xC, 0};
    BeginEditPath();
    // Rows 0..3 of track 0 marked, then scaled to 25%.
    Run("key ctrl-k\nkey b\nkey down\nkey down\nkey down\nkey ctrl-k\nkey k\nkey alt-l\n"
        "type 25\nkey enter\n");
    EXPECT_EQ(p[0][0].effectParam, 16);
    EXPECT_EQ(p[1][0].effectParam, 8);  // 7.5 rounds up
    EXPECT_EQ(UndoSteps(), 1u);
    // Esc in the window changes nothing.
    Run("key alt-l\nkey esc\n");
    EXPECT_EQ(UndoSteps(), 1u);
    EXPECT_EQ(p[0][0].effectParam, 16);
    // From 16 at row 0 to 0 at row 3.
    Run("key alt-i\n");
    EXPECT_EQ(p[1][0].effectParam, 11);
    EXPECT_EQ(p[2][0].effectParam, 5);
    EXPECT_EQ(p[2][0].effectCommand, 0xC);
    EXPECT_EQ(UndoSteps(), 2u);
    Run("key ctrl-z\nkey ctrl-z\n");
    EXPECT_EQ(p[0][0].effectParam, 64);
    EXPECT_EQ(p[1][0].effectParam, 30);
    EXPECT_EQ(p[2][0], PatternCell{});
}

TEST_F(RowToolKeysTest, FinetuneKeysStopAtTheEndsAndUndo) {
    CurrentInstrument = 3;
    BeginEditPath();
    Run("key ctrl-f9\nkey ctrl-f9\n");
    EXPECT_EQ(Instrument(*TheModule, 3).volume, 0x0240);
    Run("key ctrl-f8\nkey ctrl-f8\nkey ctrl-f8\n");
    EXPECT_EQ(Finetune(Instrument(*TheModule, 3)), -1);
    for (int i = 0; i < 9; ++i) Run("key ctrl-f8\n");
    EXPECT_EQ(Finetune(Instrument(*TheModule, 3)), -8);
    EXPECT_EQ(Instrument(*TheModule, 3).volume & 0xFF, 64);
    // The title line says it, centred: 28 characters from x = 161 - 2 * 28.
    EXPECT_EQ(ScreenText(105, 2, 28), AsShown("< INSTRUMENT 3 FINETUNE -8 >"));
    const size_t steps = UndoSteps();
    EXPECT_EQ(steps, 12u);  // the key at -8 changed nothing: no step
    Run("key ctrl-z\n");
    EXPECT_EQ(Finetune(Instrument(*TheModule, 3)), -7);
    // Saved as a MOD stores it: the instrument's header (30 bytes from offset 20) has the
    // finetune nibble at 24 and the volume at 25.
    const std::string file = (ScratchDir() / "FINE.MOD").string();
    ASSERT_TRUE(SaveModuleFile(file, *TheModule));
    const std::vector<uint8_t> bytes = FileBytes(file);
    EXPECT_EQ(bytes[20 + 2 * 30 + 24], 0x09);
    EXPECT_EQ(bytes[20 + 2 * 30 + 25], 64);
}

}  // namespace
