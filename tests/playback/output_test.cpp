// Playback control and the device streams on the headless audio stream.
#include <gtest/gtest.h>

#include "platform/audio.h"
#include "playback/sound_driver.h"
#include "playback_fixture.h"

namespace {

constexpr uint64_t OneSecond = 70000;

class OutputTest : public PlaybackTest {
protected:
    // Instrument 1: eight bytes without repeat, played once at one byte per sample (C-3) on a
    // song of 64 one-tick rows. Voices 1..3 keep the start state: step 0 on byte 0 of
    // instrument 1 at volume 0, each adding 127 >> 6 = 1 to every sample.
    static ModuleBuilder ShortSong() {
        ModuleBuilder b;
        b.Sample(1, "eight", {127, -128, 64, -64, 1, -1, 0, 100}, 64);
        b.Cell(0, 0, "C-3", 1, 0xF, 1);
        return b;
    }
};

TEST_F(OutputTest, SpeakerLevelFollowsThePulseCount) {
    struct Case {
        uint8_t byte, level;
    };
    // clang-format off
    const Case cases[] = {
        {  0,   4},  // count 1: 255 / 72
        {128, 230},  // count 65: 16575 / 72
        {255, 255},  // count 128: the whole period
        {142, 255},  // count 72
        {140, 251},  // count 71: 18105 / 72
        { 96, 174},  // count 49
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(SpeakerLevel(c.byte), c.level) << int{c.byte};
}

TEST_F(OutputTest, CovoxStreamIsTheMixersBytes) {
    OutputDevice = DeviceCovox;
    ModuleBuilder b = ShortSong();
    StartPlayback(b.Get());
    ASSERT_EQ(Playing, 1);
    EXPECT_EQ(platform::AudioRateNumerator(), 1193182u);
    EXPECT_EQ(platform::AudioRateDenominator(), 72u);
    headless::AdvanceTime(2 * OneSecond);
    EXPECT_EQ(Playing, 0);
    EXPECT_EQ(platform::AudioGetHandler(), nullptr);
    // 64 rows of one tick each; the 65th tick meets the end mark and is never heard.
    EXPECT_EQ(RowsPlayed, 64u);
    EXPECT_EQ(TicksMixed, 65u);
    ASSERT_EQ(PlayedSamples, 64u * HalfSamples);
    const std::vector<uint8_t>& audio = headless::CapturedAudio();
    ASSERT_GE(audio.size(), PlayedSamples.load());
    const uint8_t start[] = {160, 96, 144, 112, 129, 128, 128, 153};  // (s + 3 + 512) >> 2
    for (int i = 0; i < 8; ++i) EXPECT_EQ(audio[i], start[i]) << i;
    for (size_t i = 8; i < audio.size(); ++i) ASSERT_EQ(audio[i], 128) << i;
}

TEST_F(OutputTest, SpeakerStreamTurnsBytesIntoPulseLevels) {
    OutputDevice = DeviceSpeaker;
    ModuleBuilder b = ShortSong();
    StartPlayback(b.Get());
    headless::AdvanceTime(2 * OneSecond);
    EXPECT_EQ(Playing, 0);
    ASSERT_EQ(PlayedSamples, 64u * HalfSamples);
    const std::vector<uint8_t>& audio = headless::CapturedAudio();
    // Mixer bytes 160, 96, 144, 112, 129, 128, 128, 153 as counts 72+, 49, 72+, 57, 65, 65, 65, 72+.
    const uint8_t start[] = {255, 174, 255, 202, 230, 230, 230, 255};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(audio[i], start[i]) << i;
    for (size_t i = 8; i < PlayedSamples; ++i) ASSERT_EQ(audio[i], 230) << i;
}

TEST_F(OutputTest, VolumeSlideAndPatternBreakRenderByHand) {
    // Four bytes of 127 repeated, full volume, sliding down 8 a tick through row 0; row 1 breaks
    // to the next position, which is the end: 12 ticks heard.
    OutputDevice = DeviceCovox;
    ModuleBuilder b;
    b.Sample(2, "flat", {127, 127, 127, 127}, 63, 0, 4);
    b.Cell(0, 3, "C-3", 2, 0xA, 0x08).Cell(1, 0, "---", 0, 0xD, 0);
    StartPlayback(b.Get());
    headless::AdvanceTime(OneSecond);
    EXPECT_EQ(Playing, 0);
    EXPECT_EQ(RowsPlayed, 2u);
    ASSERT_EQ(PlayedSamples, 12u * HalfSamples);
    // Volumes 63, 55, 47, 39, 31, 23 give k 16, 14, 12, 10, 8, 6 and contributions
    // 127, 112, 96, 78, 63, 48; from row 1 on the volume stays at 15 (k 4, 31).
    const uint8_t perTick[] = {159, 156, 152, 147, 143, 140, 135, 135, 135, 135, 135, 135};
    const std::vector<uint8_t>& audio = headless::CapturedAudio();
    for (size_t i = 0; i < PlayedSamples; ++i) ASSERT_EQ(audio[i], perTick[i / HalfSamples]) << i;
}

TEST_F(OutputTest, SoundBlasterPlaysTheSameHalvesOnTheTimersBeat) {
    // A melody that changes every tick, played once on the Covox (the mixer's bytes) and once
    // on the Sound Blaster.
    auto song = [] {
        ModuleBuilder b;
        std::vector<int8_t> saw(256);
        for (int i = 0; i < 256; ++i) saw[i] = static_cast<int8_t>(i - 128);
        b.Sample(1, "saw", saw, 50, 0, 256);
        b.Cell(0, 0, "C-3", 1, 0xF, 1).Cell(1, 1, "E-2", 1).Cell(2, 2, "G-4", 1, 0xA, 3);
        b.Cell(3, 0, "C-1", 0, 0x1, 9).Cell(9, 0, "---", 0, 0xD, 0);
        return b;
    };
    OutputDevice = DeviceCovox;
    ModuleBuilder first = song();
    StartPlayback(first.Get());
    headless::AdvanceTime(OneSecond);
    ASSERT_EQ(Playing, 0);
    const std::vector<uint8_t> halves(headless::CapturedAudio().begin(),
                                      headless::CapturedAudio().begin() + static_cast<long>(PlayedSamples));
    ASSERT_EQ(halves.size(), 10u * HalfSamples);

    headless::Reset();
    InitPlayback();
    OutputDevice = DeviceSoundBlaster;
    ModuleBuilder second = song();
    StartPlayback(second.Get());
    headless::AdvanceTime(0);  // the stream takes up the new rate from here
    EXPECT_EQ(platform::AudioRateNumerator(), 1000000u);
    EXPECT_EQ(platform::AudioRateDenominator(), 59u);
    headless::AdvanceTime(OneSecond);
    ASSERT_EQ(Playing, 0);
    const std::vector<uint8_t>& audio = headless::CapturedAudio();

    // Timer interrupt j comes at DSP sample floor(j * 23705 * 1000000 / (1193182 * 59)); it plays
    // half j - 1, then the last byte holds until interrupt j + 1. Before the first: silence.
    auto tickAt = [](uint64_t j) { return j * 23705000000ull / (1193182ull * 59ull); };
    std::vector<uint8_t> expected(tickAt(1), 128);
    for (uint64_t j = 1; j <= 10; ++j) {
        const auto half = halves.begin() + static_cast<long>((j - 1) * HalfSamples);
        expected.insert(expected.end(), half, half + HalfSamples);
        if (j < 10) expected.resize(tickAt(j + 1), expected.back());
    }
    ASSERT_EQ(PlayedSamples, expected.size());
    for (size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(audio[i], expected[i]) << i;
    for (size_t i = expected.size(); i < audio.size(); ++i) ASSERT_EQ(audio[i], 128) << i;
}

TEST_F(OutputTest, StartingTwiceChangesNothing) {
    OutputDevice = DeviceCovox;
    ModuleBuilder b;
    b.Cell(0, 0, "---", 0, 0xF, 1);
    StartPlayback(b.Get());
    headless::AdvanceTime(OneSecond / 10);
    const uint16_t row = PlayRow;
    const uint32_t ticks = TicksMixed;
    ASSERT_GT(row, 1);
    ModuleBuilder other;
    StartPlayback(other.Get());
    EXPECT_EQ(PlayRow, row);
    EXPECT_EQ(TicksMixed, ticks);
    EXPECT_EQ(PlayedModule, &b.Get());
}

TEST_F(OutputTest, DeviceOutsideTheRangeDoesNotStart) {
    OutputDevice = 3;
    ModuleBuilder b;
    StartPlayback(b.Get());
    EXPECT_EQ(Playing, 0);
    EXPECT_EQ(platform::AudioGetHandler(), nullptr);
}

TEST_F(OutputTest, StopWhenIdleAndStopWhilePlaying) {
    StopPlayback();
    EXPECT_EQ(Playing, 0);
    OutputDevice = DeviceSoundBlaster;
    ModuleBuilder b;
    StartPlayback(b.Get());
    ASSERT_NE(platform::AudioGetHandler(), nullptr);
    headless::AdvanceTime(0);  // the stream takes up the new rate from here
    headless::AdvanceTime(OneSecond / 10);
    StopPlayback();
    EXPECT_EQ(Playing, 0);
    EXPECT_EQ(platform::AudioGetHandler(), nullptr);
    const size_t heard = headless::CapturedAudio().size();
    headless::AdvanceTime(OneSecond / 10);
    EXPECT_EQ(headless::CapturedAudio().size(), heard + 1695);  // 16949 Hz of silence
    EXPECT_EQ(headless::CapturedAudio().back(), 128);
    StopPlayback();
    EXPECT_EQ(Playing, 0);
}

TEST_F(OutputTest, SongEndingInTheFirstTickNeverInstallsTheOutput) {
    OutputDevice = DeviceSpeaker;
    ModuleBuilder b;
    b.Orders({99});
    StartPlayback(b.Get());
    EXPECT_EQ(Playing, 0);
    EXPECT_EQ(platform::AudioGetHandler(), nullptr);
}

TEST_F(OutputTest, SoundDriverFallsBackToTheSpeaker) {
    // No audio device on this machine: every base port is probed, none answers.
    OutputDevice = DeviceCovox;
    InitSoundDriver();
    EXPECT_EQ(OutputDevice, DeviceSpeaker);
    EXPECT_EQ(SoundBlasterPort, 0x260);
    EXPECT_EQ(PrinterPort, 0x378);
    EXPECT_EQ(Playing, 0);
}

}  // namespace
