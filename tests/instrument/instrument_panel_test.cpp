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

}  // namespace
