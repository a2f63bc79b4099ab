#include "instrument/sample_test.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "gui/widgets.h"
#include "instrument/instrument_fixture.h"
#include "platform/screenshot.h"
#include "playback/output.h"
#include "playback/sequencer.h"
#include "playback/standard/standard_output.h"

namespace {

class SampleTestTest : public InstrumentFixture {
protected:
    // Runs the window on script until the script runs out; false when it closed by itself first.
    bool EndsWithScript(const std::string& script) {
        Script(script);
        try {
            TestSample();
        } catch (const headless::ScriptEnded&) {
            return true;
        }
        return false;
    }

    // The captured sound from its first sample above silence.
    std::vector<uint8_t> SoundFromOnset() {
        const std::vector<uint8_t>& audio = headless::CapturedAudio();
        auto onset = std::find_if(audio.begin(), audio.end(), [](uint8_t s) { return s > 128; });
        return std::vector<uint8_t>(onset, audio.end());
    }

    // How often the sound falls back: each time, a key has started the sample again.
    static int Restarts(const std::vector<uint8_t>& sound) {
        int restarts = 0;
        for (size_t i = 1; i < sound.size(); ++i) restarts += sound[i] < sound[i - 1];
        return restarts;
    }
};

TEST_F(SampleTestTest, TopRowKeysPlayTwelvePitchesOnAllFourVoices) {
    std::vector<int8_t> bytes(4000, 20);
    GiveSample(1, bytes);
    Instrument(*TheModule, 1).volume = 10;
    Instrument(*TheModule, 1).repeatLength = 4000;  // sounds as long as the test lasts
    const std::vector<std::pair<std::string, uint16_t>> keys = {
        {"1", 128}, {"2", 152}, {"3", 180}, {"4", 215}, {"5", 256}, {"6", 304},
        {"7", 361}, {"8", 430}, {"9", 512}, {"0", 608}, {"-", 723}, {"=", 860},
    };
    for (const auto& [key, step] : keys) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(EndsWithScript("key " + key + "\n"));
        for (const Voice& v : Voices) {
            EXPECT_EQ(v.step, step);
            EXPECT_EQ(v.volume, 63);  // full volume, not the instrument's
            EXPECT_EQ(v.sampleSegment, Instrument(*TheModule, 1).sampleSegment);
            EXPECT_EQ(v.repeatLength, 4000);
        }
        EXPECT_EQ(Playing, 0);
        EXPECT_EQ(OpenWindowCount(), 0);
    }
}

TEST_F(SampleTestTest, ANoteSoundsForAsLongAsTheWindowIsOpen) {
    // A repeating square wave: the sound moves while the note sounds, and is flat once it stops.
    std::vector<int8_t> bytes(64);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = (i / 8) % 2 == 0 ? 40 : -40;
    GiveSample(1, bytes);
    Instrument(*TheModule, 1).repeatLength = 64;
    for (const bool standardEngine : {false, true}) {
        SCOPED_TRACE(standardEngine ? "standard engine" : "design's engine");
        UseStandardEngine = standardEngine;
        headless::ClearCapturedAudio();
        // Twenty seconds after the key, far past the one pattern of the test song (64 rows at
        // speed 6 last about 7.7 s).
        ASSERT_TRUE(EndsWithScript("key 5\nwait 1400\n"));
        const std::vector<uint8_t>& audio = headless::CapturedAudio();
        ASSERT_GT(audio.size(), 2000u);
        const auto last = audio.end() - 2000;
        EXPECT_NE(*std::min_element(last, audio.end()), *std::max_element(last, audio.end()));
    }
    UseStandardEngine = false;
}

TEST_F(SampleTestTest, TheWindowShowsTwelveWhiteKeysAndClosesOnEscOrEnter) {
    const std::string shot = Path("test.png");
    // A click on "EXIT" does nothing; Esc closes the window, and so does Enter.
    EXPECT_FALSE(EndsWithScript("shot " + shot + "\nclick 150 112\nwait 5\nkey esc\n"));
    EXPECT_TRUE(headless::ScriptExhausted());
    EXPECT_FALSE(EndsWithScript("key enter\n"));
    EXPECT_EQ(OpenWindowCount(), 0);

    ASSERT_TRUE(platform::ReadIndexedPng(shot, FrameBuffer(), nullptr));
    EXPECT_EQ(Pixel(64, 72), 15);  // the first key, 15 x 32
    EXPECT_EQ(Pixel(78, 103), 15);
    EXPECT_EQ(Pixel(79, 80), 7);  // between two keys
    EXPECT_EQ(Pixel(240, 103), 15);
    EXPECT_EQ(ScreenText(70, 76, 1, 0), "1");
    EXPECT_EQ(ScreenText(70 + 16 * 10, 76, 1, 0), ")");
    EXPECT_EQ(ScreenText(70 + 16 * 11, 76, 1, 0), "=");
    EXPECT_EQ(ScreenText(153, 110, 4, 15), "EXIT");  // sunken, white on black
}

TEST_F(SampleTestTest, AKeySoundsOncePerPress) {
    // A rising ramp at full volume on four voices: the Covox carries 128 + the sample byte, so
    // the sound falls back only where a key starts the sample again.
    std::vector<int8_t> ramp(4096);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<int8_t>(i / 32);
    GiveSample(1, ramp);
    OutputDevice = DeviceCovox;
    struct Case {
        const char* script;
        int restarts;
    };
    const std::vector<Case> cases = {
        {"key 1\nwait 20\n", 0},                  // held for three pictures: sounds once
        {"key 1\nwait 20\nkey 1\nwait 20\n", 1},  // pressed twice: twice
        {"key 1\nwait 20\nkey 5\nwait 20\n", 1},  // then an octave up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        headless::ClearCapturedAudio();
        EndsWithScript(c.script);
        const std::vector<uint8_t> sound = SoundFromOnset();
        ASSERT_GT(sound.size(), 2000u);
        EXPECT_EQ(Restarts(sound), c.restarts);
    }
    EXPECT_EQ(Voices[0].step, 256);
}

}  // namespace
