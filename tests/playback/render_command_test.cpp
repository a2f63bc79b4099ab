// orvane-mod render run as a program on modules written in the test.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "module/mod_writer.h"
#include "playback_fixture.h"

namespace {

namespace fs = std::filesystem;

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

    int Run(const std::string& arguments) {
        const std::string command =
            tool_.string() + " render " + arguments + " > " + (dir_ / "out.txt").string() + " 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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

    fs::path tool_;
    fs::path dir_;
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
    const std::vector<uint8_t> text = Bytes(Path("out.txt"));
    const std::string printed(text.begin(), text.end());
    EXPECT_NE(printed.find("samples written: 21504"), std::string::npos) << printed;
    EXPECT_NE(printed.find("rows: 64"), std::string::npos) << printed;
    EXPECT_NE(printed.find("ticks: 64"), std::string::npos) << printed;
}

TEST_F(RenderCommandTest, PatternOptionAndTimeLimit) {
    // Pattern 1 loops on itself forever: only the limit ends it. Pattern 0 is never played.
    ModuleBuilder b;
    b.Orders({0, 1});  // a MOD file keeps the patterns its order table names
    b.Sample(1, "flat", {50, 50, 50, 50}, 63, 0, 4);
    b.Cell(0, 0, "C-3", 1, 0xF, 1).Cell(0, 1, "---", 0, 0xD, 0);
    b.Pattern(1).Cell(0, 1, "C-3", 1).Cell(0, 2, "---", 0, 0xB, 0);
    ASSERT_TRUE(SaveModuleFile(Path("loop.mod"), b.Get()));
    ASSERT_EQ(Run(Path("loop.mod") + " --pattern 1 --seconds 0.5 --device sb -o " + Path("cut.wav")), 0);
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

TEST_F(RenderCommandTest, ErrorsWriteNothing) {
    EXPECT_EQ(Run(Path("missing.mod")), 1);
    EXPECT_FALSE(fs::exists(Path("missing.wav")));
    ModuleBuilder b;
    ASSERT_TRUE(SaveModuleFile(Path("one.mod"), b.Get()));
    EXPECT_EQ(Run(Path("one.mod") + " --pattern 1"), 2);  // one pattern only
    EXPECT_EQ(Run(Path("one.mod") + " --device gus"), 2);
    EXPECT_EQ(Run(""), 2);
    EXPECT_FALSE(fs::exists(Path("one.wav")));
}

}  // namespace
