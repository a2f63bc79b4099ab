// Samples from and to the sound files of other programs.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <type_traits>

#include "instrument/instrument_fixture.h"
#include "instrument/sample_files.h"
#include "module/mod_writer.h"
#include "playback/output.h"

namespace {

using SoundFilesTest = InstrumentFixture;

constexpr int FullScale = 1 << 24;  // of a 32-bit int, per unit of an 8-bit sample
// C-2 through the speaker and the Covox in whole samples a second: a file at this rate is
// taken byte for byte, without conversion.
constexpr int EngineRate = 8286;

// A sound file made by libsndfile itself from frames of channels values each: 32-bit ints for
// the integer formats (which keep them exactly), floats as they stand for the float one.
template <typename Value>
void MakeSoundFile(const std::string& path, int format, int channels, int rateHz,
                   const std::vector<Value>& frames) {
    SF_INFO info{};
    info.samplerate = rateHz;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    const sf_count_t count = static_cast<sf_count_t>(frames.size()) / channels;
    if constexpr (std::is_same_v<Value, float>)
        EXPECT_EQ(sf_writef_float(file, frames.data(), count), count);
    else
        EXPECT_EQ(sf_writef_int(file, frames.data(), count), count);
    sf_close(file);
}

TEST_F(SoundFilesTest, SavedWavIsEightBitMonoAtTheModuleRate) {
    GiveSample(1, {0, -128, 127, 1});
    const std::string file = Path("OUT.WAV");
    ASSERT_TRUE(WriteSampleFile(Instrument(*TheModule, 1), file));
    const Bytes wav = ReadBytes(file);
    ASSERT_EQ(wav.size(), 44u + 4u);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(wav[20], 1);                    // PCM
    EXPECT_EQ(wav[22], 1);                    // one channel
    EXPECT_EQ(wav[24] | wav[25] << 8, 8286);  // samples per second: C-2 through the speaker
    EXPECT_EQ(wav[34], 8);                    // bits per sample
    EXPECT_EQ(std::string(wav.begin() + 36, wav.begin() + 40), "data");
    EXPECT_EQ(Bytes(wav.begin() + 44, wav.end()), (Bytes{0x80, 0x00, 0xFF, 0x81}));  // unsigned
}

TEST_F(SoundFilesTest, EachFormatReadsBackTheBytesItWasSavedWith) {
    std::vector<int8_t> bytes(300);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<int8_t>(i * 7);
    GiveSample(1, bytes);
    for (const char* name : {"ROUND.WAV", "round.wav", "ROUND.AIF", "ROUND.aiff", "ROUND.FLAC"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(WriteSampleFile(Instrument(*TheModule, 1), Path(name)));
        CurrentInstrument = 2;
        LoadSample(Path(name));
        EXPECT_EQ(SampleOf(2), bytes);
        const InstrumentRecord& inst = Instrument(*TheModule, 2);
        EXPECT_EQ(inst.volume, 64);
        EXPECT_EQ(inst.repeatStart, 0);
        EXPECT_EQ(inst.repeatLength, 1);
        // The file's own name, not its path.
        EXPECT_EQ(NameOf(inst), (std::string(name) + std::string(22, '\0')).substr(0, 22));
        CurrentInstrument = 1;
    }
}

TEST_F(SoundFilesTest, ChannelsAreMixedAndEverySampleFormatBecomesSignedEightBits) {
    // Six 16-bit channels: 96 and five silent ones make 16.
    MakeSoundFile<int>(Path("SIX.WAV"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 6, EngineRate,
                       {96 * FullScale, 0, 0, 0, 0, 0, -96 * FullScale, 0, 0, 0, 0, 0});
    LoadSample(Path("SIX.WAV"));
    EXPECT_EQ(SampleOf(1), (std::vector<int8_t>{16, -16}));

    MakeSoundFile<int>(Path("STEREO.FLAC"), SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, EngineRate,
                       {64 * FullScale, 0, -64 * FullScale, -64 * FullScale, 3 * FullScale, 0});
    LoadSample(Path("STEREO.FLAC"));
    EXPECT_EQ(SampleOf(1), (std::vector<int8_t>{32, -64, 1}));

    // 32-bit floats: full scale, past it, a half and a quarter down, and what is no number.
    MakeSoundFile<float>(Path("FLOAT.WAV"), SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, EngineRate,
                         {1.0f, -1.0f, 1.5f, -3.0f, 0.5f, -0.25f, NAN, INFINITY});
    LoadSample(Path("FLOAT.WAV"));
    EXPECT_EQ(SampleOf(1), (std::vector<int8_t>{127, -128, 127, -128, 64, -32, 0, 0}));
}

TEST_F(SoundFilesTest, ALongFileIsCutAtTheLongestSampleAndTheBoxSaysSo) {
    // Ten minutes of a ramp that shows where the cut falls: frame i is (i mod 200) / 2.
    std::vector<int> frames(static_cast<size_t>(EngineRate) * 600);
    for (size_t i = 0; i < frames.size(); ++i) frames[i] = static_cast<int>(i % 200) * (FullScale / 2);
    MakeSoundFile<int>(Path("LONG.WAV"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, EngineRate, frames);
    // A notice: the load worked.
    EXPECT_EQ(NoticeShown([&] { LoadSample(Path("LONG.WAV")); }, 25), AsShown("Sample cut to 65534 bytes"));
    ASSERT_EQ(Instrument(*TheModule, 1).length, 65534);
    const std::vector<int8_t> sample = SampleOf(1);
    EXPECT_EQ(sample[0], 0);
    EXPECT_EQ(sample[199], 99);
    EXPECT_EQ(sample[65533], 66);  // 65,533 is 133 past a multiple of 200

    // One sample byte short of the longest sample is taken whole, without a box.
    MakeSoundFile<int>(Path("FITS.WAV"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, EngineRate,
                       std::vector<int>(65534, 0));
    EXPECT_EQ(NoticeShown([&] { LoadSample(Path("FITS.WAV")); }, 25), "");
    EXPECT_EQ(Instrument(*TheModule, 1).length, 65534);
}

TEST_F(SoundFilesTest, ALoadedWavSoundsInTheSong) {
    // Half of full scale, 64 of 128, for a second.
    MakeSoundFile<int>(Path("HALF.WAV"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, EngineRate,
                       std::vector<int>(EngineRate, 64 * FullScale));
    LoadSample(Path("HALF.WAV"));
    TheModule->patterns[0][0][0] = {0x20, 0, 0, 1};  // C-2, instrument 1, on track 0
    OutputDevice = DeviceCovox;
    headless::ClearCapturedAudio();
    StartPlayback(*TheModule);
    headless::AdvanceTime(35 * headless::UnitsPerPicture);
    StopPlayback();
    // Volume 64 plays at full gain: (64 + 512) >> 2 with the three other voices silent.
    const std::vector<uint8_t>& sound = headless::CapturedAudio();
    ASSERT_GT(sound.size(), 8000u);
    EXPECT_EQ(std::count(sound.begin(), sound.end(), 144), static_cast<std::ptrdiff_t>(sound.size()));
}

// The stream's upward crossings of its middle, interpolated between output samples, per second.
double MeasuredHz(const std::vector<uint8_t>& stream, size_t from, size_t to, double rateHz) {
    constexpr double Middle = 127.5;
    double first = -1, last = -1;
    int crossings = 0;
    for (size_t i = from + 1; i < to; ++i) {
        const double before = stream[i - 1], now = stream[i];
        if (before >= Middle || now < Middle) continue;
        const double at = static_cast<double>(i - 1) + (Middle - before) / (now - before);
        if (first < 0) first = at;
        last = at;
        ++crossings;
    }
    return crossings > 1 ? (crossings - 1) * rateHz / (last - first) : 0;
}

TEST_F(SoundFilesTest, AFileAtAnotherRateKeepsItsPitchOnC2) {
    // Two seconds of a 441 Hz sine at 22,050 Hz: 50 file frames a period.
    constexpr int FileRate = 22050;
    std::vector<int> frames(2 * FileRate);
    for (size_t i = 0; i < frames.size(); ++i)
        frames[i] = static_cast<int>(std::lround(
            0.9 * 127 * FullScale * std::sin(2 * M_PI * 441 * static_cast<double>(i) / FileRate)));
    MakeSoundFile<int>(Path("SINE.WAV"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, FileRate, frames);
    LoadSample(Path("SINE.WAV"));
    // Two seconds at the engine's 8,285.99 Hz, give or take the converter's last few samples.
    EXPECT_NEAR(Instrument(*TheModule, 1).length, 16572, 4);

    const std::string tool = std::string(ORVANE_BINARY_DIR) + "/tools/orvane-mod";
    if (!std::filesystem::exists(tool)) GTEST_SKIP() << "orvane-mod is not built";
    TheModule->patterns[0][0][0] = {0x20, 0, 0, 1};  // C-2, instrument 1
    ASSERT_TRUE(SaveModuleFile(Path("SINE.MOD"), *TheModule));
    const std::string command = tool + " render " + Path("SINE.MOD") + " --device covox --seconds 1.5 -o " +
                                Path("SINE-OUT.WAV") + " > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const Bytes wav = ReadBytes(Path("SINE-OUT.WAV"));
    ASSERT_GT(wav.size(), 44u + 20000u);
    const std::vector<uint8_t> stream(wav.begin() + 44, wav.end());
    // Away from both ends of the sample; the Covox plays 1,193,182 / 72 samples a second.
    const double hz = MeasuredHz(stream, 1000, 20000, 1193182.0 / 72);
    const double cents = 1200 * std::log2(hz / 441);
    EXPECT_LT(std::abs(cents), 3) << hz << " Hz";
}

}  // namespace
