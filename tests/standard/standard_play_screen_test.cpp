// The play screen with the program started on --engine standard: it draws from the standard
// engine's voices as it does from the design's.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "module/mod_writer.h"
#include "platform/screenshot.h"
#include "playback/output.h"
#include "playback/sequencer.h"
#include "playback/standard/standard_output.h"
#include "shell/editor_harness.h"
#include "support/headless_test.h"
#include "support/module_builder.h"

namespace {

class StandardPlayScreenTest : public HeadlessTest {
protected:
    void TearDown() override {
        StopPlayback();
        UseStandardEngine = false;
        HeadlessTest::TearDown();
    }
    static std::string Path(const std::string& name) { return (ScratchDir() / name).string(); }
};

TEST_F(StandardPlayScreenTest, BarsAndNamesFollowTheStandardEnginesVoices) {
    // A repeating sample: 32 words from the start, so it sounds for as long as the row.
    std::vector<int8_t> bytes(64);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<int8_t>(i % 2 ? 40 : -40);
    ModuleBuilder song;
    song.Sample(1, "STANDARD LEAD", bytes, 64, 0, 32).Cell(0, 0, "C-3", 1);
    ASSERT_TRUE(SaveModuleFile(Path("PLAY.MOD"), song.Get()));
    Script("wait 1\nkey f4\nshot " + Path("first.png") + "\nwait 2\nkey esc\n");
    RunEditor({"orvane", Path("PLAY.MOD"), "--engine", "standard"});
    ASSERT_TRUE(UseStandardEngine);

    std::vector<uint8_t> palette(768);
    ASSERT_TRUE(platform::ReadIndexedPng(Path("first.png"), FrameBuffer(), palette.data()));
    // C-3 sounds as the design's step 512 at volume 63 (level 8): band 10 gets 2 x 8 + 3 and
    // the bands j away (8 + 2) / j, for j up to 5.
    const std::vector<int> bands = {0, 0, 0, 0, 0, 2, 2, 3, 5, 10, 19, 10, 5, 3, 2, 2};
    for (int b = 0; b < 16; ++b) {
        const int lit = std::min(bands[b], 31) + 1;
        for (int s = 0; s < 32; ++s)
            ASSERT_EQ(Pixel(136 + 10 * b, 54 - s), s < lit ? 32 + s : 7) << "band " << b << " line " << s;
    }
    EXPECT_EQ(ScreenText(24, 154, 14), AsShown("STANDARD LEAD "));
}

TEST_F(StandardPlayScreenTest, LoopPlayGoesRoundToo) {
    ModuleBuilder song;
    song.Cell(0, 0, "---", 0, 0xF, 1);  // 64 one-tick rows: about 90 pictures
    ASSERT_TRUE(SaveModuleFile(Path("LOOP.MOD"), song.Get()));
    Script("wait 1\nkey shift+f5\nwait 300\nshot " + Path("looped.png") +
           "\nkey esc\nkey f5\nwait 300\nshot " + Path("once.png") + "\n");
    RunEditor({"orvane", Path("LOOP.MOD"), "--engine", "standard"});
    ASSERT_TRUE(UseStandardEngine);
    EXPECT_FALSE(LoopPlay);
    for (const auto& [shot, open] : {std::pair{"looped.png", true}, std::pair{"once.png", false}}) {
        ASSERT_TRUE(platform::ReadIndexedPng(Path(shot), FrameBuffer(), nullptr));
        EXPECT_EQ(ScreenText(139, 12, 17) == AsShown("SPECTRUM ANALYZER"), open) << shot;
    }
}

}  // namespace
