// Range edits of a sample: the edits themselves on small samples, then the right-button drag
// and Ctrl-S keys through the main loop.
#include "instrument/sample_range.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <numeric>

#include "instrument/instrument_fixture.h"
#include "instrument/instrument_panel.h"
#include "instrument/sample_files.h"

namespace {

using Samples = std::vector<int8_t>;

// Bytes 0, 1, 2 ... count - 1.
Samples Counting(size_t count) {
    Samples bytes(count);
    std::iota(bytes.begin(), bytes.end(), int8_t{0});
    return bytes;
}

SampleEdit Edit(const Samples& bytes, uint32_t repeatStart, uint32_t repeatLength) {
    SampleEdit e;
    e.bytes = bytes;
    e.repeatStart = repeatStart;
    e.repeatLength = repeatLength;
    return e;
}

TEST(SampleRangeEdits, TheRepeatRegionFollowsCutsCropsAndPastes) {
    // Ten bytes 0..9 with the repeat region 3..6 (start 3, length 4).
    struct Case {
        const char* what;
        void (*run)(SampleEdit&);
        Samples bytes;
        uint32_t repeatStart;
        uint32_t repeatLength;
    };
    const Case cases[] = {
        {"cut before the region",
         [](SampleEdit& e) { RemoveBytes(e, 0, 2); },
         {2, 3, 4, 5, 6, 7, 8, 9},
         1,
         4},
        {"cut after the region", [](SampleEdit& e) { RemoveBytes(e, 8, 2); }, {0, 1, 2, 3, 4, 5, 6, 7}, 3, 4},
        {"cut inside it", [](SampleEdit& e) { RemoveBytes(e, 4, 2); }, {0, 1, 2, 3, 6, 7, 8, 9}, 3, 2},
        {"cut over its start", [](SampleEdit& e) { RemoveBytes(e, 2, 3); }, {0, 1, 5, 6, 7, 8, 9}, 2, 2},
        {"cut over its end", [](SampleEdit& e) { RemoveBytes(e, 5, 3); }, {0, 1, 2, 3, 4, 8, 9}, 3, 2},
        {"cut all of it", [](SampleEdit& e) { RemoveBytes(e, 2, 6); }, {0, 1, 8, 9}, 0, 1},
        {"crop to it and more", [](SampleEdit& e) { CropBytes(e, 2, 4); }, {2, 3, 4}, 1, 2},
        {"crop to the tail", [](SampleEdit& e) { CropBytes(e, 8, 9); }, {8, 9}, 0, 1},
        {"paste before it",
         [](SampleEdit& e) {
             InsertBytes(e, 1, {-1, -2});
         },
         {0, -1, -2, 1, 2, 3, 4, 5, 6, 7, 8, 9},
         5,
         4},
        {"paste at its start",
         [](SampleEdit& e) { InsertBytes(e, 3, {-1}); },
         {0, 1, 2, -1, 3, 4, 5, 6, 7, 8, 9},
         4,
         4},
        {"paste inside it",
         [](SampleEdit& e) {
             InsertBytes(e, 5, {-1, -2});
         },
         {0, 1, 2, 3, 4, -1, -2, 5, 6, 7, 8, 9},
         3,
         6},
        {"paste after it",
         [](SampleEdit& e) { InsertBytes(e, 7, {-1}); },
         {0, 1, 2, 3, 4, 5, 6, -1, 7, 8, 9},
         3,
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SampleEdit e = Edit(Counting(10), 3, 4);
        c.run(e);
        EXPECT_EQ(e.bytes, c.bytes);
        EXPECT_EQ(e.repeatStart, c.repeatStart);
        EXPECT_EQ(e.repeatLength, c.repeatLength);
    }
}

TEST(SampleRangeEdits, APasteStopsAtTheLongestSample) {
    SampleEdit e = Edit(Samples(65530, 5), 0, 1);
    EXPECT_FALSE(InsertBytes(e, 0, Samples(10, -7)));
    ASSERT_EQ(e.bytes.size(), 65534u);
    EXPECT_EQ(e.bytes[3], -7);  // the first four of the ten went in
    EXPECT_EQ(e.bytes[4], 5);
    EXPECT_TRUE(InsertBytes(e, 0, {}));
    // Into an empty sample: the region of a new sample.
    SampleEdit empty = Edit({}, 7, 3);
    EXPECT_TRUE(InsertBytes(empty, 0, {1, 2}));
    EXPECT_EQ(empty.bytes, (Samples{1, 2}));
    EXPECT_EQ(empty.repeatStart, 0u);
    EXPECT_EQ(empty.repeatLength, 1u);
}

TEST(SampleRangeEdits, ReverseFadeAndNormaliseChangeOnlyTheRange) {
    struct Case {
        const char* what;
        void (*run)(SampleEdit&);
        Samples bytes;
    };
    // The range is bytes 1..5 of seven.
    const Samples start = {100, 40, 40, -40, 40, 40, 100};
    const Case cases[] = {
        {"reverse", [](SampleEdit& e) { ReverseBytes(e, 1, 5); }, {100, 40, 40, -40, 40, 40, 100}},
        // Four steps: 0/4, 1/4 ... 4/4 of each byte, rounded towards silence.
        {"fade in", [](SampleEdit& e) { FadeBytes(e, 1, 5, true); }, {100, 0, 10, -20, 30, 40, 100}},
        {"fade out", [](SampleEdit& e) { FadeBytes(e, 1, 5, false); }, {100, 40, 30, -20, 10, 0, 100}},
        // The loudest, 40, becomes 127.
        {"normalise", [](SampleEdit& e) { NormaliseBytes(e, 1, 5); }, {100, 127, 127, -127, 127, 127, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SampleEdit e = Edit(start, 0, 7);
        c.run(e);
        EXPECT_EQ(e.bytes, c.bytes);
        EXPECT_EQ(e.repeatLength, 7u);
    }
    SampleEdit e = Edit({1, 2, 3, 4}, 0, 1);
    ReverseBytes(e, 0, 2);
    EXPECT_EQ(e.bytes, (Samples{3, 2, 1, 4}));
    // Normalising rounds to the nearest step; -128 counts as the loudest.
    e = Edit({64, -32, 7}, 0, 1);
    NormaliseBytes(e, 0, 2);
    EXPECT_EQ(e.bytes, (Samples{127, -64, 14}));
    e = Edit({-128, 64}, 0, 1);
    NormaliseBytes(e, 0, 1);
    EXPECT_EQ(e.bytes, (Samples{-127, 64}));
    e = Edit({0, 0}, 0, 1);
    NormaliseBytes(e, 0, 1);  // silence stays silence
    EXPECT_EQ(e.bytes, (Samples{0, 0}));
}

class SampleRangeKeys : public InstrumentFixture {
protected:
    void SetUp() override {
        InstrumentFixture::SetUp();
        FreshSample();
    }
    // Sixteen bytes 0..15, repeated whole, at one byte a column, so column x is byte x - 120;
    // no range and nothing cut or copied.
    void FreshSample() {
        FreeBlock(Instrument(*TheModule, 1).sampleSegment);
        GiveSample(1, Counting(16));
        Instrument(*TheModule, 1).repeatStart = 0;
        Instrument(*TheModule, 1).repeatLength = 16;
        RangeInstrument = 0;
        SampleClipboard.clear();
        SetWaveView(0, 0);
    }
    // Drags with the right button from column x0 to x1 over the waveform.
    static std::string RightDrag(int x0, int x1) {
        return "move " + std::to_string(x0) + " 40\npress right\nwait 1\nmove " + std::to_string(x1) +
               " 40\nwait 1\nrelease right\nwait 1\n";
    }
    RunEnd Run(const std::string& script) {
        Script(script);
        return ContinueEditor();
    }
};

TEST_F(SampleRangeKeys, ARightDragPicksTheColumnsAndShowsThemBehindTheWaveform) {
    // Pictures with the pointer parked in the same corner.
    const std::string park = "move 300 195\n";
    const std::vector<uint8_t> before = PictureAfter(park);
    const std::vector<uint8_t> after = PictureAfter(RightDrag(127, 124) + park);
    EXPECT_EQ(RangeInstrument, 1);
    EXPECT_EQ(RangeFirst, 4);
    EXPECT_EQ(RangeLast, 7);
    EXPECT_EQ(At(after, 124, 12), RangeColour);
    EXPECT_EQ(At(after, 127, 70), RangeColour);
    EXPECT_EQ(At(after, 124, 10), RangeEdgeColour);  // edges over a waveform that may fill it
    EXPECT_EQ(At(after, 127, 73), RangeEdgeColour);
    EXPECT_EQ(At(after, 126, 40), 11);  // the waveform itself (byte 6: y 39..40), in the repeat part
    EXPECT_EQ(At(after, 123, 12), 0);
    EXPECT_EQ(At(after, 128, 12), 0);
    // The repeat region, the whole sample, is untouched; so is the rest of the screen.
    EXPECT_EQ(Instrument(*TheModule, 1).repeatStart, 0);
    EXPECT_EQ(Instrument(*TheModule, 1).repeatLength, 16);
    for (int y = 0; y < FrameHeight; ++y) {
        for (int x = 0; x < FrameWidth; ++x) {
            if (x < 124 || x > 127 || y < 10 || y > 73) {
                ASSERT_EQ(At(after, x, y), At(before, x, y)) << x << "," << y;
            }
        }
    }

    // A right click that does not move drops the range, and the view is as before.
    EXPECT_EQ(PictureAfter("click 150 40 right\nwait 4\n" + park), before);
    EXPECT_EQ(RangeInstrument, 0);
}

TEST_F(SampleRangeKeys, EachKeyEditsThePickedRange) {
    struct Case {
        const char* key;
        Samples bytes;
        uint16_t repeatLength;
    };
    const Case cases[] = {
        {"x", {0, 1, 2, 3, 8, 9, 10, 11, 12, 13, 14, 15}, 12},
        {"k", {4, 5, 6, 7}, 4},
        {"r", {0, 1, 2, 3, 7, 6, 5, 4, 8, 9, 10, 11, 12, 13, 14, 15}, 16},
        {"i", {0, 1, 2, 3, 0, 1, 4, 7, 8, 9, 10, 11, 12, 13, 14, 15}, 16},  // 4*0/3, 5*1/3, 6*2/3, 7
        {"o", {0, 1, 2, 3, 4, 3, 2, 0, 8, 9, 10, 11, 12, 13, 14, 15}, 16},
        {"n", {0, 1, 2, 3, 73, 91, 109, 127, 8, 9, 10, 11, 12, 13, 14, 15}, 16},  // times 127 / 7
        {"c", Counting(16), 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        FreshSample();
        Run(RightDrag(124, 127) + "key ctrl-s\nkey " + c.key + "\nwait 1\n");
        EXPECT_EQ(SampleOf(1), c.bytes);
        EXPECT_EQ(Instrument(*TheModule, 1).length, c.bytes.size());
        EXPECT_EQ(Instrument(*TheModule, 1).repeatStart, 0);
        EXPECT_EQ(Instrument(*TheModule, 1).repeatLength, c.repeatLength);
    }
}

TEST_F(SampleRangeKeys, CutThenPasteAtAnotherRangePutsTheBytesBack) {
    Run(RightDrag(120, 121) + "key ctrl-s\nkey x\n");  // bytes 0, 1 out
    EXPECT_EQ(SampleClipboard, (Samples{0, 1}));
    EXPECT_EQ(RangeInstrument, 0);
    Run(RightDrag(124, 124 + 1) + "key ctrl-s\nkey v\nwait 1\n");  // in before byte 6
    EXPECT_EQ(SampleOf(1), (Samples{2, 3, 4, 5, 0, 1, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(Instrument(*TheModule, 1).repeatLength, 16);
    // The pasted bytes are the range now, and a copy of them pastes again in front of them.
    EXPECT_EQ(RangeFirst, 4);
    EXPECT_EQ(RangeLast, 5);
    Run("key ctrl-s\nkey c\nkey ctrl-s\nkey v\nwait 1\n");
    EXPECT_EQ(SampleOf(1).size(), 18u);
    EXPECT_EQ(SampleOf(1)[4], 0);
    EXPECT_EQ(SampleOf(1)[6], 0);
    // Without a range nothing but a paste happens.
    RangeInstrument = 0;
    Run("key ctrl-s\nkey x\nkey ctrl-s\nkey r\nwait 1\n");
    EXPECT_EQ(SampleOf(1).size(), 18u);
}

TEST_F(SampleRangeKeys, APasteRightAfterACutPutsTheBytesBackWhereTheyWere) {
    Run(RightDrag(126, 129) + "key ctrl-s\nkey x\nwait 1\n");  // bytes 6..9 out
    EXPECT_EQ(SampleOf(1).size(), 12u);
    Run("key ctrl-s\nkey v\nwait 1\n");
    EXPECT_EQ(SampleOf(1), Counting(16));
    EXPECT_EQ(Instrument(*TheModule, 1).repeatLength, 16);
}

TEST_F(SampleRangeKeys, APastePastTheLongestSampleIsCutAndTheBoxSaysSo) {
    GiveSample(1, Samples(65530, 3));
    SampleClipboard = Samples(10, -1);
    const std::vector<uint8_t> box = PictureAfter(RightDrag(120, 121) + "key ctrl-s\nkey v\n");
    // A notice, not an error: the message of 25 characters at (x + 4, 68) of a window 27 * 4
    // wide centred on 160, no error box's title above it.
    EXPECT_EQ(TextIn(box, 160 - 27 * 2 + 4, 68, 25), AsShown("Sample cut to 65534 bytes"));
    EXPECT_EQ(Instrument(*TheModule, 1).length, 65534);
    EXPECT_EQ(SampleOf(1)[3], -1);
    EXPECT_EQ(SampleOf(1)[4], 3);
}

TEST_F(SampleRangeKeys, EachEditUndoesAndRedoesAsOneStep) {
    for (const char* key : {"x", "v", "k", "r", "i", "o", "n"}) {
        SCOPED_TRACE(key);
        FreshSample();
        SampleClipboard = {-5, -6};
        Instrument(*TheModule, 1).repeatStart = 2;
        Instrument(*TheModule, 1).repeatLength = 8;
        Run(RightDrag(124, 127) + "key ctrl-s\nkey " + key + "\nwait 1\n");
        const std::vector<int8_t> edited = SampleOf(1);
        ASSERT_NE(edited, Counting(16));
        Run("key ctrl-z\nwait 1\n");
        EXPECT_EQ(SampleOf(1), Counting(16));
        EXPECT_EQ(Instrument(*TheModule, 1).repeatStart, 2);
        EXPECT_EQ(Instrument(*TheModule, 1).repeatLength, 8);
        Run("key ctrl-r\nwait 1\n");
        EXPECT_EQ(SampleOf(1), edited);
    }
}

TEST_F(SampleRangeKeys, AnImportedSoundFileUndoes) {
    SF_INFO info{};
    info.samplerate = 22050;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(Path("TONE.WAV").c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr);
    const std::vector<short> frames(2205, 8000);
    sf_write_short(file, frames.data(), static_cast<sf_count_t>(frames.size()));
    sf_close(file);
    // The load dialog's field: the mask cleared and the file's whole path typed.
    std::string keys = "key alt-f3\nkey f10\n";
    for (int i = 0; i < 5; ++i) keys += "key del\n";
    Run(keys + "type " + Path("TONE.WAV") + "\nkey enter\nwait 1\n");
    ASSERT_NE(Instrument(*TheModule, 1).length, 16);  // about 828 bytes at the engine's rate
    Run("key ctrl-z\nwait 1\n");
    EXPECT_EQ(SampleOf(1), Counting(16));
}

}  // namespace
