// The WAV files of the tools: the header as the RIFF layout has it, the samples byte for byte,
// the rate of the run, and the old file kept when a write fails.
#include "orvane_replay/wav_export.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "playback/wav_file.h"
#include "support/file_bytes.h"

namespace {

namespace fs = std::filesystem;

class WavExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("orvane-wav-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        platform::SetSafeWriteFaultAfterBytes(-1);
        fs::remove_all(dir_);
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    static std::vector<uint8_t> Read(const std::string& path) { return FileBytes(path); }

    fs::path dir_;
};

TEST_F(WavExportTest, HeaderAndSamplesOfAnEightBitMonoFile) {
    // The extreme bytes and the middle come out as they went in, at the run's rate rounded.
    struct Case {
        uint32_t numerator, denominator, rateHz;
    };
    const Case rates[] = {{1193182, 72, 16572}, {1000000, 59, 16949}, {44100, 1, 44100}};
    const std::vector<uint8_t> samples = {0, 1, 127, 128, 129, 254, 255};
    for (const Case& r : rates) {
        std::string why;
        ASSERT_TRUE(WriteSamplesWav(Path("run.wav"), samples, {{0, r.numerator, r.denominator}}, why)) << why;
        const std::vector<uint8_t> wav = Read(Path("run.wav"));
        ASSERT_EQ(wav.size(), 44u + 8u) << "seven samples and a pad byte";
        EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
        EXPECT_EQ(U32(wav, 4), 36u + 8u);
        EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
        EXPECT_EQ(U32(wav, 16), 16u);
        EXPECT_EQ(U16(wav, 20), 1) << "PCM";
        EXPECT_EQ(U16(wav, 22), 1) << "mono";
        EXPECT_EQ(U32(wav, 24), r.rateHz);
        EXPECT_EQ(U32(wav, 28), r.rateHz) << "one byte a sample";
        EXPECT_EQ(U16(wav, 32), 1);
        EXPECT_EQ(U16(wav, 34), 8);
        EXPECT_EQ(std::string(wav.begin() + 36, wav.begin() + 40), "data");
        EXPECT_EQ(U32(wav, 40), 7u);
        EXPECT_EQ(std::vector<uint8_t>(wav.begin() + 44, wav.begin() + 51), samples);
        EXPECT_EQ(wav[51], 0);
    }
}

TEST_F(WavExportTest, SegmentsAtOtherRatesAreHeldToTheLongestOnesRate) {
    // Four samples at 100 Hz, then two at 50 Hz (as long as four at 100 Hz): each held twice.
    uint32_t rateHz = 0;
    const std::vector<uint8_t> out =
        ResampleToOneRate({10, 20, 30, 40, 200, 255}, {{0, 100, 1}, {4, 50, 1}}, rateHz);
    EXPECT_EQ(rateHz, 100u);
    EXPECT_EQ(out, (std::vector<uint8_t>{10, 20, 30, 40, 200, 200, 255, 255}));
}

TEST_F(WavExportTest, AFailedWriteKeepsTheOldFile) {
    { std::ofstream(Path("old.wav")) << "old sound"; }
    const std::vector<uint8_t> samples(1000, 99);
    for (int64_t faultAt : {0, 44, 500}) {
        platform::SetSafeWriteFaultAfterBytes(faultAt);
        std::string why;
        EXPECT_FALSE(WriteSamplesWav(Path("old.wav"), samples, {{0, 8000, 1}}, why)) << faultAt;
        EXPECT_EQ(why, "No space left on device");
        const std::vector<uint8_t> kept = Read(Path("old.wav"));
        EXPECT_EQ(std::string(kept.begin(), kept.end()), "old sound");
        EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
    }
}

}  // namespace
