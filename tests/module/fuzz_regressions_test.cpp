// Replays every input that once made the module reader misbehave, and the hand-made seeds.
#include <gtest/gtest.h>

#include <filesystem>

#include "mod_files.h"
#include "module/mod_reader.h"
#include "module/song_channels.h"
#include "module/song_extras.h"

namespace {

using FuzzRegressions = ModuleFileTest;

TEST_F(FuzzRegressions, EveryKeptInputLoadsWithoutAFault) {
    const std::filesystem::path corpus = ORVANE_SOURCE_DIR "/tests/data/fuzz-regressions";
    int replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        if (!entry.is_regular_file() || entry.path().filename() == "README.md") continue;
        ClearModule(*module);
        // Copied into a name with a dot, so no ".MOD" is appended.
        const std::string file = Write("input.bin", ReadWholeFile(entry.path()));
        SongExtras extras;
        SongChannels channels;
        LoadModuleFile(file, *module, {&extras, &channels});
        EXPECT_GE(channels.count, 1) << entry.path();
        EXPECT_LE(channels.count, 32) << entry.path();
        EXPECT_GE(module->patternCount, 1) << entry.path();
        EXPECT_LE(module->patternCount, 60) << entry.path();
        FreeAllSamples(*module);
        ++replayed;
    }
    EXPECT_GT(replayed, 0) << "the corpus folder has no inputs";
}

}  // namespace
