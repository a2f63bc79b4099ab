/*
 * Checks how the user's data and settings folders are worked out, how installed data is found
 * beside the program, and how missing folders are made. The first two are pure functions of the
 * strings passed in, so tables of cases cover them without touching the environment. The other two
 * need real folders and work under a temporary root that the fixture makes and removes around each
 * test.
 */
#include "platform/install_dirs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

// An absolute XDG path wins, even with no home. Unset, empty or relative, it gives way to
// .local/share under the home folder, and with no usable home either the answer is an empty
// string.
TEST(UserDataDir, FollowsTheDesktopConventionForTheUsersData) {
    struct Case {
        const char* xdgDataHome;
        const char* home;
        const char* expected;
    };
    // clang-format off
    const Case cases[] = {
        {"/data/me",  "/home/me", "/data/me/orvane"},
        {nullptr,     "/home/me", "/home/me/.local/share/orvane"},
        {"",          "/home/me", "/home/me/.local/share/orvane"},
        {"rel/data",  "/home/me", "/home/me/.local/share/orvane"},   // relative: ignored
        {"/data/me",  nullptr,    "/data/me/orvane"},
        {nullptr,     nullptr,    ""},
        {nullptr,     "",         ""},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(platform::UserDataDir(c.xdgDataHome, c.home), c.expected)
            << (c.xdgDataHome ? c.xdgDataHome : "(unset)") << " " << (c.home ? c.home : "(unset)");
}

// The same order of choice as for the data folder, but falling back to .config under the home
// folder.
TEST(UserConfigDir, FollowsTheDesktopConventionForTheUsersSettings) {
    struct Case {
        const char* xdgConfigHome;
        const char* home;
        const char* expected;
    };
    // clang-format off
    const Case cases[] = {
        {"/conf/me",  "/home/me", "/conf/me/orvane"},
        {nullptr,     "/home/me", "/home/me/.config/orvane"},
        {"",          "/home/me", "/home/me/.config/orvane"},
        {"rel/conf",  "/home/me", "/home/me/.config/orvane"},   // relative: ignored
        {nullptr,     nullptr,    ""},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(platform::UserConfigDir(c.xdgConfigHome, c.home), c.expected)
            << (c.xdgConfigHome ? c.xdgConfigHome : "(unset)") << " " << (c.home ? c.home : "(unset)");
}

// The process id in the folder's name keeps test processes running at the same time out of each
// other's files.
class InstallDirsTest : public ::testing::Test {
protected:
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("orvane-install-" + std::to_string(getpid()));
    void SetUp() override { std::filesystem::create_directories(root); }
    void TearDown() override { std::filesystem::remove_all(root); }
};

TEST_F(InstallDirsTest, DataFolderBesideTheBinFolderOnlyWhenItHoldsTheDemoSong) {
    std::filesystem::create_directories(root / "usr/bin");
    std::filesystem::create_directories(root / "usr/share/orvane");
    const std::string bin = (root / "usr/bin").string();
    EXPECT_EQ(platform::InstalledDataDir(bin), "");  // the folder alone, as a build tree may have
    std::filesystem::create_directories(root / "usr/share/orvane/demo.mod/inside");
    EXPECT_EQ(platform::InstalledDataDir(bin), "");  // a folder of that name is no song
    // The folder has to go first: a file cannot be created under a name a folder holds.
    std::filesystem::remove_all(root / "usr/share/orvane/demo.mod");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the next lookup.
    std::ofstream(root / "usr/share/orvane/demo.mod") << "song";
    // canonical() resolves links and ".." steps, so the test does not depend on how the returned
    // path is spelled.
    EXPECT_EQ(std::filesystem::canonical(platform::InstalledDataDir(bin)), root / "usr/share/orvane");
    EXPECT_EQ(platform::InstalledDataDir(""), "");
    // The tests' own executable is in the build tree, which has no share/orvane beside it.
    EXPECT_FALSE(platform::ExecutableDir().empty());
    EXPECT_EQ(platform::InstalledDataDir(platform::ExecutableDir()), "");
}

TEST_F(InstallDirsTest, MakeFoldersMakesEveryMissingFolderAndRefusesAFileInTheWay) {
    std::string why;
    const std::filesystem::path deep = root / "a/b/c";
    EXPECT_TRUE(platform::MakeFolders(deep.string(), why)) << why;
    EXPECT_TRUE(std::filesystem::is_directory(deep));
    EXPECT_TRUE(platform::MakeFolders(deep.string(), why)) << why;  // already there
    EXPECT_TRUE(platform::MakeFolders(deep.string() + "/", why)) << why;
    std::ofstream(root / "file") << "x";
    EXPECT_FALSE(platform::MakeFolders((root / "file/sub").string(), why));
    // The message names the part of the path that is in the way, "file", not the whole path asked
    // for.
    EXPECT_EQ(why, (root / "file").string() + ": not a folder");
}

}  // namespace
