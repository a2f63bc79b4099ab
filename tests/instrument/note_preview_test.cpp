// Notes typed in the editor heard through the sample test's voice while the editor goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "instrument/instrument_fixture.h"
#include "platform/audio.h"
#include "playback/output.h"
#include "playback/sequencer.h"
#include "support/audio_thread.h"

namespace {

class NotePreviewTest : public InstrumentFixture {
protected:
    void SetUp() override {
        InstrumentFixture::SetUp();
        GiveSample(1, std::vector<int8_t>(4000, 60));
    }
    void TearDown() override {
        StopPlayback();
        InstrumentFixture::TearDown();
    }
    static RunEnd Run(const std::string& script) {
        headless::ScriptError error;
        EXPECT_TRUE(headless::LoadScript(script, error)) << error.message;
        return ContinueEditor();
    }
    static bool Previewing() { return Playing != 0 && PlayedModule != TheModule; }
    // Every voice plays the sample test's way: the pitch step, full volume.
    static void ExpectAllVoices(uint16_t step) {
        for (const Voice& v : Voices) {
            EXPECT_EQ(v.step, step);
            EXPECT_EQ(v.volume, 63);
        }
    }
};

TEST_F(NotePreviewTest, OffAtStartAndSwitchedByAltP) {
    Run("key c\n");
    EXPECT_EQ(TheModule->patterns[0][0][0].note, 0x20);
    EXPECT_EQ(Playing, 0);

    const auto before = std::make_unique<Module>(*TheModule);
    Run("key alt-p\nkey d\n");
    EXPECT_TRUE(NotePreview);
    EXPECT_TRUE(Previewing());
    ExpectAllVoices(NoteStep(0x22));
    // Only the cell changed: the song itself is not played.
    before->patterns[0][0][0].note = 0x22;
    EXPECT_EQ(std::memcmp(before.get(), TheModule, sizeof(Module)), 0);

    Run("key alt-p\n");
    EXPECT_FALSE(NotePreview);
    EXPECT_EQ(Playing, 0);
    Run("key e\n");
    EXPECT_EQ(Playing, 0);
}

TEST_F(NotePreviewTest, NoteKeysSoundTheNoteTheCellThenHolds) {
    struct Case {
        const char* keys;
        uint8_t note;  // what sounds; 0: nothing new
    };
    const Case cases[] = {
        {"key c", 0x20},
        {"key 3", 0x30},
        {"key #", 0x31},
        {"key -", 0x30},
        {"key #\nkey #", 0x31},  // the first makes C#3; the second changes nothing and
                                 // sounds nothing
        {"key 9", 0},
        {"key x", 0},
        {"key right\nkey 5", 0},
    };
    Run("key alt-p\n");
    for (const Case& c : cases) {
        SubColumn = 0;
        Voices[0].step = 1;
        Run(std::string(c.keys) + "\n");
        EXPECT_EQ(Voices[0].step, c.note ? NoteStep(c.note) : 1) << c.keys;
    }
}

TEST_F(NotePreviewTest, SoundsWhileTypingGoesOnAndStopsForOtherCommands) {
    headless::ClearCapturedAudio();
    Run("key alt-p\nkey alt-1\nkey c\nkey 2\nkey down\nkey up\nwait 10\n");
    EXPECT_TRUE(Previewing());
    EXPECT_EQ(CurrentRow, 1);
    const auto& audio = headless::CapturedAudio();
    EXPECT_TRUE(std::any_of(audio.begin(), audio.end(), [](uint8_t b) { return b > 140; }));

    // Help, a play command: the preview is stopped first, and F4 plays the song itself.
    Run("key f1\nkey esc\n");
    EXPECT_EQ(Playing, 0);
    Run("key c\nkey f4\nwait 5\nkey esc\n");
    EXPECT_EQ(PlayedModule, TheModule);
    EXPECT_EQ(Playing, 0);
}

TEST_F(NotePreviewTest, EndsWithTheRowsOfItsEmptySong) {
    // 64 rows of 6 ticks at about 49.3 ticks a second: some 7.8 s, 545 pictures.
    Run("key alt-p\nkey c\nwait 500\n");
    EXPECT_TRUE(Previewing());
    // A new note gives the rows again.
    Run("key c\nwait 500\n");
    EXPECT_TRUE(Previewing());
    Run("wait 100\n");
    EXPECT_EQ(Playing, 0);
}

// The stream pulled on a thread of its own, as a device does, while notes are typed.
TEST_F(NotePreviewTest, AudioOnItsOwnThread) {
    {
        const AudioThread audio;
        Run("key alt-p\nkey alt-1\ntype c2d2e3f2\nwait 5\nkey up\nkey g\nwait 5\nkey f1\nkey esc\n");
    }
    EXPECT_EQ(Playing, 0);
    EXPECT_EQ(TheModule->patterns[0][3][0].note, 0x27);
}

}  // namespace
