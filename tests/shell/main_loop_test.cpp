#include <gtest/gtest.h>

#include <cstring>

#include "instrument/instrument_panel.h"
#include "pattern/editing_fixture.h"
#include "platform/memory.h"

namespace {

class MainLoopTest : public EditorFixture {
protected:
    // Gives instrument 1 a sample of length bytes.
    void GiveSample(uint16_t length) {
        InstrumentRecord& inst = Instrument(*TheModule, 1);
        inst.sampleSegment = platform::BlockAllocate((length + 15u) / 16);
        ASSERT_NE(inst.sampleSegment, 0);
        std::memset(platform::BlockData(inst.sampleSegment), 0, length);
        inst.length = length;
    }
};

TEST_F(MainLoopTest, EnterOverQuitEndsTheProgram) {
    const RunEnd end = Run("move 210 190\nkey enter\n");
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.code, 0);
}

TEST_F(MainLoopTest, EnterOverAnEmptyAreaAndTheRightButtonDoNothing) {
    const RunEnd end = Run("move 300 120\nkey enter\nclick 20 14 right\nclick 230 150\n");
    EXPECT_FALSE(end.exited);
    EXPECT_EQ(CurrentInstrument, 1);
    EXPECT_EQ(CurrentRow, 0);
}

TEST_F(MainLoopTest, ClickInThePatternViewDoesNotMoveTheCursor) {
    Run("click 180 131\n");
    EXPECT_EQ(CurrentRow, 0);
    EXPECT_EQ(CurrentTrack, 0);
}

TEST_F(MainLoopTest, HeldPrevStepsOnceHeldScrollArrowRepeats) {
    GiveSample(8000);
    WaveZoom = 0;
    // A click holds the button for 3 pictures, and a pass of the loop costs about one.
    Run("click 20 14\n");
    EXPECT_EQ(CurrentInstrument, 31);
    Run("click 20 14\nclick 100 14\n");
    EXPECT_EQ(CurrentInstrument, 31);  // back one to 30, on one to 31

    ShowInstrument(1);
    Run("click 55 36\n");
    // One step of 8 samples per pass while the button is down.
    EXPECT_GE(WaveScroll, 8 * 2);
    EXPECT_LE(WaveScroll, 8 * 6);
    EXPECT_EQ(WaveScroll % 8, 0);
}

TEST_F(MainLoopTest, VolumeButtonsStopAtTheirEnds) {
    Run("click 108 64\n");
    EXPECT_EQ(Instrument(*TheModule, 1).volume, 64);
    EXPECT_TRUE(ModuleSaved);  // nothing changed at the top
    Instrument(*TheModule, 1).volume = 0;
    Run("click 48 64\n");
    EXPECT_EQ(Instrument(*TheModule, 1).volume, 0);
    // One step from each end: "-" takes 1 down to 0 and "+" 63 up to 64, and there they stay
    // for the rest of the hold.
    Instrument(*TheModule, 1).volume = 1;
    Run("click 48 64\n");
    EXPECT_EQ(Instrument(*TheModule, 1).volume, 0);
    Instrument(*TheModule, 1).volume = 63;
    Run("click 108 64\n");
    EXPECT_EQ(Instrument(*TheModule, 1).volume, 64);
    Instrument(*TheModule, 1).volume = 10;
    Run("click 48 64\n");
    EXPECT_EQ(Instrument(*TheModule, 1).volume, 9);  // a click of 3 pictures is one step
    // A volume of 150 (shown 99) only comes down.
    Instrument(*TheModule, 1).volume = 150;
    Run("click 108 64\n");
    EXPECT_EQ(Instrument(*TheModule, 1).volume, 150);
    Run("click 48 64\n");
    EXPECT_EQ(Instrument(*TheModule, 1).volume, 149);
    EXPECT_FALSE(ModuleSaved);  // a changed volume is unsaved work
}

TEST_F(MainLoopTest, AHeldVolumeButtonStepsOncePausesThenRepeatsTenTimesASecond) {
    // One step at once; while held, one at 0.4 s and one every 0.1 s after that.
    struct Case {
        int pictures;  // held for, at 70 a second
        int steps;
    };
    const Case cases[] = {
        {2, 1},     // a quick click is one step
        {25, 1},    // 0.357 s: still in the pause
        {33, 2},    // 0.471 s: the first repeat at 0.4 s
        {40, 3},    // 0.571 s
        {66, 7},    // 0.943 s: 0.4, 0.5 ... 0.9
        {137, 17},  // 1.957 s: 0.4 ... 1.9
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pictures);
        Instrument(*TheModule, 1).volume = 0;
        Run("move 108 64\npress\nwait " + std::to_string(c.pictures) + "\nrelease\nwait 1\n");
        EXPECT_EQ(Instrument(*TheModule, 1).volume, c.steps);
    }
    // Down likewise, and the pause comes again with each new press.
    Instrument(*TheModule, 1).volume = 40;
    Run("move 48 64\npress\nwait 66\nrelease\nwait 1\npress\nwait 2\nrelease\nwait 1\n");
    EXPECT_EQ(Instrument(*TheModule, 1).volume, 40 - 7 - 1);
    // Each hold is one step to undo, however many steps of volume it made.
    Run("key ctrl-z\nwait 1\n");
    EXPECT_EQ(Instrument(*TheModule, 1).volume, 40 - 7);
    Run("key ctrl-z\nwait 1\n");
    EXPECT_EQ(Instrument(*TheModule, 1).volume, 40);
}

TEST_F(MainLoopTest, ShiftMarksInOneTrackAndStopsFollowingInAnother) {
    // Row 10 of track 2.
    Run(std::string("key pgdn\nkey pgdn\nkey down\nkey down\n") +
        "key right\nkey right\nkey right\nkey right\nkey right\nkey right\n");
    ASSERT_EQ(CurrentRow, 10);
    ASSERT_EQ(CurrentTrack, 2);
    ASSERT_EQ(SubColumn, 0);
    Run("shift down\nkey down\nwait 1\n");
    EXPECT_EQ(BlockTrack, 2);
    EXPECT_EQ(BlockBeginRow, 10);
    EXPECT_EQ(BlockEndRow, 11);
    Run("shift down\nkey down\nkey right\nkey right\nkey right\nkey down\nshift up\nkey down\n");
    EXPECT_EQ(CurrentTrack, 3);
    EXPECT_EQ(CurrentRow, 14);
    EXPECT_EQ(BlockPattern, 0);
    EXPECT_EQ(BlockTrack, 2);
    EXPECT_EQ(BlockBeginRow, 10);
    EXPECT_EQ(BlockEndRow, 12);
    // Row 12 of track 2 is line 1 now (row 14 in the centre), drawn in the block colour.
    EXPECT_EQ(ScreenText(28 + 144, 99, 12, 10), AsShown("--- --      "));
}

TEST_F(MainLoopTest, CapitalTypedWithShiftMarksAOneRowBlock) {
    BlockPattern = 0;
    BlockTrack = 1;
    BlockBeginRow = 2;
    BlockEndRow = 9;
    Run("key down\nkey down\nkey down\nkey down\nkey down\nkey shift+c\nwait 1\n");
    EXPECT_EQ(BlockTrack, 0);
    EXPECT_EQ(BlockBeginRow, 5);
    EXPECT_EQ(BlockEndRow, 5);
    EXPECT_EQ(TheModule->patterns[0][5][0].note, 0x20);
}

}  // namespace
