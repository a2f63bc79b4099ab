// The pattern editor's everyday tools on the demo song, run by orvane-replay as a user's
// script would run them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/screenshot.h"
#include "shell/shown_picture.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int Replay(const std::string& script, const fs::path& module) {
    const fs::path scriptPath = ScratchDir() / "tools.script";
    std::ofstream(scriptPath) << script;
    const std::string command = std::string(ORVANE_BINARY_DIR) + "/tools/orvane-replay " +
                                scriptPath.string() + " -- " + module.string() + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The 4 bytes of a cell of a MOD file with the demo song's 8 patterns.
std::vector<uint8_t> CellBytes(const std::vector<uint8_t>& mod, int pattern, int row, int track) {
    const size_t at = 1084 + static_cast<size_t>(pattern) * 1024 + static_cast<size_t>(row) * 16 + track * 4;
    return {mod.begin() + static_cast<long>(at), mod.begin() + static_cast<long>(at) + 4};
}

// The shot shows the play screen's window.
bool PlayScreenShown(const fs::path& shot) {
    std::vector<uint8_t> picture(static_cast<size_t>(FrameWidth) * FrameHeight);
    EXPECT_TRUE(platform::ReadIndexedPng(shot.string(), picture.data(), nullptr));
    return TextIn(picture, 139, 12, 17) == AsShown("SPECTRUM ANALYZER");
}

TEST(EverydayToolsReplay, StepTransposeAndLoopPlayOnTheDemoSong) {
    // The song as the program saves it untouched (F2, Enter), to compare with.
    const fs::path saved = ScratchDir() / "SAVED.MOD";
    fs::copy_file(ORVANE_SOURCE_DIR "/examples/demo.mod", saved, fs::copy_options::overwrite_existing);
    ASSERT_EQ(Replay("key f2\nkey enter\n", saved), 0);
    const std::vector<uint8_t> before = Slurp(saved);
    const fs::path module = ScratchDir() / "TOOLS.MOD";
    fs::copy_file(ORVANE_SOURCE_DIR "/examples/demo.mod", module, fs::copy_options::overwrite_existing);
    const fs::path looped = ScratchDir() / "looped.png";
    const fs::path once = ScratchDir() / "once.png";
    // Three notes at step 1 into the empty rows 0..2 of track 1, marked as a block and raised
    // a semitone; then the pattern played once and in a loop, each for ten seconds, far longer
    // than its 64 rows at speed 6 (some 7.8 s); quit, saving.
    const std::string script =
        "key alt-1\ntype c2d2e3\nkey home\nkey ctrl-k\nkey b\nkey down\nkey down\n"
        "key ctrl-k\nkey k\nkey ctrl-k\nkey u\n"
        "key f5\nwait 700\nshot " +
        once.string() + "\nkey esc\nkey shift+f5\nwait 700\nshot " + looped.string() +
        "\nkey esc\nkey alt-x\nkey o\n";
    ASSERT_EQ(Replay(script, module), 0);

    const std::vector<uint8_t> after = Slurp(module);
    ASSERT_EQ(after.size(), before.size());
    // C#2, D#2 and F-3: periods 404, 360 and 160, no instrument, no effect.
    EXPECT_EQ(CellBytes(after, 0, 0, 0), (std::vector<uint8_t>{0x01, 0x94, 0x00, 0x00}));
    EXPECT_EQ(CellBytes(after, 0, 1, 0), (std::vector<uint8_t>{0x01, 0x68, 0x00, 0x00}));
    EXPECT_EQ(CellBytes(after, 0, 2, 0), (std::vector<uint8_t>{0x00, 0xA0, 0x00, 0x00}));
    // Every other byte as the untouched song saves it.
    size_t changed = 0;
    for (size_t i = 0; i < after.size(); ++i) changed += after[i] != before[i];
    EXPECT_EQ(changed, 5u);  // the high byte of the period of F-3 is 0, as in an empty cell

    EXPECT_FALSE(PlayScreenShown(once));
    EXPECT_TRUE(PlayScreenShown(looped));
}

}  // namespace
