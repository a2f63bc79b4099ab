// Playing the editor like an instrument: piano keys and MIDI notes into the pattern, and the
// jam that sounds them while their keys are held.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "instrument/instrument_fixture.h"
#include "instrument/sample_test.h"
#include "module/edit_path.h"
#include "playback/output.h"
#include "playback/sequencer.h"
#include "playback/standard/standard_output.h"
#include "shell/played_notes.h"

namespace {

class JamTest : public InstrumentFixture {
protected:
    void SetUp() override {
        InstrumentFixture::SetUp();
        // A square wave that repeats whole: it sounds for as long as it is let.
        std::vector<int8_t> wave(256);
        for (size_t i = 0; i < wave.size(); ++i) wave[i] = (i / 8) % 2 ? 90 : -90;
        GiveSample(1, wave);
        Instrument(*TheModule, 1).repeatStart = 0;
        Instrument(*TheModule, 1).repeatLength = 256;
        EditStep = 1;
    }
    void TearDown() override {
        StopPlayback();
        UseStandardEngine = false;
        InstrumentFixture::TearDown();
    }
    static void Run(const std::string& script) {
        headless::ScriptError error;
        ASSERT_TRUE(headless::LoadScript(script, error)) << error.message;
        ContinueEditor();
    }
    static void PianoOn() {
        PianoKeys = true;
        FollowPianoKeys();
    }
    static uint8_t NoteAt(int row, int track = 0) { return TheModule->patterns[0][row][track].note; }

    // The distinct bytes of the last n samples of sound: one alone is silence.
    static std::set<uint8_t> LastSound(size_t n) {
        const std::vector<uint8_t>& audio = headless::CapturedAudio();
        const size_t from = audio.size() > n ? audio.size() - n : 0;
        return std::set<uint8_t>(audio.begin() + static_cast<std::ptrdiff_t>(from), audio.end());
    }
    // The pitch steps of the voices that sound, in voice order (idle voices have step 0).
    static std::vector<uint16_t> SoundingSteps() {
        std::vector<uint16_t> steps;
        for (const Voice& v : Voices)
            if (v.sampleSegment != 0 && v.step != 0) steps.push_back(v.step);
        return steps;
    }
};

TEST_F(JamTest, PianoKeysEnterTheirNotesByPositionAtTheEditStep) {
    struct Case {
        const char* keys;
        uint8_t note;
    };
    // clang-format off
    const Case cases[] = {
        {"z", 0x20}, {"s", 0x21}, {"m", 0x2B}, {",", 0x30}, {"/", 0x34},
        {"q", 0x30}, {"2", 0x31}, {"u", 0x3B}, {"i", 0x40}, {"]", 0x47},
        // The octave keys move the whole piano.
        {"alt-u\nkey z", 0x30}, {"alt-u\nkey ]", 0x57}, {"alt-j\nkey z", 0x10},
        {"alt-j\nkey alt-j\nkey z", 0x10},  // not below octave 1
    };
    // clang-format on
    PianoOn();
    CurrentInstrument = 7;
    for (const Case& c : cases) {
        BaseOctave = 2;
        CurrentRow = 10;
        SubColumn = 0;
        Run(std::string("key ") + c.keys + "\n");
        EXPECT_EQ(NoteAt(10), c.note) << c.keys;
        EXPECT_EQ(TheModule->patterns[0][10][0].instrument, 7) << c.keys;
        EXPECT_EQ(CurrentRow, 11) << c.keys;
    }
    // Keys that are no piano key keep their meaning: Space clears, the arrows move.
    CurrentRow = 10;
    Run("key space\nkey down\n");
    EXPECT_EQ(NoteAt(10), 0);
    EXPECT_EQ(CurrentRow, 11);
}

TEST_F(JamTest, EachNotePlayedInIsOneStepToUndo) {
    PianoOn();
    BeginEditPath();
    Run("key z\nkey x\nkey c\n");
    EXPECT_EQ(NoteAt(0), 0x20);
    EXPECT_EQ(NoteAt(2), 0x24);
    EXPECT_EQ(UndoSteps(), 3u);
    Run("key ctrl-z\n");
    EXPECT_EQ(NoteAt(2), 0);
    EXPECT_EQ(NoteAt(1), 0x22);
}

TEST_F(JamTest, WithThePianoOffTheDesignKeysStay) {
    // Z is no note letter and 2 an octave: the design's entry.
    Run("key c\nkey z\nkey 2\n");
    EXPECT_EQ(NoteAt(0), 0x20);
    EXPECT_FALSE(PianoKeys);
    EXPECT_EQ(Playing, 0);
    // Alt-K turns the piano on, and off again.
    Run("key alt-k\n");
    EXPECT_TRUE(PianoKeys);
    Run("key alt-k\n");
    EXPECT_FALSE(PianoKeys);
}

TEST_F(JamTest, AHeldLoopedNoteSoundsUntilItsKeyComesUpAndTwoKeysSoundOnTwoVoices) {
    for (const bool standard : {false, true}) {
        SCOPED_TRACE(standard ? "standard engine" : "design engine");
        UseStandardEngine = standard;
        PianoOn();
        CurrentRow = 0;
        CurrentTrack = 2;
        Run("keydown z\nwait 10\n");
        EXPECT_EQ(SoundingSteps().size(), 1u);
        EXPECT_NE(Voices[2].step, 0);  // the cursor's track first
        // The standard engine shows its own pitch, from the period it plays.
        if (!standard) {
            EXPECT_EQ(Voices[2].step, NoteStep(0x20));
        }
        EXPECT_GT(LastSound(2000).size(), 1u);
        Run("keydown c\nwait 10\n");
        EXPECT_EQ(SoundingSteps().size(), 2u);
        Run("keyup z\nwait 10\n");
        EXPECT_EQ(SoundingSteps().size(), 1u);
        EXPECT_EQ(Voices[2].step, 0);
        EXPECT_GT(LastSound(2000).size(), 1u);
        Run("keyup c\nwait 10\n");
        EXPECT_TRUE(SoundingSteps().empty());
        EXPECT_EQ(LastSound(2000).size(), 1u);  // silence
        EXPECT_EQ(NoteAt(0, 2), 0x20);
        EXPECT_EQ(NoteAt(1, 2), 0x24);
        // Any other command ends the jam.
        Run("key f1\nkey esc\n");
        EXPECT_EQ(Playing, 0);
        StopPlayback();
    }
}

TEST_F(JamTest, AOneShotPlaysOutAfterItsKeyComesUp) {
    Instrument(*TheModule, 1).repeatLength = 0;
    PianoOn();
    Run("keydown z\nkeyup z\n");
    EXPECT_NE(Voices[0].sampleSegment, 0);  // left to end by itself
}

TEST_F(JamTest, MidiNotesEnterAndSoundWhetherThePianoIsOnOrOff) {
    Run("midi on 60 100\nmidi on 64 127\nwait 5\n");
    EXPECT_EQ(NoteAt(0), 0x20);  // middle C is C-2
    EXPECT_EQ(NoteAt(1), 0x24);
    EXPECT_EQ(TheModule->patterns[0][0][0].effectCommand, 0);  // velocity is no volume by default
    EXPECT_EQ(SoundingSteps().size(), 2u);
    Run("midi off 60\nmidi on 64 0\nwait 5\n");
    EXPECT_TRUE(SoundingSteps().empty());

    // Notes the editor does not write are passed over; velocity as a volume command.
    VelocityAsVolume = true;
    CurrentRow = 5;
    Run("midi on 47 100\nmidi on 48 100\nmidi on 127 1\nmidi off 48\nmidi off 127\n");
    EXPECT_EQ(NoteAt(5), 0x10);
    EXPECT_EQ(TheModule->patterns[0][5][0].effectCommand, EffectSetVolume);
    EXPECT_EQ(TheModule->patterns[0][5][0].effectParam, 51);  // 100 of 127, rounded up, of 64
    EXPECT_EQ(NoteAt(6), 0x77);                               // G-7
    EXPECT_EQ(TheModule->patterns[0][6][0].effectParam, 1);
    EXPECT_EQ(CurrentRow, 7);
}

TEST_F(JamTest, TheSampleTestJamsOverTwoOctavesWithThePianoOn) {
    PianoOn();
    Script("keydown z\nkeydown i\nkeydown q\nwait 3\nkeyup q\nwait 3\n");
    try {
        TestSample();
    } catch (const headless::ScriptEnded&) {
    }
    // I is the third octave's C: past the two the test plays.
    EXPECT_EQ(SoundingSteps(), std::vector<uint16_t>{NoteStep(0x20)});
    StopPlayback();
}

}  // namespace
