// The instrument commands against an audio thread that pulls the stream as a device does.
// Under ThreadSanitizer (ORVANE_TSAN) these show that nothing the mixer reads changes under it.
#include "support/audio_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "instrument/instrument_fixture.h"
#include "instrument/sample_test.h"
#include "platform/audio.h"
#include "playback/output.h"
#include "playback/sequencer.h"
#include "playback/song_render.h"

namespace {

// Waits until done() holds, for ten seconds at most: false when it never did, so that a
// stalled audio thread fails the test instead of hanging it.
template <typename Condition>
bool WaitFor(Condition done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    return true;
}

using AudioThreadTest = InstrumentFixture;

TEST_F(AudioThreadTest, BlocksComeAndGoWhileASongPlays) {
    GiveSample(1, std::vector<int8_t>(2000, 50));
    Instrument(*TheModule, 1).repeatLength = 2000;
    for (PatternCell& cell : TheModule->patterns[0][0]) cell = {0x20, 0, 0, 1};
    TheModule->patterns[0][63][0] = {0, 0, 0xB, 0};  // the pattern again, for ever
    StartPlayback(*TheModule);
    ASSERT_NE(Playing, 0);
    {
        AudioThread audio;
        // Enough new blocks to move the block table several times over.
        std::vector<uint16_t> handles;
        for (int round = 0; round < 20; ++round) {
            for (int i = 0; i < 50; ++i) handles.push_back(platform::BlockAllocate(1));
            for (size_t i = 0; i < handles.size(); i += 2) platform::BlockFree(handles[i]);
            ASSERT_TRUE(WaitFor([&] { return audio.pulls >= 2 * (round + 1); })) << "round " << round;
        }
        for (uint16_t h : handles) platform::BlockFree(h);
    }
    EXPECT_NE(Playing, 0);
    StopPlayback();
}

TEST_F(AudioThreadTest, TheSampleTestChangesVoicesOnlyWithTheStreamHeld) {
    GiveSample(1, std::vector<int8_t>(3000, 40));
    Instrument(*TheModule, 1).repeatLength = 3000;
    AudioThread audio;
    ASSERT_TRUE(WaitFor([&] { return audio.pulls > 0; }));
    Script("key 1\nwait 2\nkey 5\nwait 2\nkey =\nwait 2\nkey 2\nwait 2\nkey esc\n");
    TestSample();
    EXPECT_EQ(Voices[3].step, 152);
}

TEST_F(AudioThreadTest, ASongRendersToAFileWhileTheStreamPlaysOn) {
    GiveSample(1, std::vector<int8_t>(2000, 50));
    TheModule->patterns[0][0][0] = {0x20, 1, 0xF, 1};  // C-2 of instrument 1 at one tick a row
    TheModule->orders.fill(EndOfSong);
    TheModule->orders[0] = 0;
    AudioThread audio;
    while (audio.pulls == 0) std::this_thread::sleep_for(std::chrono::microseconds(50));
    SongRender render;
    ASSERT_TRUE(StartSongRender(render, *TheModule, DeviceCovox, 1, 60, Path("SONG.WAV")));
    while (RenderSongPiece(render, 1000)) std::this_thread::sleep_for(std::chrono::microseconds(20));
    EXPECT_TRUE(FinishSongRender(render));
    // 64 ticks of 336 samples, and the stream itself never carried the song.
    EXPECT_EQ(render.written, 64u * 336u);
    EXPECT_EQ(platform::AudioGetHandler(), nullptr);
    EXPECT_EQ(Playing, 0);
}

}  // namespace
