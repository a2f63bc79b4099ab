// The one safe-write path: the old file survives every failure, nothing is left beside it,
// and targets that are not regular files are refused.
#include "platform/safe_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class SafeFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("orvane-safe-" + std::to_string(::getpid()));
        // Clears what an earlier process with the same id may have left after being stopped before
        // its TearDown.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // The fault setting belongs to the process, not to a file. It is switched off here so that
        // a test ended early by a failed ASSERT does not make the next one's writes fail.
        platform::SetSafeWriteFaultAfterBytes(-1);
        fs::remove_all(dir);
    }
    std::string Read(const fs::path& p) {
        // A file that cannot be opened reads as an empty string, so comparing with known contents
        // also checks that the file exists.
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
    // Counts what lies directly in the folder, not below it. Comparing it with the expected number
    // is how the tests notice a temporary left behind.
    size_t Entries() {
        return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
    }

    fs::path dir;
};

TEST_F(SafeFileTest, ReplacesTheFileAndKeepsItsPermissions) {
    const fs::path target = dir / "song.mod";
    Write(target, "old");
    // Mode 0640, chosen so that the check below compares with a mode set on purpose and not with
    // the default for new files.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(platform::SafeWriteFile(target.string(), "new bytes", 9));
    EXPECT_EQ(Read(target), "new bytes");
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(SafeFileTest, AFailedWriteOrAnAbortLeavesTheOldFileAndNoTemporary) {
    const fs::path target = dir / "keep.wav";
    Write(target, "old");
    // Outputs that can be made again skip the waits for the disk, not the rules.
    for (const platform::Durability durability :
         {platform::Durability::Durable, platform::Durability::Remakeable}) {
        // Of the six bytes, the write fails before the first, after the first and just before the
        // last.
        for (int64_t faultAt : {0, 1, 5}) {
            platform::SetSafeWriteFaultAfterBytes(faultAt);
            std::string error;
            EXPECT_FALSE(platform::SafeWriteFile(target.string(), "123456", 6, &error, durability))
                << faultAt;
            // The system's text for ENOSPC: the fault looks to the caller like a full disk.
            EXPECT_EQ(error, "No space left on device");
            EXPECT_EQ(Read(target), "old");
            EXPECT_EQ(Entries(), 1u);
        }
    }
    // The fault must be off again, or the write before the abort would fail and the abort itself
    // would go untested.
    platform::SetSafeWriteFaultAfterBytes(-1);
    platform::SafeFile f;
    ASSERT_TRUE(platform::SafeOpen(f, target.string()));
    ASSERT_TRUE(platform::SafeWrite(f, "partial", 7));
    platform::SafeAbort(f);
    EXPECT_EQ(Read(target), "old");
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(SafeFileTest, RefusesTargetsThatAreNotRegularFilesAndMissingFolders) {
    fs::create_directories(dir / "folder.mod");
    // Opening a pipe for writing blocks until something reads it, so a save that opened its target
    // without looking would hang here rather than fail.
    ASSERT_EQ(::mkfifo((dir / "pipe.wav").c_str(), 0600), 0);
    std::string error;
    EXPECT_FALSE(platform::SafeWriteFile((dir / "folder.mod").string(), "x", 1, &error));
    EXPECT_EQ(error, "Is a directory");
    EXPECT_FALSE(platform::SafeWriteFile((dir / "pipe.wav").string(), "x", 1, &error));
    EXPECT_EQ(error, "not a regular file");
    EXPECT_FALSE(platform::SafeWriteFile("/dev/null", "x", 1, &error));
    // A missing parent folder is an error for the caller to handle; the save does not make it.
    EXPECT_FALSE(platform::SafeWriteFile((dir / "missing" / "x.mod").string(), "x", 1, &error));
    EXPECT_TRUE(fs::is_directory(dir / "folder.mod"));
    EXPECT_TRUE(fs::is_fifo(dir / "pipe.wav"));
    // The folder and the pipe, and no temporary from any of the refused saves.
    EXPECT_EQ(Entries(), 2u);
}

TEST_F(SafeFileTest, ASaveRemovesTheTemporariesOfProcessesThatNoLongerRun) {
    // A process that has ended: its number names no running process now.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // _exit ends the child without running exit handlers or flushing output buffers copied from
    // the parent, so the test run is not reported twice.
    if (child == 0) ::_exit(0);
    // Until it is waited for, an ended child is a zombie and still holds its process number; only
    // after this does the number belong to no process.
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const std::string dead = std::to_string(child), alive = std::to_string(::getppid());
    const std::string self = std::to_string(::getpid());
    // The form the cleaning looks for: ".orvane-", a process number, "-", a counter of one or more
    // digits, ".tmp".
    const std::vector<std::string> gone = {".orvane-" + dead + "-0.tmp", ".orvane-" + dead + "-12.tmp"};
    // Two names with the right form whose process is running, then names that miss the form by a
    // little: something after ".tmp", no counter, a doubled dash, a counter that is not a number,
    // no leading dot, no prefix at all.
    const std::vector<std::string> kept = {
        ".orvane-" + alive + "-0.tmp",  // a save of a running process, under way
        ".orvane-" + self + "-7.tmp",   // one of this process's own
        ".orvane-" + dead + "-0.tmp.old", ".orvane-" + dead + ".tmp",  ".orvane--" + dead + "-0.tmp",
        ".orvane-" + dead + "-x.tmp",     "orvane-" + dead + "-0.tmp", "SONG.MOD.tmp",
    };
    for (const auto& name : gone) Write(dir / name, "left by a killed save");
    for (const auto& name : kept) Write(dir / name, "someone's");
    fs::create_directory(dir / "sub");
    // The name is one that would be removed in the saved file's own folder; the cleaning must not
    // go down into subfolders.
    Write(dir / "sub" / gone[0], "another folder's");

    ASSERT_TRUE(platform::SafeWriteFile((dir / "SONG.MOD").string(), "new", 3));
    for (const auto& name : gone) EXPECT_FALSE(fs::exists(dir / name)) << name;
    // Comparing the contents, not just the existence, also catches a kept file that was emptied or
    // replaced.
    for (const auto& name : kept) EXPECT_EQ(Read(dir / name), "someone's") << name;
    EXPECT_TRUE(fs::exists(dir / "sub" / gone[0]));
    EXPECT_EQ(Read(dir / "SONG.MOD"), "new");
}

TEST_F(SafeFileTest, ARemakeableFileReplacesTheOldOneWhole) {
    const fs::path target = dir / "render.wav";
    Write(target, "old");
    // Mode 0600 has to carry over to the new file here as well; skipping the waits for the disk
    // must not skip the permissions.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(
        platform::SafeWriteFile(target.string(), "new", 3, nullptr, platform::Durability::Remakeable));
    EXPECT_EQ(Read(target), "new");
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Entries(), 1u);
    // And where there was no file before.
    ASSERT_TRUE(platform::SafeWriteFile((dir / "first.wav").string(), "first", 5, nullptr,
                                        platform::Durability::Remakeable));
    EXPECT_EQ(Read(dir / "first.wav"), "first");
    EXPECT_EQ(Entries(), 2u);
}

TEST_F(SafeFileTest, AHeaderFilledInLastLandsInPlace) {
    const fs::path target = dir / "out.wav";
    platform::SafeFile f;
    ASSERT_TRUE(platform::SafeOpen(f, target.string()));
    ASSERT_TRUE(platform::SafeWrite(f, "....body", 8));
    // Writing at an offset does not move the place where SafeWrite goes on: the "!" after it lands
    // behind "body", not behind "HEAD".
    ASSERT_TRUE(platform::SafeWriteAt(f, 0, "HEAD", 4));
    ASSERT_TRUE(platform::SafeWrite(f, "!", 1));
    ASSERT_TRUE(platform::SafeCommit(f));
    EXPECT_EQ(Read(target), "HEADbody!");
    // Only over what was written: past the end is refused and fails the whole file.
    Write(target, "old");
    ASSERT_TRUE(platform::SafeOpen(f, target.string()));
    ASSERT_TRUE(platform::SafeWrite(f, "abc", 3));
    // Two bytes at offset 2 would end at 4, past the 3 written so far. The refusal sticks to the
    // file, so the commit fails too and the old contents stay.
    EXPECT_FALSE(platform::SafeWriteAt(f, 2, "xy", 2));
    EXPECT_FALSE(platform::SafeCommit(f));
    EXPECT_EQ(Read(target), "old");
    EXPECT_EQ(Entries(), 1u);
    // A file that is nothing but its header (a WAV without samples): the header is written
    // again over all there is, ending exactly at the written length.
    ASSERT_TRUE(platform::SafeOpen(f, target.string()));
    ASSERT_TRUE(platform::SafeWrite(f, "....", 4));
    EXPECT_TRUE(platform::SafeWriteAt(f, 0, "HEAD", 4));
    // Offset 4 with no bytes ends exactly at the written length, 4 + 0 = 4, so the limit counts as
    // inside.
    EXPECT_TRUE(platform::SafeWriteAt(f, 4, "", 0));
    ASSERT_TRUE(platform::SafeCommit(f));
    EXPECT_EQ(Read(target), "HEAD");
}

TEST_F(SafeFileTest, WritingThroughALinkKeepsTheLink) {
    Write(dir / "real.mod", "old");
    // The link's target is relative, so it has to be resolved from the link's folder, not from the
    // working directory. Renaming a new file over the link itself would leave a regular file in
    // its place.
    fs::create_symlink("real.mod", dir / "link.mod");
    ASSERT_TRUE(platform::SafeWriteFile((dir / "link.mod").string(), "new", 3));
    EXPECT_TRUE(fs::is_symlink(dir / "link.mod"));
    EXPECT_EQ(Read(dir / "real.mod"), "new");
}

TEST_F(SafeFileTest, ReadingOpensOnlyRegularFilesAndNeverBlocks) {
    Write(dir / "a.smp", "abc");
    fs::create_directories(dir / "b.smp");
    ASSERT_EQ(::mkfifo((dir / "c.smp").c_str(), 0600), 0);
    std::FILE* file = platform::OpenRegularForReading((dir / "a.smp").string());
    ASSERT_NE(file, nullptr);
    // The opened file belongs to the caller, who has to close it.
    std::fclose(file);
    EXPECT_EQ(platform::OpenRegularForReading((dir / "b.smp").string()), nullptr);
    // Opening a pipe to read waits for a writer, and none comes here, so a blocking open would
    // hang the test run.
    EXPECT_EQ(platform::OpenRegularForReading((dir / "c.smp").string()),
              nullptr);  // would block on a plain open
    EXPECT_EQ(platform::OpenRegularForReading((dir / "none.smp").string()), nullptr);
}

}  // namespace
