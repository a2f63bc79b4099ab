// Other people's modules through a load and a save: every byte comes back but the restart byte
// (the writer always writes 120) and, for a 15-instrument file, the header the writer gives it.
// The modules are not kept here: scripts/check-real-modules.sh fetches some and names their
// folder in ORVANE_REAL_MODULES; without it the test is skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "mod_files.h"
#include "module/mod_reader.h"
#include "module/mod_writer.h"
#include "module/song_channels.h"
#include "module/song_extras.h"

namespace {

using RealModules = ModuleFileTest;

TEST_F(RealModules, ALoadAndASaveChangeOnlyTheRestartByte) {
    const char* folder = std::getenv("ORVANE_REAL_MODULES");
    if (folder == nullptr) GTEST_SKIP() << "ORVANE_REAL_MODULES names no folder of modules";
    int checked = 0, refused = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        const Bytes in = ReadWholeFile(entry.path());
        if (in.size() < 1084) continue;
        std::array<uint8_t, 4> tag{};
        std::copy(in.begin() + 1080, in.begin() + 1084, tag.begin());
        if (TagChannels(tag) == NoChannelTag) continue;  // 15-instrument files get a new header
        SCOPED_TRACE(entry.path().string());
        FreeAllSamples(*module);
        ClearModule(*module);
        SongExtras extras;
        SongChannels channels;
        std::string refusal;
        if (!LoadModuleFile(entry.path().string(), *module, {&extras, &channels, &refusal})) {
            ADD_FAILURE() << "not read: " << refusal;
            ++refused;
            continue;
        }
        ASSERT_TRUE(SaveModuleFile(Path("out.mod"), *module, nullptr, platform::Durability::Remakeable,
                                   &extras, &channels));
        Bytes out = ReadWholeFile(dir / "out.mod");
        ASSERT_EQ(out.size(), in.size());
        out[951] = in[951];
        size_t differ = 0;
        for (size_t k = 0; k < in.size(); ++k) differ += in[k] != out[k];
        EXPECT_EQ(differ, 0u);
        ++checked;
    }
    std::cout << checked << " modules round-tripped, " << refused << " not read\n";
    EXPECT_GT(checked, 0);
}

}  // namespace
