// orvane-mod render and info with --engine standard, run as a program on modules written in
// the test; and the program's own options.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "module/mod_writer.h"
#include "shell/startup.h"
#include "support/file_bytes.h"
#include "support/headless_test.h"
#include "support/module_builder.h"

namespace {

namespace fs = std::filesystem;

// Runs the built orvane-mod as a separate program on modules saved into a scratch directory, then
// checks its exit code, its printed text and the WAV bytes it wrote. The last test calls
// TakeProgramOptions directly, but it shares the fixture and so is skipped too when the tool is
// not built.
class StandardToolTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        tool_ = fs::path(ORVANE_BINARY_DIR) / "tools" / "orvane-mod";
        if (!fs::exists(tool_)) GTEST_SKIP() << "orvane-mod is not built";
        // The process id keeps test processes running at the same time out of each other's
        // directory.
        dir_ = fs::temp_directory_path() / ("orvane_standard_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // TearDown also runs after a skip in SetUp, when dir_ is still empty and there is nothing
        // to remove.
        if (!dir_.empty()) fs::remove_all(dir_);
        HeadlessTest::TearDown();
    }

    // Returns the exit code, or -1 when the command did not exit normally. Standard output and
    // errors go to one file that each run overwrites, so printed_ holds the text of the latest run
    // only. Arguments reach the shell unquoted.
    int Run(const std::string& arguments) {
        // A tool that hangs is stopped after 60 seconds, and timeout then exits with 124, which
        // fails the exit code checks.
        const std::string command =
            "exec timeout 60 " + tool_.string() + " " + arguments + " > " + Path("out.txt") + " 2>&1";
        const int status = std::system(command.c_str());
        const std::vector<uint8_t> out = Bytes(Path("out.txt"));
        printed_.assign(out.begin(), out.end());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    static std::vector<uint8_t> Bytes(const std::string& path) { return FileBytes(path); }

    fs::path tool_, dir_;
    std::string printed_;
};

TEST_F(StandardToolTest, RenderWrites16BitPcmAtTheRateAsked) {
    ModuleBuilder b;
    b.Sample(1, "s", std::vector<int8_t>(2000, 60)).Cell(0, 0, "C-2", 1);
    ASSERT_TRUE(SaveModuleFile(Path("song.mod"), b.Get()));

    ASSERT_EQ(
        Run("render --engine standard --rate 22050 --stereo " + Path("song.mod") + " -o " + Path("s.wav")), 0)
        << printed_;
    const std::vector<uint8_t> wav = Bytes(Path("s.wav"));
    // The header fields and the data size at offset 40 are read by position, so the 44 bytes must
    // be there first.
    ASSERT_GE(wav.size(), 44u);
    EXPECT_EQ(U16(wav, 22), 2);       // channels
    EXPECT_EQ(U32(wav, 24), 22050u);  // frames a second
    EXPECT_EQ(U32(wav, 28), 22050u * 4);
    EXPECT_EQ(U16(wav, 32), 4);   // bytes a frame
    EXPECT_EQ(U16(wav, 34), 16);  // bits a sample
    // 64 rows of 6 ticks, 441 frames a tick at 125 beats per minute.
    EXPECT_EQ(U32(wav, 40), 64u * 6 * 441 * 4);
    // The note is on the first channel: left only.
    EXPECT_NE(U16(wav, 44 + 4 * 100), 0);
    // Frame 100 starts at 44 + 4 * 100 = 444: left is at 444, right two bytes on.
    EXPECT_EQ(U16(wav, 44 + 4 * 100 + 2), 0);
}

TEST_F(StandardToolTest, TempoSurvivesTheReadersCap) {
    // The module holds tempo 150; the file keeps it, the reader caps it at 31.
    ModuleBuilder b;
    b.Cell(0, 1, "---", 0, 0xF, 150);
    ASSERT_TRUE(SaveModuleFile(Path("tempo.mod"), b.Get()));
    ASSERT_EQ(Run("render --engine standard --rate 8000 " + Path("tempo.mod") + " -o " + Path("t.wav")), 0)
        << printed_;
    // 2.5 / 150 s a tick: the whole 133 frames of 133 and a third.
    EXPECT_EQ(U32(Bytes(Path("t.wav")), 40), 64u * 6 * 133 * 2);

    ASSERT_EQ(Run("info --engine standard " + Path("tempo.mod")), 0);
    // 384 ticks of 2.5 / 150 s make 6.4 s. Taken as a speed, the capped 31 would give 64 * 31 =
    // 1984 ticks instead.
    EXPECT_NE(printed_.find("Play time:     0:06.4 by the standard engine (384 ticks)"), std::string::npos)
        << printed_;
}

TEST_F(StandardToolTest, OptionsOfTheStandardEngineAreChecked) {
    ModuleBuilder b;
    ASSERT_TRUE(SaveModuleFile(Path("song.mod"), b.Get()));
    const std::string song = Path("song.mod") + " -o " + Path("x.wav");
    // One below 8000 and one above 96000, the nearest rates refused.
    EXPECT_EQ(Run("render --engine standard --rate 7999 " + song), 2);
    EXPECT_EQ(Run("render --engine standard --rate 96001 " + song), 2);
    EXPECT_EQ(Run("render --engine other " + song), 2);
    EXPECT_EQ(Run("render --stereo " + song), 2) << "the design's engine has one rate and one channel";
    // Reads the text of the --stereo run, which therefore has to stay the last one before this
    // check.
    EXPECT_NE(printed_.find("--engine standard"), std::string::npos) << printed_;
    EXPECT_FALSE(fs::exists(Path("x.wav")));
}

TEST_F(StandardToolTest, TheProgramTakesItsEngineOptionOutOfTheDesignsArguments) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> rest;
        bool standard;
        // Whether a complaint is expected in options.bad; the faulty option is still taken out of
        // the arguments and the standard engine stays off.
        bool bad;
    };
    const std::vector<Case> cases = {
        {{"orvane", "SONG", "/C"}, {"orvane", "SONG", "/C"}, false, false},
        {{"orvane", "SONG", "--engine", "standard", "/C"}, {"orvane", "SONG", "/C"}, true, false},
        {{"orvane", "--engine=standard", "SONG"}, {"orvane", "SONG"}, true, false},
        {{"orvane", "SONG", "--engine", "design"}, {"orvane", "SONG"}, false, false},
        {{"orvane", "SONG", "--engine"}, {"orvane", "SONG"}, false, true},
        {{"orvane", "--engine", "loud"}, {"orvane"}, false, true},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so no engine choice or complaint carries over.
        ProgramOptions options;
        EXPECT_EQ(TakeProgramOptions(c.args, options), c.rest) << c.args.size();
        EXPECT_EQ(options.standardEngine, c.standard);
        EXPECT_EQ(!options.bad.empty(), c.bad);
    }
}

}  // namespace
