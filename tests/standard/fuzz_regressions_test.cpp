// Replays the module reader's kept inputs and the standard engine's own through the engine:
// loaded as the editor loads them, rendered in stereo, played to their end.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "module/mod_reader.h"
#include "module/song_channels.h"
#include "module/song_extras.h"
#include "playback/standard/standard_player.h"
#include "support/headless_test.h"

namespace {

using StandardFuzzRegressions = HeadlessTest;

TEST_F(StandardFuzzRegressions, EveryKeptInputPlaysToItsEnd) {
    const std::filesystem::path corpus = ORVANE_SOURCE_DIR "/tests/data/fuzz-regressions";
    auto module = std::make_unique<Module>();
    std::memset(static_cast<void*>(module.get()), 0, sizeof(Module));
    int replayed = 0;
    // The iterator does not descend into subfolders, so the standard folder is listed by itself;
    // as an entry of the first it is skipped as no regular file.
    for (const auto& folder : {corpus, corpus / "standard"})
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".bin") continue;
            ClearModule(*module);
            SongExtras extras;
            SongChannels channels;
            // The result is not checked: an input the reader turns down is still played, with
            // whatever the module then holds.
            LoadModuleFile(entry.path().string(), *module, {&extras, &channels});
            standard::PlayerOptions options;
            options.rateHz = standard::MinRateHz;
            options.stereo = true;
            standard::StandardPlayer player(*module, options, &extras, &channels);
            // Stereo takes two values a frame, so 8000 frames need 16000.
            std::vector<int16_t> out(2 * 8000);
            player.Render(out.data(), 8000);
            // The cap turns a song that never ends into a failed check on Ended instead of a hang.
            int ticks = 0;
            while (player.StepTick() && ticks < 1000000) ++ticks;
            EXPECT_TRUE(player.Ended()) << entry.path();
            FreeAllSamples(*module);
            ++replayed;
        }
    // Fewer than three inputs fail the test, so an emptied folder cannot pass unnoticed.
    EXPECT_GT(replayed, 2);
}

}  // namespace
