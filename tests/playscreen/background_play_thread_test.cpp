// Background play against an audio thread that pulls the stream as the SDL device does, while
// the editor changes the song: under ThreadSanitizer this shows the player never reads what
// the editor writes except through the copy it is given under the audio lock.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "module/edit_path.h"
#include "module/mod_writer.h"
#include "platform/memory.h"
#include "playback/output.h"
#include "playback/sequencer.h"
#include "playback/standard/standard_output.h"
#include "shell/background_play.h"
#include "shell/editor_harness.h"
#include "support/audio_thread.h"
#include "support/headless_test.h"
#include "support/module_builder.h"

namespace {

std::vector<int8_t> Loop(int8_t level, size_t length) {
    std::vector<int8_t> bytes(length);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<int8_t>(i % 2 ? level : -level);
    return bytes;
}

class BackgroundPlayThreadTest : public HeadlessTest, public ::testing::WithParamInterface<bool> {
protected:
    void TearDown() override {
        StopBackgroundPlay();
        UseStandardEngine = false;
        HeadlessTest::TearDown();
    }
    RunEnd Run(const std::string& script) {
        Script(script);
        return ContinueEditor();
    }
};

// A sample load as the sample commands make it: a new block for the instrument, the old one let
// go, in one command.
void ReplaceSample(int number, int8_t level) {
    BeginCommand();
    InstrumentRecord& inst = Instrument(*TheModule, number);
    const std::vector<int8_t> bytes = Loop(level, 3000);
    uint16_t block = 0;
    ASSERT_TRUE(AllocateBlock(block, ParagraphsFor(static_cast<uint32_t>(bytes.size()))));
    std::memcpy(SampleBytes(block), bytes.data(), bytes.size());
    FreeBlock(inst.sampleSegment);
    inst.sampleSegment = block;
    inst.length = static_cast<uint16_t>(bytes.size());
    inst.repeatStart = 0;
    inst.repeatLength = static_cast<uint16_t>(bytes.size());
    EndCommand();
    AfterCommandWhilePlaying();
}

TEST_P(BackgroundPlayThreadTest, EditsPastesAndSampleLoadsWhileThePatternPlays) {
    ModuleBuilder song;
    song.Sample(1, "LOOP", Loop(50, 2000), 64, 0, 1000).Sample(2, "TWO", Loop(20, 500), 40, 0, 250);
    for (int r = 0; r < RowsPerPattern; r += 4) song.Cell(r, r / 4 % 4, "C-2", 1 + r / 4 % 2);
    const std::string path = (ScratchDir() / "THREAD.MOD").string();
    ASSERT_TRUE(SaveModuleFile(path, song.Get()));
    Script("wait 1\n");
    RunEditor({"orvane", path});
    UseStandardEngine = GetParam();  // after the start-up, which takes it from the command line
    const AudioThread audio;
    Run("key ctrl-f6\nkey ctrl-f5\nwait 5\n");
    ASSERT_TRUE(BackgroundPlaying());
    // A burst of edits: notes, row inserts and deletes, pattern copies and pastes, undo and
    // redo, record, a sample replaced under the player.
    std::string burst;
    for (int i = 0; i < 40; ++i) {
        burst +=
            "key alt-c\nkey ins\nkey shift+del\nkey ctrl-c\nkey ctrl-v\nkey alt-v\nkey d\nkey ctrl-z\n"
            "key ctrl-r\nkey shift+ins\nkey alt-m\nkey right\n";
    }
    Run(burst);
    for (int i = 0; i < 20; ++i) {
        ReplaceSample(1 + i % 2, static_cast<int8_t>(10 + i));
        Run("key f\nkey ctrl-z\nwait 1\n");
    }
    // NEW and DEL under play, answered "OUI".
    Run("click 202 166\nkey o\nwait 2\nclick 230 166\nkey o\nwait 2\nclick 230 166\nkey o\nwait 2\n");
    EXPECT_TRUE(BackgroundPlaying());
    EXPECT_NE(Playing, 0);
    Run("key esc\n");
    EXPECT_FALSE(BackgroundPlaying());
    EXPECT_EQ(Playing, 0);
    EXPECT_GT(audio.pulls, 0);
}

INSTANTIATE_TEST_SUITE_P(BothEngines, BackgroundPlayThreadTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Standard") : std::string("Design");
                         });

}  // namespace
