// Whole runs of orvane-replay in a scratch folder: save under a new name, load back, a save that
// fails, Alt-X with unsaved work.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "module/mod_writer.h"
#include "platform/screenshot.h"
#include "shell/editor_harness.h"
#include "support/headless_test.h"
#include "support/module_builder.h"

namespace fs = std::filesystem;

namespace {

const std::string Replay = std::string(ORVANE_BINARY_DIR) + "/tools/orvane-replay";

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ReplayFilesTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        dir_ = fs::temp_directory_path() / ("orvane-replay-files-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        std::vector<int8_t> sample(300);
        for (size_t i = 0; i < sample.size(); ++i) sample[i] = static_cast<int8_t>(i * 3);
        ASSERT_TRUE(SaveModuleFile(
            (dir_ / "SONG.MOD").string(),
            ModuleBuilder().Name("REPLAYED").Cell(3, 1, "D-2", 1).Sample(1, "S", sample).Get()));
    }
    void TearDown() override {
        fs::remove_all(dir_);
        HeadlessTest::TearDown();
    }

    // Runs the script from the scratch folder on SONG.MOD; the exit code, stdout in out.
    int Run(const std::string& script, std::string& out) {
        std::ofstream(dir_ / "run.script") << script;
        const std::string command =
            "cd '" + dir_.string() + "' && " + Replay + " run.script -- SONG.MOD >out.txt";
        const int status = std::system(command.c_str());
        out = Slurp(dir_ / "out.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::vector<uint8_t> Shot(const std::string& name) {
        std::vector<uint8_t> picture(320 * 200);
        EXPECT_TRUE(platform::ReadIndexedPng((dir_ / name).string(), picture.data(), nullptr)) << name;
        return picture;
    }

    fs::path dir_;
};

// The keys that replace the selector's name field (a name of up to 12 characters) with name.
std::string NameKeys(const std::string& name) {
    std::string keys = "key f10\n";
    for (int i = 0; i < 12; ++i) keys += "key del\n";
    return keys + "type " + name + "\nkey enter\n";
}

TEST_F(ReplayFilesTest, SavedUnderANewNameLoadedBackAndSavedAgainIdentical) {
    std::string out;
    const int code = Run("key f2\n" + NameKeys("COPY.MOD") +
                             // COPY.MOD is listed first: loaded back, then saved as AGAIN.MOD. Home
                             // parks the pointer, which F10 left on the name field, on "OK".
                             "key f3\nkey home\nkey enter\n"
                             "key f2\n" +
                             NameKeys("AGAIN.MOD") + "key alt-x\n",
                         out);
    EXPECT_EQ(code, 0);
    const std::string original = Slurp(dir_ / "SONG.MOD");
    EXPECT_TRUE(Slurp(dir_ / "COPY.MOD") == original);
    EXPECT_TRUE(Slurp(dir_ / "AGAIN.MOD") == original);
    EXPECT_NE(out.find("Syntax: MODULE FileName [/S Speaker] [/C Covox on LPT1]\n\n"), std::string::npos);
}

TEST_F(ReplayFilesTest, AFailedSaveChangesNothingOnDisk) {
    fs::create_directory(dir_ / "TAKEN.MOD");
    std::ofstream(dir_ / "TAKEN.MOD" / "inside") << "kept";
    const std::string original = Slurp(dir_ / "SONG.MOD");
    std::string out;
    // A note typed, a save over the folder TAKEN.MOD, then a save where no folder is.
    const int code = Run("type c2\nkey f2\n" + NameKeys("TAKEN.MOD") + "shot box.png\nkey enter\nkey f2\n" +
                             NameKeys("NOWHERE\\X.MOD") + "key enter\n",
                         out);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(Slurp(dir_ / "SONG.MOD") == original);
    EXPECT_TRUE(fs::is_directory(dir_ / "TAKEN.MOD"));
    EXPECT_EQ(Slurp(dir_ / "TAKEN.MOD" / "inside"), "kept");
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"SONG.MOD", "TAKEN.MOD", "run.script", "out.txt", "box.png"}));
    // "CANNOT WRITE TAKEN.MOD": 22 characters, the box 96 wide at 112.
    const auto box = Shot("box.png");
    EXPECT_EQ(box[64 * 320 + 112], 15);
    EXPECT_EQ(box[95 * 320 + 207], 8);
    EXPECT_EQ(out, "");
}

TEST_F(ReplayFilesTest, AltXWithUnsavedWorkOffersToSave) {
    std::string out;
    const std::string original = Slurp(dir_ / "SONG.MOD");
    // Asked, cancelled; asked again, not saved: the exit text.
    int code = Run("type c2\nkey alt-x\nshot question.png\nkey esc\nkey alt-x\nkey n\n", out);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(Slurp(dir_ / "SONG.MOD") == original);
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 6);
    const auto question = Shot("question.png");
    EXPECT_EQ(question[64 * 320 + 96], 15);  // the window (96, 64, 128, 26)
    EXPECT_EQ(question[89 * 320 + 223], 8);
    EXPECT_EQ(question[78 * 320 + 104], 8);  // " OUI " sunken

    // Asked, saved: the file holds the new note and the program ends.
    code = Run("type c2\nkey alt-x\nkey o\n", out);
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(Slurp(dir_ / "SONG.MOD") == original);
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 6);
}

}  // namespace
