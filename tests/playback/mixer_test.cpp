// The mixer's output bytes, worked out from the gain formulas and the position rules.
#include <gtest/gtest.h>

#include <numeric>

#include "playback_fixture.h"

namespace {

class MixerTest : public PlaybackTest {
protected:
    void SetUp() override {
        PlaybackTest::SetUp();
        // Set after the base SetUp(), and again in the tests that call InitPlayback() themselves,
        // which starts the state afresh.
        TickCountdown = 200;  // no row step during these ticks
    }
};

std::vector<int8_t> Constant(size_t n, int8_t value) {
    return std::vector<int8_t>(n, value);
}

// The expected values are sums of shifted copies of the sample, each shift rounding down by
// itself: k 3 turns 127 into (127 >> 2) - (127 >> 4) = 31 - 7 = 24. Rounding down also makes k 0
// give -1 for -1, not 0. At k 16 the sample passes unchanged.
TEST(GainTableTest, FormulasAndVolumeSteps) {
    struct Case {
        int k, s, expected;
    };
    // clang-format off
    const Case cases[] = {
        { 0,  127,    1}, { 0,   -1,   -1}, { 0, -128,  -2},
        { 3, -128,  -24}, { 3,  127,   24},  // 31 - 7
        { 5,   -1,   -2}, { 5,  127,   38},  // 31 + 7
        { 6,  127,   48}, { 7,  127,   56}, { 9,  127,   70}, {10,  127,   78},
        {11,  127,   96}, {12,  127,   96}, {13,  100,   88}, {14,  100,   88},
        {15, -128, -120}, {16, -128, -128}, {16,  127,  127},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(ApplyGain(c.k, c.s), c.expected) << "k " << c.k << " s " << c.s;
}

TEST_F(MixerTest, OutputLevels) {
    struct Case {
        int voices;
        int8_t sample;
        uint8_t volume;
        uint8_t expected;
    };
    // Adding 512 centres the sum of four voices: the extremes, -512 and 508, become 0 and 255, so
    // the byte cannot overflow and no clipping is needed.
    const Case cases[] = {
        {0, 0, 63, 128},    // nothing sounding
        {1, 127, 63, 159},  // (127 + 512) >> 2
        {1, 127, 0, 128},   // 127 >> 6 = 1, (1 + 512) >> 2
        {4, -128, 63, 0},   // (-512 + 512) >> 2
        {4, 127, 63, 255},  // (508 + 512) >> 2
        {1, -128, 63, 96},  // (-128 + 512) >> 2
        {2, 100, 32, 153},  // k = 8: 50 each, (100 + 512) >> 2
    };
    for (const Case& c : cases) {
        // Clears the voices of the case before; without it the four voices would still sound in
        // the case with one.
        InitPlayback();
        TickCountdown = 200;
        const uint16_t block = Block(Constant(1000, c.sample));
        for (int t = 0; t < c.voices; ++t) SetVoice(t, block, 1000, 512, c.volume);
        const std::vector<uint8_t> half = Tick();
        for (uint8_t b : half) ASSERT_EQ(b, c.expected) << c.voices << " voices of " << int{c.sample};
    }
}

TEST_F(MixerTest, FullStepPlaysEachByteOnceThenFallsSilent) {
    std::vector<int8_t> bytes(100);
    std::iota(bytes.begin(), bytes.end(), int8_t{-50});
    SetVoice(0, Block(bytes), 100, 512, 63);
    const std::vector<uint8_t> half = Tick();
    for (int i = 0; i < 100; ++i) ASSERT_EQ(half[i], (bytes[i] + 512) >> 2) << i;
    for (int i = 100; i < HalfSamples; ++i) ASSERT_EQ(half[i], 128) << i;
    EXPECT_EQ(Voices[0].step, 0);
    EXPECT_EQ(Voices[0].end, 65535);
    EXPECT_TRUE(Voices[0].silent);
    // A silent voice stays quiet even when given a longer sample by an instrument change.
    const uint16_t first = Voices[0].sampleSegment;
    // The step and the end are left as the mixer parked them, so the new length and block alone do
    // not wake the voice.
    Voices[0].length = 2000;
    Voices[0].sampleSegment = Block(Constant(2000, 100));
    for (uint8_t b : Tick()) ASSERT_EQ(b, 128);
    // Written directly with a new end, as the sample test starts a sound, it plays again.
    Voices[0].sampleSegment = first;
    Voices[0].length = 100;
    Voices[0].end = 100;
    Voices[0].position = 0;
    Voices[0].step = 512;
    EXPECT_EQ(Tick()[99], (bytes[99] + 512) >> 2);
}

TEST_F(MixerTest, HalfStepPlaysEachByteTwice) {
    std::vector<int8_t> bytes(200);
    // The values rise by 4, which is one output level after >> 2, so a byte played once or three
    // times shows at once. They stay within -120 to 116.
    for (int i = 0; i < 200; ++i) bytes[i] = static_cast<int8_t>((i % 60) * 4 - 120);
    SetVoice(0, Block(bytes), 200, 256, 63);
    const std::vector<uint8_t> half = Tick();
    for (int i = 0; i < HalfSamples; ++i) ASSERT_EQ(half[i], (bytes[i / 2] + 512) >> 2) << i;
    EXPECT_EQ(Voices[0].position, 168);
    EXPECT_EQ(Voices[0].fraction, 0);
}

TEST_F(MixerTest, FractionalStepCarriesOver) {
    // A step of 512 is one byte per sample, but positions move in 256ths, so the lowest bit is
    // lost: 3 >> 1 = 1. Over 336 samples that makes 336 = 1 * 256 + 80; with the bit kept it would
    // be 504, leaving a fraction of 248.
    SetVoice(0, Block(Constant(100, 0)), 100, 3, 63);  // 1/256 byte per sample
    Tick();
    EXPECT_EQ(Voices[0].position, 1);  // 336 / 256
    EXPECT_EQ(Voices[0].fraction, 80);
}

TEST_F(MixerTest, RepeatRestartsAtRepeatStart) {
    std::vector<int8_t> bytes(100);
    std::iota(bytes.begin(), bytes.end(), int8_t{0});
    const uint16_t block = Block(bytes);
    struct Case {
        uint16_t repeatStart, repeatLength;
        int loopFirst, loopSize;  // the bytes heard after the first pass
    };
    // For the second case 90 + 32 = 122 lies past the length of 100, which leaves 100 - 90 = 10
    // bytes to loop over.
    const Case cases[] = {
        {40, 32, 40, 32}, {90, 32, 90, 10},  // the repeat reaches past the end: only up to the length
    };
    for (const Case& c : cases) {
        InitPlayback();
        TickCountdown = 200;
        SetVoice(0, block, 100, 512, 63, c.repeatStart, c.repeatLength);
        std::vector<uint8_t> heard = Tick();
        const std::vector<uint8_t> second = Tick();
        heard.insert(heard.end(), second.begin(), second.end());
        for (size_t i = 0; i < heard.size(); ++i) {
            const int index =
                i < 100 ? static_cast<int>(i) : c.loopFirst + static_cast<int>(i - 100) % c.loopSize;
            ASSERT_EQ(heard[i], (index + 512) >> 2) << "sample " << i << " of repeat at " << c.repeatStart;
        }
        // The end keeps the full sum, 122 in the second case, so the cut to the length is made
        // while mixing and not stored here.
        EXPECT_EQ(Voices[0].end, c.repeatStart + c.repeatLength);
    }
}

TEST_F(MixerTest, NewBlockReadsAtTheOldPositionUpToTheShorterEnd) {
    // Voice playing a 1000-byte sample at position 490; an instrument change gives it a block
    // of 500 bytes of 64: ten bytes of the new block, then silence.
    SetVoice(0, Block(Constant(1000, -100)), 1000, 512, 63);
    // The end is not written here, so the mixer has to stop at the new length by itself: 500 - 490
    // = 10 bytes.
    Voices[0].position = 490;
    Voices[0].length = 500;
    Voices[0].sampleSegment = Block(Constant(500, 64));
    const std::vector<uint8_t> half = Tick();
    for (int i = 0; i < 10; ++i) ASSERT_EQ(half[i], (64 + 512) >> 2) << i;
    for (int i = 10; i < HalfSamples; ++i) ASSERT_EQ(half[i], 128) << i;
}

TEST_F(MixerTest, ABlockShorterThanTheInstrumentsLengthIsReadToItsEndOnly) {
    // A block of 48 bytes for an instrument that says 300: the 48, then silence; a repeat
    // inside the block goes round in it, one that starts past the block's end is not reached.
    struct Case {
        uint16_t repeatStart, repeatLength;
        int loopFirst, loopSize;  // bytes heard after the first 48; size 0: silence
    };
    const Case cases[] = {{0, 1, 0, 0}, {16, 16, 16, 16}, {100, 50, 0, 0}};
    std::vector<int8_t> bytes(48);
    std::iota(bytes.begin(), bytes.end(), int8_t{1});
    const uint16_t block = Block(bytes);
    for (const Case& c : cases) {
        InitPlayback();
        TickCountdown = 200;
        SetVoice(0, block, 300, 512, 63, c.repeatStart, c.repeatLength);
        const std::vector<uint8_t> half = Tick();
        for (int i = 0; i < HalfSamples; ++i) {
            const int index = i < 48 ? i : c.loopSize == 0 ? -1 : c.loopFirst + (i - 48) % c.loopSize;
            ASSERT_EQ(half[i], index < 0 ? 128 : (bytes[static_cast<size_t>(index)] + 512) >> 2)
                << "sample " << i << " of repeat at " << c.repeatStart;
        }
    }
}

TEST_F(MixerTest, VolumeSlideAfterEveryTickIsClamped) {
    const uint16_t block = Block(Constant(60000, 0));
    SetVoice(0, block, 60000, 2, 60);
    SetVoice(1, block, 60000, 2, 1);
    Channels[0].volumeSlide = 2;
    Channels[1].volumeSlide = -4;
    Tick();
    EXPECT_EQ(Voices[0].volume, 62);
    EXPECT_EQ(Voices[1].volume, 0);
    Tick();
    EXPECT_EQ(Voices[0].volume, 63);
    Tick();
    EXPECT_EQ(Voices[0].volume, 63);
    EXPECT_EQ(Voices[1].volume, 0);
}

TEST_F(MixerTest, MutingOneVoiceLeavesTheOthers) {
    const uint16_t block = Block(Constant(1000, 127));
    SetVoice(0, block, 1000, 512, 63);
    SetVoice(3, block, 1000, 512, 63);
    for (uint8_t b : Tick()) ASSERT_EQ(b, (127 + 127 + 512) >> 2);
    // The mask acts while mixing: the stored volume stays 63, so the voice can come back at its
    // old level.
    Channels[3].volumeMask = 0;  // 127 >> 6 = 1 still leaks through
    for (uint8_t b : Tick()) ASSERT_EQ(b, (127 + 1 + 512) >> 2);
    EXPECT_EQ(Voices[3].volume, 63);
}

TEST_F(MixerTest, HalvesAlternate) {
    const uint16_t block = Block(Constant(60000, 127));
    SetVoice(0, block, 60000, 512, 63);
    MixTick();
    // FillHalf names the half the next tick fills: the first call wrote half 0, and half 1 still
    // holds the silence of 128.
    EXPECT_EQ(FillHalf, 1);
    EXPECT_EQ(MixBuffer[0], 159);
    EXPECT_EQ(MixBuffer[HalfSamples], 128);
    Voices[0].volume = 0;
    MixTick();
    EXPECT_EQ(FillHalf, 0);
    // Still 159 with the volume now 0, so the second tick went to the other half.
    EXPECT_EQ(MixBuffer[0], 159);
    EXPECT_EQ(MixBuffer[HalfSamples], 128);  // 1 + 512 >> 2
}

}  // namespace
