/*
 * Checks DOS-style file handling against the host's file system: mask matching, directory
 * searches, the spelling of paths and a top folder that bounds browsing and writing. Mask matching
 * is tested on strings alone, while the other tests share a fixture that builds a small scratch
 * tree and removes it afterwards. Searches run through a find-first, find-next loop whose entries
 * are gathered into a vector. The current directory and the top folder outlive a single call, so
 * tests that change them put them back before the tree is removed.
 */
#include "platform/directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "platform/safe_file.h"

namespace {

// Case is ignored, and the extension is what follows the last dot: "*.SMP" takes "a.long.name.smp"
// but not "a.smp.bak". A mask without a dot wants a name without an extension, so "*" refuses
// "SONG.MOD", yet it takes "." and "..". "*.*" also takes a bare "SONG". A "?" at the end of the
// name part may stand for nothing, as in "SONG?.MOD" for "SONG.MOD", but one in the middle needs a
// character.
TEST(DosMask, MatchesAsDosDoes) {
    struct Case {
        const char* mask;
        const char* name;
        bool match;
    };
    // clang-format off
    const Case cases[] = {
        {"*.MOD", "SONG.MOD", true},   {"*.MOD", "song.mod", true},    {"*.mod", "Song.Mod", true},
        {"*.MOD", "SONG.SMP", false},  {"*.MOD", "SONG", false},       {"*.MOD", "SONG.MODX", false},
        {"*", "SONG", true},           {"*", "SONG.MOD", false},       {"*", ".", true},
        {"*", "..", true},             {"*.*", "SONG", true},          {"*.*", "SONG.MOD", true},
        {"S?NG.MOD", "SONG.MOD", true}, {"S?NG.MOD", "SNG.MOD", false}, {"SONG?.MOD", "SONG.MOD", true},
        {"SONG?.MOD", "SONG1.MOD", true}, {"SONG.MOD", "song.mod", true}, {"A*.SMP", "BASS.SMP", false},
        {"*.M?D", "X.MOD", true},      {"*.SMP", "a.long.name.smp", true}, {"*.SMP", "a.smp.bak", false},
        {"my*.MOD", "my very long song name.mod", true},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(platform::DosMaskMatch(c.mask, c.name), c.match) << c.mask << " " << c.name;
}

class DirectoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's tree.
        root_ = std::filesystem::temp_directory_path() / ("orvane-dir-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_ / "SONGS");
        std::filesystem::create_directories(root_ / "my.dir");
        // The mix matters to the counts below: three visible .mod names in differing case, one
        // hidden one, one .smp and one name without an extension.
        for (const char* f : {"b.mod", "A.MOD", "sample.smp", "README", ".hidden.mod", "very long name.mod"})
            std::ofstream(root_ / f) << "x";
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    std::vector<platform::FindEntry> Find(const std::string& mask, uint8_t attr) {
        std::vector<platform::FindEntry> found;
        platform::FindState state;
        platform::FindEntry entry;
        // FindFirst already fills the first entry, so the body stores it before FindNext is asked
        // for another.
        for (bool ok = platform::FindFirst(mask, attr, entry, state); ok;
             ok = platform::FindNext(entry, state))
            found.push_back(entry);
        return found;
    }

    std::filesystem::path root_;
};

TEST_F(DirectoryTest, FileSearchListsOrdinaryFilesByNameWithLongNamesWhole) {
    const auto found = Find((root_ / "*.MOD").string(), platform::AttrArchive);
    std::vector<std::string> names;
    for (const auto& e : found) {
        names.push_back(e.name);
        EXPECT_EQ(e.attr & platform::AttrDirectory, 0);
    }
    // The expected vector fixes the order too. "very long name.mod" comes back uncut, and
    // ".hidden.mod" is left out although the mask fits it.
    EXPECT_EQ(names, (std::vector<std::string>{"A.MOD", "b.mod", "very long name.mod"}));
}

TEST_F(DirectoryTest, DirectorySearchAddsDirectoriesWithoutExtensionAndDotEntries) {
    const auto found = Find((root_ / "*").string(), platform::AttrDirectory);
    std::set<std::string> names;
    for (const auto& e : found) names.insert(e.name);
    // README shows that the directory attribute adds folders to the ordinary files instead of
    // replacing them. "my.dir" is absent because "*" takes no name with an extension.
    EXPECT_EQ(names, (std::set<std::string>{".", "..", "README", "SONGS"}));
    // The set above loses the order, so the place of "." at the front is checked on the vector.
    EXPECT_EQ(found[0].name, ".");
    EXPECT_EQ(found[0].attr, platform::AttrDirectory);
}

TEST_F(DirectoryTest, AMissingDirectoryIsUnreadableAnEmptyOneIsNot) {
    platform::FindState state;
    platform::FindEntry entry;
    EXPECT_FALSE(
        platform::FindFirst((root_ / "gone" / "*.MOD").string(), platform::AttrArchive, entry, state));
    EXPECT_TRUE(state.unreadable);
    // The same state is used again, so this also shows that a new search clears the flag the
    // failed one set. SONGS exists but is empty: nothing found, yet readable.
    EXPECT_FALSE(
        platform::FindFirst((root_ / "SONGS" / "*.MOD").string(), platform::AttrArchive, entry, state));
    EXPECT_FALSE(state.unreadable);
}

TEST_F(DirectoryTest, ATypedNameTakesTheHostsSpellingOfAnExistingFile) {
    const std::string dir = root_.string() + "/";
    EXPECT_EQ(platform::ExistingNameCase(dir + "B.MOD"), dir + "b.mod");
    EXPECT_EQ(platform::ExistingNameCase(dir + "A.MOD"), dir + "A.MOD");
    EXPECT_EQ(platform::ExistingNameCase(dir + "songs"), dir + "SONGS");
    EXPECT_EQ(platform::ExistingNameCase(dir + "NEW.MOD"), dir + "NEW.MOD");
    EXPECT_EQ(platform::ExistingNameCase(dir + "gone/B.MOD"), dir + "gone/B.MOD");
    // Folder and last name are looked up separately: "songs" becomes "SONGS", while the unknown
    // "NEW.MOD" and the typed backslash stay.
    EXPECT_EQ(platform::ExistingNameCase(dir + "songs\\NEW.MOD"), dir + "SONGS\\NEW.MOD");
    EXPECT_EQ(platform::ExistingNameCase(dir + "MY.DIR/../B.MOD"), dir + "my.dir/../b.mod");
    std::ofstream(root_ / "B.mod") << "x";  // two spellings: neither is taken
    EXPECT_EQ(platform::ExistingNameCase(dir + "b.MOD"), dir + "b.MOD");
}

TEST_F(DirectoryTest, FoldersOfAMaskAreFoundInAnyCase) {
    std::ofstream(root_ / "SONGS" / "tune.smp") << "x";
    std::ofstream(root_ / "my.dir" / "deep.smp") << "x";
    for (const char* folder : {"SONGS/", "songs/", "Songs\\", "MY.DIR/", "my.dir/../SONGS/"}) {
        const auto found = Find(root_.string() + "/" + folder + "*.SMP", platform::AttrArchive);
        EXPECT_EQ(found.size(), 1u) << folder;
    }
    EXPECT_TRUE(Find(root_.string() + "/NOSUCH/*.SMP", platform::AttrArchive).empty());
}

TEST_F(DirectoryTest, APathThatExistsWithABackslashInItsNameStaysAsItIs) {
    std::ofstream(root_ / "A\\B.MOD") << "x";
    const std::string dir = root_.string() + "/";
    // The whole path exists as written, so the backslash is taken as part of the file's name and
    // not as a separator.
    EXPECT_EQ(platform::HostPath(dir + "A\\B.MOD"), dir + "A\\B.MOD");
    EXPECT_EQ(platform::HostPath(dir + "SONGS\\NEW.MOD"), dir + "SONGS/NEW.MOD") << "not there: folders";
}

TEST_F(DirectoryTest, HiddenFilesOnlyWhenAskedFor) {
    EXPECT_EQ(Find((root_ / "*.mod").string(), platform::AttrArchive).size(), 3u);
    EXPECT_EQ(Find((root_ / "*.mod").string(), platform::AttrArchive | platform::AttrHidden).size(), 4u);
}

TEST_F(DirectoryTest, BackslashesAreHostPathsAndALetterWithAColonIsPartOfTheName) {
    // This host has no drives: "C:" stays in the name.
    EXPECT_EQ(platform::HostPath("C:\\MODS\\SONG.MOD"), "C:/MODS/SONG.MOD");
    EXPECT_FALSE(platform::HasDrive("x:demo.mod"));
    EXPECT_EQ(platform::HostPath("x:demo.mod"), "x:demo.mod");
    const std::string previous = platform::GetCurrentDir();
    ASSERT_TRUE(platform::SetCurrentDir(root_.string()));
    // The path goes into SONGS and back out, so the one match is sample.smp in the scratch root.
    EXPECT_EQ(Find("SONGS\\..\\*.SMP", platform::AttrArchive).size(), 1u);
    ASSERT_TRUE(platform::SetCurrentDir("SONGS"));
    EXPECT_EQ(std::filesystem::path(platform::GetCurrentDir()).filename(), "SONGS");
    EXPECT_FALSE(platform::SetCurrentDir("no such directory"));
    // The current directory belongs to the whole process, so it must leave the scratch tree before
    // TearDown deletes it.
    ASSERT_TRUE(platform::SetCurrentDir(previous));
}

}  // namespace

// A top folder (the browser's kept folder) is a root: no way up is listed or taken, a folder
// inside it is entered as ever and lists its way back up.
TEST_F(DirectoryTest, TheTopFolderIsARootThatNothingLeaves) {
    const std::string before = platform::GetCurrentDir();
    platform::SetTopDirectory(root_.string());
    ASSERT_TRUE(platform::SetCurrentDir(root_.string()));
    // Keeps only the two dot entries of a search, so ordinary files and folders don't disturb the
    // comparison.
    const auto dotNames = [&](const std::string& mask) {
        std::set<std::string> names;
        for (const auto& e : Find(mask, platform::AttrDirectory))
            if (e.name == "." || e.name == "..") names.insert(e.name);
        return names;
    };
    EXPECT_EQ(dotNames("*.*"), std::set<std::string>{});
    EXPECT_EQ(dotNames("SONGS/*.*"), (std::set<std::string>{".", ".."}));
    EXPECT_TRUE(Find("../*.*", platform::AttrDirectory).empty());
    struct Case {
        std::string path;
        bool entered;
    };
    // In turn, from the top: each case starts where the one before left.
    // clang-format off
    const Case cases[] = {
        {"..", false}, {"/", false}, {root_.string() + "x", false}, {"SONGS", true},
        {"..", true},  {"SONGS/../..", false}, {root_.string() + "/my.dir", true},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(platform::SetCurrentDir(c.path), c.entered) << c.path;
    // The refused moves left the directory alone. SONGS was entered and left again, "SONGS/../.."
    // was refused because it ends above the top, and the absolute path to my.dir was taken.
    EXPECT_EQ(std::filesystem::path(platform::GetCurrentDir()), root_ / "my.dir");
    // Nothing is written outside it either: the safe-write path refuses before it begins.
    for (const auto& [path, opened] :
         {std::pair{root_ / "my.dir" / "IN.MOD", true}, std::pair{root_ / "SONGS" / "IN.MOD", true},
          std::pair{root_.parent_path() / "OUT.MOD", false}}) {
        platform::SafeFile file;
        EXPECT_EQ(platform::SafeOpen(file, path.string(), platform::Durability::Durable), opened) << path;
        platform::SafeAbort(file);
    }
    EXPECT_FALSE(std::filesystem::exists(root_.parent_path() / "OUT.MOD"));
    platform::SetTopDirectory("");
    EXPECT_TRUE(platform::SetCurrentDir(".."));
    // The starting directory lies outside the scratch tree, so this move succeeds only once the
    // top folder set above no longer applies.
    EXPECT_TRUE(platform::SetCurrentDir(before));
}
