#include "instrument/instrument_panel.h"

#include <gtest/gtest.h>

#include <cstring>

#include "instrument/instrument_fixture.h"

namespace {

class InstrumentPanelTest : public InstrumentFixture {
protected:
    RunEnd Run(const std::string& script) {
        Script(script);
        return ContinueEditor();
    }

    // The rows of column x of the waveform view that are not black.
    std::vector<int> Lit(int x) {
        std::vector<int> rows;
        for (int y = 10; y <= 73; ++y)
            if (Pixel(x, y) != 0) rows.push_back(y);
        return rows;
    }
};

TEST_F(InstrumentPanelTest, NumbersWrapAround) {
    ShowInstrument(0);
    EXPECT_EQ(CurrentInstrument, 31);
    EXPECT_EQ(ScreenText(78, 12, 2), AsShown("31"));
    ShowInstrument(32);
    EXPECT_EQ(CurrentInstrument, 1);
    EXPECT_EQ(ScreenText(78, 12, 2), AsShown("01"));
}

TEST_F(InstrumentPanelTest, RepeatAndVolumeTexts) {
    InstrumentRecord& inst = Instrument(*TheModule, 2);
    std::memcpy(inst.name, "KICK", 4);
    inst.repeatStart = 0;
    inst.repeatLength = 0;
    inst.volume = 150;
    ShowInstrument(2);
    EXPECT_EQ(ScreenText(56, 43, 5), AsShown("00000"));
    EXPECT_EQ(ScreenText(92, 43, 5), AsShown("65535"));
    EXPECT_EQ(ScreenText(92, 63, 2), AsShown("99"));
    // 22 characters centred in 91 pixels from x 14: x = 14 + 45 + 1 - 44.
    EXPECT_EQ(ScreenText(16, 23, 22), AsShown("KICK                  "));
    inst.repeatStart = 2;
    inst.repeatLength = 1;
    inst.volume = 7;
    ShowInstrument(2);
    EXPECT_EQ(ScreenText(56, 43, 5), AsShown("00002"));
    EXPECT_EQ(ScreenText(92, 43, 5), AsShown("00002"));
    EXPECT_EQ(ScreenText(92, 63, 2), AsShown("07"));
}

TEST_F(InstrumentPanelTest, WaveformColumnsForSilenceAndFullSwings) {
    std::vector<int8_t> bytes(300, 0);
    for (int i = 64; i < 128; ++i) bytes[i] = 127;
    for (int i = 128; i < 192; ++i) bytes[i] = -128;
    GiveSample(1, bytes);
    Instrument(*TheModule, 1).repeatStart = 3;
    Instrument(*TheModule, 1).repeatLength = 2;
    SetWaveView(0, 0);                            // one sample per column
    EXPECT_EQ(Lit(120), (std::vector<int>{41}));  // silence: one pixel
    EXPECT_EQ(Pixel(120, 41), 9);
    EXPECT_EQ(Pixel(123, 41), 11);  // columns 3 and 4 are the repeat part
    EXPECT_EQ(Pixel(124, 41), 11);
    EXPECT_EQ(Pixel(125, 41), 9);
    EXPECT_EQ(Lit(120 + 64), (std::vector<int>{10}));  // +127 reaches the box's edge at 9
    EXPECT_EQ(Pixel(120 + 64, 9), 9);
    EXPECT_EQ(Lit(120 + 128), (std::vector<int>{73}));  // -128 at the bottom

    // Past the length the columns stay black; scrolled to the end the view is empty.
    SetWaveView(200, 0);
    EXPECT_EQ(Lit(120 + 99), (std::vector<int>{41}));
    EXPECT_TRUE(Lit(120 + 100).empty());
    SetWaveView(100000, 0);
    EXPECT_EQ(WaveScroll, 300);
    EXPECT_TRUE(Lit(120).empty());
    SetWaveView(-5, 12);
    EXPECT_EQ(WaveScroll, 0);
    EXPECT_EQ(WaveZoom, 8);
}

TEST_F(InstrumentPanelTest, DraggingOverTheViewSetsTheRepeatRegion) {
    struct Case {
        int fromX;
        int toX;
        int toY;
        uint16_t start;
        uint16_t length;
    };
    // One sample a column from the first one, 300 samples.
    const std::vector<Case> cases = {
        {200, 150, 40, 30, 51},  {150, 200, 40, 30, 51},
        {130, 130, 40, 10, 1},    // a click without a drag: one byte
        {200, 250, 5, 0, 81},     // above the view: the first sample
        {150, 250, 80, 30, 270},  // below it: the last one
        {150, 100, 40, 0, 31},    // left of it: the first column's
        {150, 319, 40, 30, 162},  // right of it: the last column's first sample, 191
    };
    GiveSample(1, std::vector<int8_t>(300, 0));
    SetWaveView(0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toX);
        const InstrumentRecord& inst = Instrument(*TheModule, 1);
        // A drag that sets the region it already had leaves nothing to save.
        const bool same = inst.repeatStart == c.start && inst.repeatLength == c.length;
        BeginEditPath();
        Run("move " + std::to_string(c.fromX) + " 40\npress\nmove " + std::to_string(c.toX) + " " +
            std::to_string(c.toY) + "\nrelease\nwait 1\n");
        EXPECT_EQ(Instrument(*TheModule, 1).repeatStart, c.start);
        EXPECT_EQ(Instrument(*TheModule, 1).repeatLength, c.length);
        EXPECT_EQ(ModuleSaved, same);
    }
    // The panel shows the new region at once.
    EXPECT_EQ(ScreenText(56, 43, 5), AsShown("00030"));
    EXPECT_EQ(ScreenText(92, 43, 5), AsShown("00191"));

    // Scrolled and zoomed: column 1 starts at 8 + 4.
    SetWaveView(8, 2);
    Run("click 121 40\nwait 5\n");
    EXPECT_EQ(Instrument(*TheModule, 1).repeatStart, 12);
    EXPECT_EQ(Instrument(*TheModule, 1).repeatLength, 1);
    // An instrument without a sample: the 16-bit last byte.
    CurrentInstrument = 2;
    Run("click 200 40\nwait 5\n");
    EXPECT_EQ(Instrument(*TheModule, 2).repeatStart, 65535);
    EXPECT_EQ(Instrument(*TheModule, 2).repeatLength, 1);
}

TEST_F(InstrumentPanelTest, KeysTypedDuringADragNeitherHangItNorLeaveHalfAKey) {
    GiveSample(1, std::vector<int8_t>(300, 0));
    SetWaveView(0, 0);
    CurrentRow = 10;
    CurrentTrack = 0;
    SubColumn = 0;
    // The Home typed before the pointer moves on is read and dropped by the drag, both of its
    // bytes (its scan code alone would be a "G" typed into the cell); the Down typed just
    // before the release waits and then moves the cursor, as does the one after.
    Run("move 150 40\npress\nmove 160 40\nwait 2\nkey home\nmove 200 40\nwait 2\nkey down\nrelease\n"
        "key down\nwait 1\n");
    EXPECT_EQ(Instrument(*TheModule, 1).repeatStart, 30);
    EXPECT_EQ(Instrument(*TheModule, 1).repeatLength, 51);
    EXPECT_EQ(CurrentRow, 12);
    EXPECT_EQ(TheModule->patterns[CurrentPattern][10][0].note, 0);
}

TEST_F(InstrumentPanelTest, TheDragRecoloursColumnsAsThePointerMoves) {
    GiveSample(1, std::vector<int8_t>(300, 0));
    Instrument(*TheModule, 1).repeatStart = 100;
    Instrument(*TheModule, 1).repeatLength = 10;
    SetWaveView(0, 0);
    // The script ends with the button still down, right after the view was recoloured.
    Run("move 150 60\npress\nmove 200 60\nwait 1\n");
    EXPECT_EQ(Pixel(149, 41), 9);
    EXPECT_EQ(Pixel(150, 41), 11);
    EXPECT_EQ(Pixel(200, 41), 11);
    EXPECT_EQ(Pixel(201, 41), 9);
    EXPECT_EQ(Pixel(225, 41), 9);  // the stored region is not shown meanwhile
    EXPECT_EQ(Pixel(150, 40), 0);  // only drawn pixels change
    // Not set until the button is let go.
    EXPECT_EQ(Instrument(*TheModule, 1).repeatStart, 100);
}

TEST_F(InstrumentPanelTest, TheNameIsEditedInTheField) {
    InstrumentRecord& inst = Instrument(*TheModule, 1);
    // Escaped after typing: the name and the saved flag stay.
    SetName(inst, "KICK");
    BeginEditPath();
    Run("click 50 24\ntype SNARE\nkey esc\nwait 1\n");
    EXPECT_EQ(NameOf(inst), std::string("KICK", 4) + std::string(18, '\0'));
    EXPECT_TRUE(ModuleSaved);
    EXPECT_EQ(TextFore, 8);
    EXPECT_EQ(TextBack, 7);

    // Accepted: five letters and 17 spaces; trailing zeros and spaces were not part of the text.
    SetName(inst, "");
    Run("click 50 24\ntype hello\nkey enter\nmove 300 120\n");
    EXPECT_EQ(NameOf(inst), "HELLO" + std::string(17, ' '));
    EXPECT_FALSE(ModuleSaved);
    EXPECT_EQ(ScreenText(16, 23, 22), AsShown("HELLO                 "));
    SetName(inst, "AB  ");
    Run("click 50 24\nkey end\ntype C\nkey enter\nwait 1\n");
    EXPECT_EQ(NameOf(inst), "ABC" + std::string(19, ' '));
}

TEST_F(InstrumentPanelTest, ColumnMeansAtZoomTwo) {
    // Four samples a column; the last column holds only two before the length.
    GiveSample(1, {100, -100, 0, 20, 50, 50, 50, 50, -50, -50, -50, -50, -128, 127});
    Instrument(*TheModule, 1).repeatStart = 6;
    Instrument(*TheModule, 1).repeatLength = 1;
    SetWaveView(0, 2);
    // Mixed: high mean (228 + 128 + 148) / 3 = 168 gives 73 - 171 / 4 = 31; low mean
    // (28 + 128) / 2 = 78 gives 73 - 78 / 4 = 54.
    std::vector<int> mixed;
    for (int y = 31; y <= 54; ++y) mixed.push_back(y);
    EXPECT_EQ(Lit(120), mixed);
    EXPECT_EQ(Pixel(120, 40), 9);
    // Only positive samples: the low mean takes the high one, 178: y 28 to 29. Its middle,
    // sample 4 + 2, is the repeat part.
    EXPECT_EQ(Lit(121), (std::vector<int>{28, 29}));
    EXPECT_EQ(Pixel(121, 28), 11);
    // Only negative samples: the high mean takes the low one, 78: y 53 to 54.
    EXPECT_EQ(Lit(122), (std::vector<int>{53, 54}));
    EXPECT_EQ(Pixel(122, 53), 9);
    // -128 and +127: from the box's top edge to the bottom.
    EXPECT_EQ(Lit(123).size(), 64u);
    EXPECT_EQ(Pixel(123, 9), 9);
    EXPECT_TRUE(Lit(124).empty());
}

TEST_F(InstrumentPanelTest, ColumnsPastTheLengthStayBlackBeyondSixteenBits) {
    GiveSample(1, std::vector<int8_t>(65535, 0));
    SetWaveView(65000, 8);
    EXPECT_EQ(WaveScroll, 65000);
    EXPECT_EQ(Lit(120), (std::vector<int>{41}));
    EXPECT_EQ(Lit(122), (std::vector<int>{41}));  // samples 65512..65534
    // 65768 and on lie past the length, also where 16 bits would wrap them back inside.
    EXPECT_TRUE(Lit(123).empty());
    EXPECT_TRUE(Lit(311).empty());
}

}  // namespace
