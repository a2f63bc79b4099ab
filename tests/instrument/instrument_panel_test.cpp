#include "instrument/instrument_panel.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/memory.h"
#include "shell/editor_harness.h"
#include "support/headless_test.h"

namespace {

class InstrumentPanelTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        Script("wait 1\n");
        RunEditor({"orvane", MissingModuleName()});
    }

    void GiveSample(int number, const std::vector<int8_t>& bytes) {
        InstrumentRecord& inst = Instrument(*TheModule, number);
        inst.sampleSegment = platform::BlockAllocate(static_cast<uint32_t>((bytes.size() + 15) / 16));
        ASSERT_NE(inst.sampleSegment, 0);
        std::memcpy(platform::BlockData(inst.sampleSegment), bytes.data(), bytes.size());
        inst.length = static_cast<uint16_t>(bytes.size());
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
