/*
 * Checks how the command line is turned into the one the editor starts with, and what happens to
 * the demo song, the current folder and the notes on the way. Each test calls StartArguments with
 * a data folder, a user's folder and an empty list of notes, then compares the returned arguments,
 * the notes and the disk. An empty data folder stands for a run from the build tree. The call can
 * change the process's current folder, so the fixture remembers and restores it.
 */
#include "shell/start_arguments.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/directory.h"
#include "support/file_bytes.h"

namespace {

using Args = std::vector<std::string>;

class StartArgumentsTest : public ::testing::Test {
protected:
    // The process id keeps test programs running side by side out of each other's folders.
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("orvane-start-" + std::to_string(getpid()));
    std::string dataDir = (root / "share/orvane").string();
    std::string userDir = (root / "home/.local/share/orvane").string();
    std::string startDir;
    void SetUp() override {
        startDir = platform::GetCurrentDir();
        std::filesystem::create_directories(dataDir);
        std::ofstream(dataDir + "/demo.mod", std::ios::binary) << "the demo song";
    }
    void TearDown() override {
        // Leaves the scratch tree before deleting it, as a test may have ended with the user's
        // folder current.
        platform::SetCurrentDir(startDir);
        std::filesystem::remove_all(root);
    }
};

// DEMO.MOD goes right after the program's name, ahead of the options. An empty argument does not
// count as a module, and neither does the "standard" that follows "--engine".
TEST_F(StartArgumentsTest, InstalledWithoutAModuleOpensTheDemoCopiedIntoTheUsersFolder) {
    struct Case {
        Args args;
        Args expected;
    };
    // clang-format off
    const Case cases[] = {
        {{"orvane"},                        {"orvane", "DEMO.MOD"}},
        {{"orvane", "/S"},                  {"orvane", "DEMO.MOD", "/S"}},
        {{"orvane", ""},                    {"orvane", "DEMO.MOD", ""}},
        {{"orvane", "--engine", "standard"}, {"orvane", "DEMO.MOD", "--engine", "standard"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        // The case before moved into the user's folder. Its DEMO.MOD is still there, so only the
        // first case makes the copy.
        platform::SetCurrentDir(startDir);
        Args notes;
        EXPECT_EQ(StartArguments(c.args, dataDir, userDir, notes), c.expected) << c.args.size();
        EXPECT_TRUE(notes.empty());
        EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(userDir));
        const std::vector<uint8_t> copied = FileBytes(userDir + "/DEMO.MOD");
        EXPECT_EQ(std::string(copied.begin(), copied.end()), "the demo song");
    }
}

TEST_F(StartArgumentsTest, TheUsersDemoSongIsNeverOverwritten) {
    std::filesystem::create_directories(userDir);
    std::ofstream(userDir + "/DEMO.MOD", std::ios::binary) << "changed and saved";
    Args notes;
    EXPECT_EQ(StartArguments({"orvane"}, dataDir, userDir, notes), (Args{"orvane", "DEMO.MOD"}));
    const std::vector<uint8_t> kept = FileBytes(userDir + "/DEMO.MOD");
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "changed and saved");
}

TEST_F(StartArgumentsTest, ANamedModuleOrARunFromTheBuildTreeStartsAsEver) {
    struct Case {
        Args args;
        std::string dataDir;
    };
    const Case cases[] = {
        {{"orvane", "SONG.MOD"}, dataDir},
        {{"orvane", "SONG", "/C"}, dataDir},
        {{"orvane", "--engine=standard", "SONG"}, dataDir},
        {{"orvane"}, ""},
        {{"orvane", "/S"}, ""},
    };
    for (const Case& c : cases) {
        Args notes;
        EXPECT_EQ(StartArguments(c.args, c.dataDir, userDir, notes), c.args) << c.args.size();
        EXPECT_TRUE(notes.empty());
        EXPECT_EQ(platform::GetCurrentDir(), startDir);
    }
    EXPECT_FALSE(std::filesystem::exists(userDir));
}

TEST_F(StartArgumentsTest, SeveralModulesOpenTheFirstAndSayWhichAreNot) {
    Args notes;
    // A leading slash alone makes no option: /m/B.MOD is reported as a module, /S is not. The
    // arguments come back whole, extra modules included.
    const Args args{"orvane", "/m/A.MOD", "/m/B.MOD", "/S", "/m/C.MOD"};
    EXPECT_EQ(StartArguments(args, dataDir, userDir, notes), args);
    EXPECT_EQ(notes, Args{"orvane: one module at a time: /m/A.MOD is opened, not /m/B.MOD /m/C.MOD"});
    // The output options are no modules.
    notes.clear();
    StartArguments({"orvane", "A.MOD", "/s", "/C"}, dataDir, userDir, notes);
    EXPECT_TRUE(notes.empty());
}

TEST_F(StartArgumentsTest, AUsersFolderThatCannotBeMadeIsReportedAndTheProgramStartsAsEver) {
    std::filesystem::create_directories(root / "home/.local");
    // A plain file where a parent folder belongs makes creating userDir fail; the note names that
    // file as well as userDir.
    std::ofstream(root / "home/.local/share") << "a file in the way";
    Args notes;
    EXPECT_EQ(StartArguments({"orvane"}, dataDir, userDir, notes), Args{"orvane"});
    EXPECT_EQ(notes, Args{"orvane: cannot open the demo song in " + userDir + ": " +
                          (root / "home/.local/share").string() + ": not a folder"});
    EXPECT_EQ(platform::GetCurrentDir(), startDir);
    notes.clear();
    // An empty user's folder fails the same way, with one note and the arguments unchanged.
    EXPECT_EQ(StartArguments({"orvane"}, dataDir, "", notes), Args{"orvane"});
    EXPECT_EQ(notes.size(), 1u);
}

}  // namespace
