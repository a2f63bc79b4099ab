// The program's playing through the standard engine: StartPlayback hands over to it, the shared
// playback state follows it (position, row, the voices' pitch and volume, Playing), and the
// play screen's restarts and mutes reach it.
#include "playback/standard/standard_output.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/audio.h"
#include "playback/output.h"
#include "playback/sequencer.h"
#include "support/headless_test.h"
#include "support/module_builder.h"

namespace {

class StandardOutputTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        InitPlayback();
        UseStandardEngine = true;
    }
    void TearDown() override {
        StopPlayback();
        UseStandardEngine = false;
        HeadlessTest::TearDown();
    }

    // Pulls seconds of the stream (at the headless device's 48,000 Hz) and returns it.
    static std::vector<uint8_t> Pull(double seconds) {
        std::vector<uint8_t> out(static_cast<size_t>(seconds * 48000));
        platform::AudioPull(out.data(), static_cast<int>(out.size()));
        return out;
    }
    static bool Silent(const std::vector<uint8_t>& samples) {
        for (uint8_t s : samples)
            if (s != 128) return false;
        return true;
    }
};

TEST_F(StandardOutputTest, ThePlaybackStateFollowsTheEngine) {
    ModuleBuilder b;
    b.Sample(1, "s", std::vector<int8_t>(30000, 100)).Cell(0, 0, "C-2", 1).Cell(20, 1, "---", 0, 0xD, 0);
    b.Orders({0, 0});
    StartPlayback(b.Get());
    ASSERT_NE(Playing, 0);
    EXPECT_EQ(platform::AudioRateNumerator(), 48000u);
    // Row 0 is under way at once: its note sounds before the first sample is asked for.
    EXPECT_EQ(PlayRow, 1);
    EXPECT_NE(Voices[0].step, 0);

    // A second is 8 rows and a third at speed 6 and 125 beats per minute: row 8 sounds.
    EXPECT_FALSE(Silent(Pull(1)));
    EXPECT_EQ(PlayRow, 9);
    EXPECT_EQ(PlayPosition, 0);
    // C-2 sounds as the design's step 256, at the loudest volume.
    EXPECT_EQ(Voices[0].step, 256);
    EXPECT_EQ(Voices[0].volume, 63);
    EXPECT_EQ(Voices[1].step, 0);

    // The break on row 20 moves to the second position.
    Pull(1.6);
    EXPECT_EQ(PlayPosition, 1);

    // The play screen's F4: position 0, row 0.
    PlayRow = 0;
    PlayPosition = 0;
    Pull(0.05);
    EXPECT_EQ(PlayPosition, 0);
    EXPECT_EQ(PlayRow, 1);

    Channels[0].volumeMask = 0;
    Pull(0.2);  // the mute is heard from the next pull
    EXPECT_TRUE(Silent(Pull(0.2)));
}

TEST_F(StandardOutputTest, TheSongsEndStopsPlayback) {
    ModuleBuilder b;
    b.Sample(1, "s", std::vector<int8_t>(30000, 100), 64, 0, 100)
        .Cell(0, 0, "C-2", 1)
        .Cell(1, 0, "---", 0, 0xD, 0);
    StartPlayback(b.Get());
    // Two rows of 0.12 s, then the end mark.
    Pull(0.2);
    EXPECT_NE(Playing, 0);
    const std::vector<uint8_t> after = Pull(0.2);
    EXPECT_EQ(Playing, 0);
    EXPECT_EQ(Voices[0].step, 0);
    EXPECT_TRUE(Silent(std::vector<uint8_t>(after.begin() + 48000 / 10, after.end())));
}

TEST_F(StandardOutputTest, VoicesSetByHandSoundThroughTheEngine) {
    ModuleBuilder b;
    b.Sample(1, "s", std::vector<int8_t>(30000, 100));
    Module& m = b.Get();
    StartPlayback(m);
    EXPECT_TRUE(Silent(Pull(0.1)));
    platform::AudioLock();
    Voices[2].step = 512;  // C-3
    Voices[2].volume = 63;
    Voices[2].sampleSegment = Instrument(m, 1).sampleSegment;
    VoicesStartedByHand();
    platform::AudioUnlock();
    EXPECT_FALSE(Silent(Pull(0.1)));
    EXPECT_EQ(Voices[2].step, 512);
}

TEST_F(StandardOutputTest, ASongThatEndsAtOnceDoesNotStart) {
    ModuleBuilder b;
    b.Orders({99});
    StartPlayback(b.Get());
    EXPECT_EQ(Playing, 0);
    EXPECT_EQ(platform::AudioGetWideHandler(), nullptr);
}

TEST_F(StandardOutputTest, TheDesignsEngineStaysTheDefault) {
    UseStandardEngine = false;
    ModuleBuilder b;
    StartPlayback(b.Get());
    EXPECT_EQ(platform::AudioGetWideHandler(), nullptr);
    EXPECT_NE(platform::AudioGetHandler(), nullptr);
}

}  // namespace
