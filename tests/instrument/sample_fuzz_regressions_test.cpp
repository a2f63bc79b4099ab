// Replays the hand-made seeds of the sample readers' fuzz targets and every input that once
// made a reader misbehave.
#include <gtest/gtest.h>

#include <filesystem>

#include "instrument/sample_formats.h"
#include "instrument/sound_files.h"
#include "module/file_cursor.h"

namespace {

const std::filesystem::path Corpus = ORVANE_SOURCE_DIR "/tests/data/fuzz-regressions";

std::vector<std::filesystem::path> Inputs(const char* folder) {
    std::vector<std::filesystem::path> inputs;
    for (const auto& entry : std::filesystem::directory_iterator(Corpus / folder))
        if (entry.is_regular_file()) inputs.push_back(entry.path());
    return inputs;
}

bool IsSeed(const std::filesystem::path& input) {
    return input.filename().string().rfind("seed-", 0) == 0;
}

TEST(SampleFuzzRegressions, SmpAndVocInputsGiveTheStatedLength) {
    for (const char* folder : {"smp", "voc"}) {
        const std::vector<std::filesystem::path> inputs = Inputs(folder);
        EXPECT_FALSE(inputs.empty()) << folder;
        for (const auto& input : inputs) {
            FileCursor file;
            ASSERT_TRUE(OpenForReading(file, input.string())) << input;
            LoadedSample sample;
            sample.record = SampleDefaults("REPLAY");
            if (std::string(folder) == "smp")
                ReadSmpSample(file, sample);
            else
                ReadVocSample(file, sample);
            CloseFile(file);
            EXPECT_EQ(sample.bytes.size(), sample.record.length) << input;
        }
    }
}

TEST(SampleFuzzRegressions, SoundFileInputsReadOrFailCleanly) {
    const std::vector<std::filesystem::path> inputs = Inputs("wav");
    EXPECT_FALSE(inputs.empty());
    for (const auto& input : inputs) {
        FileCursor file;
        ASSERT_TRUE(OpenForReading(file, input.string())) << input;
        std::vector<int8_t> samples;
        const bool read = ReadSoundFile(file, samples);
        CloseFile(file);
        // The seeds are sound files of 64 frames (the six-channel one of ten) at 8,363 to
        // 48,000 Hz, which the conversion to about 8,286 Hz leaves at one sample or more.
        if (IsSeed(input)) {
            EXPECT_TRUE(read) << input;
            EXPECT_GE(samples.size(), 1u) << input;
        }
        EXPECT_LE(samples.size(), MaxSoundFileSamples) << input;
    }
}

}  // namespace
