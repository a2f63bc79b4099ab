// orvane-mod render run as a program on modules written in the test.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "module/mod_writer.h"
#include "playback_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t WavHeader = 44;  // RIFF, format and data chunk headers

class RenderCommandTest : public PlaybackTest {
protected:
    void SetUp() override {
        PlaybackTest::SetUp();
        tool_ = fs::path(ORVANE_BINARY_DIR) / "tools" / "orvane-mod";
        if (!fs::exists(tool_)) GTEST_SKIP() << "orvane-mod is not built";
        dir_ = fs::temp_directory_path() / ("orvane_render_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (!dir_.empty()) fs::remove_all(dir_);
        PlaybackTest::TearDown();
    }

    // Runs "orvane-mod render ARGUMENTS" (after the shell commands in front, if any); what it
    // printed lands in printed_ and its standard error alone in errors_. A run that blocks is
    // ended after a minute.
    int Run(const std::string& arguments, const std::string& inFront = "") {
        const std::string command = inFront + "exec timeout 60 " + tool_.string() + " render " + arguments +
                                    " > " + Path("out.txt") + " 2> " + Path("err.txt");
        const int status = std::system(command.c_str());
        const std::vector<uint8_t> out = Bytes(Path("out.txt")), err = Bytes(Path("err.txt"));
        errors_.assign(err.begin(), err.end());
        printed_.assign(out.begin(), out.end());
        printed_ += errors_;
        fs::remove(Path("out.txt"));
        fs::remove(Path("err.txt"));
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The files of the scratch folder.
    std::set<std::string> Files() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) names.insert(entry.path().filename().string());
        return names;
    }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    static std::vector<uint8_t> Bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // The data chunk of a WAV file, and its sample rate from the format chunk.
    static std::vector<uint8_t> WavData(const std::vector<uint8_t>& wav, uint32_t& rate) {
        auto u32 = [&](size_t at) {
            return wav[at] | wav[at + 1] << 8 | wav[at + 2] << 16 | uint32_t{wav[at + 3]} << 24;
        };
        for (size_t at = 12; at + 8 <= wav.size();) {
            const std::string id(wav.begin() + static_cast<long>(at),
                                 wav.begin() + static_cast<long>(at) + 4);
            const uint32_t size = u32(at + 4);
            if (id == "fmt ") rate = u32(at + 12);
            if (id == "data")
                return {wav.begin() + static_cast<long>(at) + 8,
                        wav.begin() + static_cast<long>(at + 8 + size)};
            at += 8 + size + (size & 1);
        }
        return {};
    }

    // Position 0 plays pattern 0 once; position 1 loops pattern 1 with 0xB 0 on its last row.
    // One-tick rows, so a pass is 128 ticks and each pass after it 64.
    void WriteLoopingSong(const std::string& name) {
        ModuleBuilder b;
        b.Orders({0, 1, 99});
        b.Sample(1, "flat", {40, 40, 40, 40}, 64, 0, 4);
        b.Cell(0, 0, "C-3", 1, 0xF, 1).Pattern(1).Cell(63, 2, "---", 0, 0xB, 0);
        ASSERT_TRUE(SaveModuleFile(Path(name), b.Get()));
    }

    fs::path tool_;
    fs::path dir_;
    std::string printed_;
    std::string errors_;
};

TEST_F(RenderCommandTest, CovoxWavHoldsTheMixersBytes) {
    // As the short song of the stream tests: eight bytes once, 64 one-tick rows.
    ModuleBuilder b;
    b.Sample(1, "eight", {127, -128, 64, -64, 1, -1, 0, 100}, 64);
    b.Cell(0, 0, "C-3", 1, 0xF, 1);
    ASSERT_TRUE(SaveModuleFile(Path("song.mod"), b.Get()));
    ASSERT_EQ(Run(Path("song.mod") + " --device covox"), 0);
    uint32_t rate = 0;
    const std::vector<uint8_t> data = WavData(Bytes(Path("song.wav")), rate);
    EXPECT_EQ(rate, 16572u);
    ASSERT_EQ(data.size(), 64u * HalfSamples);
    const uint8_t start[] = {160, 96, 144, 112, 129, 128, 128, 153};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(data[i], start[i]) << i;
    for (size_t i = 8; i < data.size(); ++i) ASSERT_EQ(data[i], 128) << i;
    EXPECT_NE(printed_.find("samples written: 21504"), std::string::npos) << printed_;
    EXPECT_NE(printed_.find("rows: 64"), std::string::npos) << printed_;
    EXPECT_NE(printed_.find("ticks: 64"), std::string::npos) << printed_;
    EXPECT_EQ(errors_, "") << "no progress line when standard error is not a terminal";
}

TEST_F(RenderCommandTest, StopsWhereTheSongComesBackAndLoopsPlaysItAgain) {
    WriteLoopingSong("loop.mod");
    struct Case {
        std::string options;
        uint32_t ticks;
    };
    const Case cases[] = {
        {"", 128},
        {"--loops 1", 128},
        {"--loops 2", 192},
        {"--loops 3", 256},
        // 8285 samples at the Covox rate: 24 halves and part of one, each mixed before it plays.
        {"--loops 3 --seconds 0.5", 25},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Run(Path("loop.mod") + " --device covox " + c.options), 0) << c.options << printed_;
        uint32_t rate = 0;
        const std::vector<uint8_t> data = WavData(Bytes(Path("loop.wav")), rate);
        const size_t samples =
            c.options.find("--seconds") != std::string::npos ? 8285 : c.ticks * HalfSamples;
        EXPECT_EQ(data.size(), samples) << c.options;
        EXPECT_NE(printed_.find("ticks: " + std::to_string(c.ticks) + "\n"), std::string::npos)
            << c.options << printed_;
    }
}

TEST_F(RenderCommandTest, PatternOptionAndTimeLimit) {
    // Pattern 1 loops on itself forever: only the limit ends it. Pattern 0 is never played.
    ModuleBuilder b;
    b.Orders({0, 1});  // a MOD file keeps the patterns its order table names
    b.Sample(1, "flat", {50, 50, 50, 50}, 63, 0, 4);
    b.Cell(0, 0, "C-3", 1, 0xF, 1).Cell(0, 1, "---", 0, 0xD, 0);
    b.Pattern(1).Cell(0, 1, "C-3", 1).Cell(0, 2, "---", 0, 0xB, 0);
    ASSERT_TRUE(SaveModuleFile(Path("loop.mod"), b.Get()));
    ASSERT_EQ(
        Run(Path("loop.mod") + " --pattern 1 --loops 100 --seconds 0.5 --device sb -o " + Path("cut.wav")),
        0);
    uint32_t rate = 0;
    const std::vector<uint8_t> data = WavData(Bytes(Path("cut.wav")), rate);
    EXPECT_EQ(rate, 16949u);
    ASSERT_EQ(data.size(), 8474u);  // 0.5 s of 1,000,000 / 59 Hz
    // Silence until the first timer interrupt (336 samples), then track 1's voice at full
    // volume; the others sit on instrument 1's byte 0 at volume 0, and 50 >> 6 is 0.
    EXPECT_EQ(data[335], 128);
    EXPECT_EQ(data[336], (50 + 512) >> 2);
    EXPECT_EQ(data.back(), (50 + 512) >> 2);
}

TEST_F(RenderCommandTest, PlayEndsWhereTheSongComesBack) {
    // Row 0 jumps to itself: the song is one row long and play stops after it by itself.
    ModuleBuilder b;
    b.Cell(0, 0, "---", 0, 0xF, 2).Cell(0, 1, "---", 0, 0xB, 0);
    ASSERT_TRUE(SaveModuleFile(Path("short.mod"), b.Get()));
    const std::string command = "SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy timeout 60 " + tool_.string() +
                                " play " + Path("short.mod") + " > " + Path("play.txt") + " 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "124 would be the timeout";
}

TEST_F(RenderCommandTest, BadArgumentsSayWhatIsWrongAndWriteNothing) {
    ModuleBuilder b;
    ASSERT_TRUE(SaveModuleFile(Path("one.mod"), b.Get()));
    struct Case {
        std::string options;
        std::string said;
    };
    const Case cases[] = {
        {"--loops 0", "--loops"},
        {"--loops -1", "--loops"},
        {"--loops 101", "--loops"},
        {"--loops 1e9", "--loops"},
        {"--loops two", "--loops"},
        {"--seconds 0", "--seconds"},
        {"--seconds -2", "--seconds"},
        {"--seconds nan", "--seconds"},
        {"--seconds inf", "--seconds"},
        {"--seconds 1e308", "--seconds"},
        {"--seconds 86401", "--seconds"},
        {"--seconds 3s", "--seconds"},
        {"--pattern 60", "--pattern"},
        {"--pattern 1", "--pattern 1 is not one of the 1 patterns"},
        {"--device gus", "--device"},
        {"--frobnicate", "--frobnicate"},
        {"-o ''", "--output"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(Path("one.mod") + " " + c.options), 2) << c.options;
        EXPECT_EQ(errors_.rfind("orvane-mod render: ", 0), 0u) << errors_;
        EXPECT_NE(errors_.find(c.said), std::string::npos) << errors_;
        EXPECT_EQ(std::count(errors_.begin(), errors_.end(), '\n'), 1) << errors_;
    }
    EXPECT_EQ(Run(""), 2);
    EXPECT_EQ(Files(), std::set<std::string>{"one.mod"});
    EXPECT_EQ(Run(Path("one.mod") + " --seconds 86400"), 0) << "a day is the most: " << printed_;
}

TEST_F(RenderCommandTest, TheOutputCannotBeTheModuleItself) {
    ModuleBuilder b;
    ASSERT_TRUE(SaveModuleFile(Path("song.mod"), b.Get()));
    ASSERT_TRUE(SaveModuleFile(Path("tune.wav"), b.Get()));  // a module whose name ends in .wav
    const std::vector<uint8_t> song = Bytes(Path("song.mod"));
    fs::create_hard_link(Path("song.mod"), Path("linked.mod"));
    const std::string cases[] = {
        Path("song.mod") + " -o " + Path("song.mod"), Path("song.mod") + " -o " + Path("linked.mod"),
        Path("song.mod") + " -o " + dir_.string() + "/./song.mod",
        Path("tune.wav"),  // the default output is the module's name with ".wav"
    };
    for (const std::string& c : cases) {
        EXPECT_EQ(Run(c), 2) << c;
        EXPECT_NE(errors_.find("is the module itself"), std::string::npos) << errors_;
        EXPECT_EQ(std::count(errors_.begin(), errors_.end(), '\n'), 1) << errors_;
    }
    EXPECT_EQ(Bytes(Path("song.mod")), song);
    EXPECT_EQ(Bytes(Path("tune.wav")), song);
}

TEST_F(RenderCommandTest, SourcesThatCannotBeReadAreNamedWithTheReason) {
    ASSERT_EQ(::mkfifo(Path("pipe.mod").c_str(), 0600), 0);
    fs::create_directories(Path("folder.mod"));
    struct Case {
        std::string file;
        std::string said;
    };
    const Case cases[] = {
        {"missing.mod", "cannot open " + Path("missing.mod") + ": No such file or directory"},
        {"pipe.mod", "cannot open " + Path("pipe.mod") + ": not a regular file"},
        {"folder.mod", "cannot open " + Path("folder.mod") + ": Is a directory"},
    };
    for (const Case& c : cases) {
        // A FIFO with no writer would block a plain open forever.
        EXPECT_EQ(Run(Path(c.file)), 1) << c.file;
        EXPECT_NE(errors_.find(c.said), std::string::npos) << errors_;
    }
    EXPECT_EQ(Files(), (std::set<std::string>{"pipe.mod", "folder.mod"}));
}

TEST_F(RenderCommandTest, AFailedWriteKeepsTheOldFileAndLeavesNothingBeside) {
    WriteLoopingSong("song.mod");
    const std::vector<uint8_t> old(5000, 'x');
    {
        std::ofstream(Path("old.wav"), std::ios::binary)
            .write(reinterpret_cast<const char*>(old.data()), 5000);
    }
    // The file size limit makes the disk "full" after 20 KB; the signal it raises is ignored so
    // that the write fails instead.
    EXPECT_EQ(Run(Path("song.mod") + " -o " + Path("old.wav"), "ulimit -f 40; trap '' XFSZ; "), 1)
        << printed_;
    EXPECT_NE(errors_.find("cannot write " + Path("old.wav") + ": File too large"), std::string::npos)
        << errors_;
    EXPECT_EQ(Bytes(Path("old.wav")), old);
    EXPECT_EQ(Files(), (std::set<std::string>{"song.mod", "old.wav"}));

    // Targets that are not regular files are refused and left alone.
    ASSERT_EQ(::mkfifo(Path("pipe.wav").c_str(), 0600), 0);
    EXPECT_EQ(Run(Path("song.mod") + " -o " + Path("pipe.wav")), 1);
    EXPECT_NE(errors_.find("cannot write " + Path("pipe.wav") + ": not a regular file"), std::string::npos)
        << errors_;
    EXPECT_TRUE(fs::is_fifo(Path("pipe.wav")));
    EXPECT_EQ(Run(Path("song.mod") + " -o /dev/null"), 1);

    // And a write that succeeds replaces the old file whole.
    EXPECT_EQ(Run(Path("song.mod") + " --device covox -o " + Path("old.wav")), 0) << printed_;
    EXPECT_EQ(Bytes(Path("old.wav")).size(), WavHeader + 128u * HalfSamples);
}

}  // namespace
