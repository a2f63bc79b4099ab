#include "shell/background_play.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "instrument/sample_files.h"
#include "module/edit_path.h"
#include "module/mod_writer.h"
#include "pattern/pattern_view.h"
#include "platform/headless/headless.h"
#include "playback/mixer.h"
#include "playback/output.h"
#include "playback/sequencer.h"
#include "playback/standard/standard_output.h"
#include "shell/editor_harness.h"
#include "shell/played_notes.h"
#include "support/headless_test.h"
#include "support/module_builder.h"

namespace {

// A sample that keeps sounding: 64 bytes repeated from the start.
std::vector<int8_t> Loop(int8_t level) {
    std::vector<int8_t> bytes(64);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<int8_t>(i % 2 ? level : -level);
    return bytes;
}

// The Covox's rate (1,193,182 / 72 Hz), one tick every 336 samples: a row of speed 6 is 2,016
// samples, 121.65 ms, 8.515 pictures.
constexpr size_t TickSamples = 336;
constexpr size_t RowSamples = 6 * TickSamples;

class BackgroundPlayTest : public HeadlessTest {
protected:
    void TearDown() override {
        StopBackgroundPlay();
        UseStandardEngine = false;
        FollowSong = true;
        RecordNotes = false;
        RecordOctave = 2;
        HeadlessTest::TearDown();
    }
    // The editor started on m, saved and loaded as a MOD file, playing on the Covox.
    void Start(const Module& m) {
        ASSERT_TRUE(SaveModuleFile(Path("SONG.MOD"), m));
        Script("wait 1\n");
        RunEditor({"orvane", Path("SONG.MOD")});
        OutputDevice = DeviceCovox;
    }
    RunEnd Run(const std::string& script) {
        Script(script);
        return ContinueEditor();
    }
    static std::string Path(const std::string& name) { return (ScratchDir() / name).string(); }

    // Rows 0..7 of pattern 0 played round and round: notes on all four tracks at row 0 start
    // every pass alike, a break on row 7 ends it.
    static ModuleBuilder EightRows() {
        ModuleBuilder song;
        song.Sample(1, "LOOP", Loop(60), 48, 0, 64)
            .Sample(2, "OTHER", Loop(30), 64, 0, 64)
            .Pattern(0)
            .Cell(0, 0, "C-2", 1)
            .Cell(0, 1, "E-2", 1)
            .Cell(0, 2, "G-2", 1)
            .Cell(0, 3, "C-3", 1)
            .Cell(7, 3, "---", 0, 0xD, 0);
        return song;
    }

    // What the device gives for song m played round from its start, count samples.
    static std::vector<uint8_t> Render(Module& m, size_t count) {
        LoopPlay = true;
        StartRendering(m);
        std::vector<uint8_t> out(count);
        RenderOutput(out.data(), static_cast<int>(count));
        StopPlayback();
        LoopPlay = false;
        return out;
    }

    static std::vector<uint8_t> Captured(size_t from, size_t count) {
        const std::vector<uint8_t>& all = headless::CapturedAudio();
        return {all.begin() + static_cast<long>(from), all.begin() + static_cast<long>(from + count)};
    }
};

TEST_F(BackgroundPlayTest, AnEditIsHeardOnTheNextPassAsTheEditedSongPlays) {
    ModuleBuilder song = EightRows();
    Start(song.Get());
    Run("key ctrl-f7\nkey ctrl-f5\n");
    ASSERT_TRUE(BackgroundPlaying());
    const size_t start = headless::CapturedAudio().size();
    // Some 5.3 rows in, past row 4: G-3 typed into row 4 of track 1.
    Run("wait 45\n");
    Module before = *TheModule;
    CurrentRow = 4;
    CurrentTrack = 1;
    SubColumn = 0;
    Run("key g\nkey 3\nwait 200\n");
    EXPECT_EQ(TheModule->patterns[0][4][1].note, NoteByte("G-3"));
    const size_t played = headless::CapturedAudio().size() - start;
    ASSERT_GT(played, 3 * 8 * RowSamples);
    const std::vector<uint8_t> live = Captured(start, played);
    Run("key esc\n");
    EXPECT_FALSE(BackgroundPlaying());
    EXPECT_EQ(Playing, 0);

    Module after = *TheModule;
    SongOfOnePattern(before.orders, 0);
    SongOfOnePattern(after.orders, 0);
    const std::vector<uint8_t> unedited = Render(before, played);
    const std::vector<uint8_t> edited = Render(after, played);
    const size_t pass = 8 * RowSamples;
    // The first pass as the song was (the edit came after its row), every later one as the
    // edited song plays, sample for sample.
    EXPECT_TRUE(std::equal(live.begin(), live.begin() + pass, unedited.begin()));
    EXPECT_TRUE(std::equal(live.begin() + pass, live.end(), edited.begin() + pass));
    EXPECT_FALSE(std::equal(unedited.begin() + pass, unedited.end(), edited.begin() + pass));
}

// Both engines take a sample loaded while the song plays: from the next pass on (the design's at
// the next note, the standard one at once) the pattern sounds the new sample, here silence.
TEST_F(BackgroundPlayTest, ASampleLoadedWhilePlayingIsHeardOnTheNextPass) {
    for (const bool standard : {false, true}) {
        ModuleBuilder song = EightRows();
        Start(song.Get());
        UseStandardEngine = standard;  // after the start-up, which takes it from the command line
        InstrumentRecord silent{};
        silent.length = 64;
        silent.volume = 64;
        silent.repeatLength = 64;
        uint16_t block = 0;
        ASSERT_TRUE(AllocateBlock(block, ParagraphsFor(64)));
        silent.sampleSegment = block;
        const std::string file = Path("SILENT.SMP");
        ASSERT_TRUE(WriteSampleFile(silent, file));
        FreeBlock(block);
        const auto quiet = [](size_t from) {
            const std::vector<uint8_t>& all = headless::CapturedAudio();
            return std::all_of(all.begin() + static_cast<long>(from), all.end(),
                               [](uint8_t b) { return b == 128; });
        };
        Run("key ctrl-f5\nwait 20\n");
        size_t from = headless::CapturedAudio().size();
        Run("wait 20\n");
        EXPECT_FALSE(quiet(from)) << standard;
        CurrentInstrument = 1;
        // As the main loop runs a command.
        BeforeCommandWhilePlaying(0);
        BeginCommand();
        LoadSample(file);
        EndCommand();
        AfterCommandWhilePlaying();
        EXPECT_TRUE(BackgroundPlaying());
        EXPECT_EQ(UndoSteps(), 1u);
        Run("wait 75\n");  // past the next pass's start (68 pictures a pass)
        from = headless::CapturedAudio().size();
        Run("wait 70\n");
        EXPECT_TRUE(quiet(from)) << standard;
        // Undone, the old sample sounds again.
        Run("key ctrl-z\nwait 75\n");
        from = headless::CapturedAudio().size();
        Run("wait 30\n");
        EXPECT_FALSE(quiet(from)) << standard;
        StopBackgroundPlay();
    }
    UseStandardEngine = false;
}

class RecordTest : public BackgroundPlayTest, public ::testing::WithParamInterface<bool> {};

// The design's engine plays a row of speed 6 in 121.65 ms (8.515 pictures), the standard one
// in 120 ms (8.4 pictures, tempo 125): the keys below fall on the same rows in both.
TEST_P(RecordTest, NotesGoToTheNearerRowAsOneUndoStepEach) {
    ModuleBuilder song = EightRows();
    song.Cell(7, 3, "---");  // no break: the pattern's 64 rows
    Start(song.Get());
    UseStandardEngine = GetParam();
    CurrentInstrument = 2;
    Run("key ctrl-f6\nkey ctrl-f7\nkey ctrl-f5\n");
    ASSERT_TRUE(BackgroundPlaying());
    const size_t steps = UndoSteps();
    // The headless keyboard gives each key a picture after the command before it: a key
    // after "wait n" comes n + 1 pictures on.
    struct Case {
        int waitPictures;
        int track;
        const char* keys;
        int expectedRow;  // the key's time in rows (pictures / 8.515), rounded to the nearer
        const char* note;
    };
    const std::vector<Case> cases = {
        {19, 0, "key c\n", 2, "C-2"},         // at 20 pictures: 2.35 rows
        {4, 1, "key d\n", 3, "D-2"},          // 25: 2.94
        {13, 0, "key 3\nkey e\n", 5, "E-3"},  // 40: 4.70
        {16, 1, "key a\n", 7, "A-3"},         // 57: 6.69
        {18, 0, "key b\n", 9, "B-3"},         // 76: 8.93
        {6, 1, "key f\n", 10, "F-3"},         // 83: 9.75
    };
    for (const Case& c : cases) {
        CurrentTrack = static_cast<uint8_t>(c.track);
        Run("wait " + std::to_string(c.waitPictures) + "\n" + c.keys);
    }

    for (const Case& c : cases) {
        const PatternCell& cell = TheModule->patterns[0][c.expectedRow][c.track];
        EXPECT_EQ(cell.note, NoteByte(c.note)) << "row " << c.expectedRow;
        EXPECT_EQ(cell.instrument, 2) << "row " << c.expectedRow;
        EXPECT_EQ(PlayedModule->patterns[0][c.expectedRow][c.track], cell) << "row " << c.expectedRow;
    }
    EXPECT_EQ(UndoSteps(), steps + cases.size());
    // An undo takes back one note, in the song the player plays too.
    Run("key ctrl-z\n");
    EXPECT_EQ(TheModule->patterns[0][10][1].note, 0);
    EXPECT_EQ(PlayedModule->patterns[0][10][1].note, 0);
    EXPECT_EQ(PlayedModule->patterns[0][9][0].note, NoteByte("B-3"));
}

INSTANTIATE_TEST_SUITE_P(BothEngines, RecordTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Standard") : std::string("Design");
                         });

// Piano keys and MIDI notes record as the letters do: at the row playing, not at the cursor.
TEST_F(BackgroundPlayTest, PianoKeysAndMidiNotesRecordToTheRowPlaying) {
    ModuleBuilder song = EightRows();
    song.Cell(7, 3, "---");
    Start(song.Get());
    CurrentInstrument = 2;
    PianoKeys = true;
    FollowPianoKeys();
    Run("key ctrl-f6\nkey ctrl-f7\nkey ctrl-f5\n");
    ASSERT_TRUE(BackgroundPlaying());
    CurrentTrack = 0;
    Run("wait 19\nkey z\n");  // at 20 pictures: 2.35 rows
    CurrentTrack = 1;
    Run("wait 4\nmidi on 64 100\nmidi off 64\n");  // 25: 2.94
    EXPECT_EQ(TheModule->patterns[0][2][0].note, NoteByte("C-2"));
    EXPECT_EQ(TheModule->patterns[0][3][1].note, NoteByte("E-2"));
    EXPECT_EQ(TheModule->patterns[0][3][1].instrument, 2);
    PianoKeys = false;
    FollowPianoKeys();
}

TEST_F(BackgroundPlayTest, ANoteOnTheRowSoundingStartsItsVoiceAtOnce) {
    ModuleBuilder song = EightRows();
    song.Cell(7, 3, "---");
    Start(song.Get());
    CurrentInstrument = 2;
    CurrentTrack = 2;
    Run("key ctrl-f6\nkey ctrl-f5\nwait 20\nkey d\n");  // 2.35 rows: row 2
    EXPECT_EQ(TheModule->patterns[0][2][2].note, NoteByte("D-2"));
    // D-2's step: 9195 >> 5; instrument 2's volume, 64, at most 63 on a voice.
    EXPECT_EQ(Voices[2].step, 287);
    EXPECT_EQ(Voices[2].volume, 63);
    EXPECT_EQ(Voices[2].sampleSegment, Instrument(*TheModule, 2).sampleSegment);
    // With record off the letters type into the cursor's cell as always.
    Run("key ctrl-f6\nkey e\n");
    EXPECT_FALSE(RecordNotes);
}

TEST_F(BackgroundPlayTest, FollowMovesTheViewAndTheMarkMovesWithoutIt) {
    ModuleBuilder song = EightRows();
    song.Cell(7, 3, "---").Pattern(1).Cell(0, 0, "C-2", 1).Orders({0, 1});
    Start(song.Get());
    CurrentTrack = 2;
    SubColumn = 1;
    Run("key ctrl-f4\nwait 30\n");  // 3.5 rows
    EXPECT_EQ(CurrentRow, 3);
    EXPECT_EQ(PlayMarkRow, 3);
    EXPECT_EQ(CurrentTrack, 2);  // the cursor's column and track stay
    EXPECT_EQ(SubColumn, 1);
    // The playing row on the centre line in the mark's colour.
    EXPECT_EQ(ScreenText(28, 115, 3, 13), "---");
    Run("wait 520\n");  // 64.6 rows: pattern 1, row 0, order position 1
    EXPECT_EQ(CurrentPattern, 1);
    EXPECT_EQ(SequencePosition, 1);
    EXPECT_EQ(CurrentRow, 0);
    // Follow off: the cursor stays where it is, the mark goes on.
    Run("key ctrl-f7\nkey up\nwait 40\n");
    EXPECT_EQ(CurrentRow, 0);
    EXPECT_EQ(PlayMarkRow, 5);
    EXPECT_EQ(PlayMarkPattern, 1);
    Run("key esc\n");
    EXPECT_EQ(PlayMarkRow, -1);
    EXPECT_EQ(ScreenText(28, 115, 3, 14), "C-2");  // the centre line as ever
}

TEST_F(BackgroundPlayTest, MuteAndSoloSilenceTheirTracks) {
    // Only track 1 sounds.
    ModuleBuilder song;
    song.Sample(1, "LOOP", Loop(60), 64, 0, 64).Pattern(0).Cell(0, 1, "C-2", 1);
    Start(song.Get());
    const auto quiet = [](size_t from) {
        const std::vector<uint8_t>& all = headless::CapturedAudio();
        // A muted channel plays its samples shifted right by 6: the loop's +-60 as 0 and -1.
        return std::all_of(all.begin() + static_cast<long>(from), all.end(),
                           [](uint8_t b) { return b == 127 || b == 128; });
    };
    struct Case {
        const char* keys;  // with the cursor on track 0 unless said
        int track;
        bool silent;
        const char* title1;  // track 1's title (the second track) after the keys
    };
    const std::vector<Case> cases = {
        {"", 0, false, "TRACK 2"},
        {"key alt-m\n", 1, true, "MUTED 2"},   // track 1 muted
        {"key alt-m\n", 1, false, "TRACK 2"},  // and heard again
        {"key alt-s\n", 0, true, "MUTED 2"},   // track 0 alone
        {"key alt-s\n", 0, false, "TRACK 2"},  // every track again
        {"key alt-s\n", 1, false, "TRACK 2"},  // track 1 alone
    };
    Run("key ctrl-f5\nwait 5\n");
    for (const Case& c : cases) {
        CurrentTrack = static_cast<uint8_t>(c.track);
        Run(std::string(c.keys) + "wait 2\n");
        const size_t from = headless::CapturedAudio().size();
        Run("wait 20\n");
        EXPECT_EQ(quiet(from), c.silent) << c.keys << " on track " << c.track;
        // "TRACK 2" centred in its button from x = 20 + 72 + 33 - 14.
        EXPECT_EQ(ScreenText(111, 82, 7), c.title1) << c.keys;
    }
    EXPECT_EQ(MutedTracks, 0b1101);
    // The mutes hold on the play screen too.
    Run("key esc\nkey f5\nwait 20\n");
    EXPECT_EQ(Channels[0].volumeMask, 0);
    EXPECT_EQ(Channels[1].volumeMask, 63);
    // A note heard on its own (the preview) plays on every channel.
    CurrentTrack = 0;
    SubColumn = 0;
    Run("key esc\nkey alt-p\nkey c\n");
    ASSERT_NE(Playing, 0);
    for (int t = 0; t < VoiceCount; ++t) EXPECT_EQ(Channels[t].volumeMask, 63) << t;
}

TEST_F(BackgroundPlayTest, LoadsNewAndDeleteWhilePlaying) {
    ModuleBuilder song = EightRows();
    Start(song.Get());
    Run("key ctrl-f4\nwait 10\n");
    // NEW and DEL under play: the player follows the song's patterns and never reads past them.
    for (int i = 0; i < 3; ++i) Run("click 202 166\nkey o\nwait 3\n");
    EXPECT_EQ(TheModule->patternCount, 4);
    for (int i = 0; i < 4; ++i) Run("click 230 166\nkey o\nwait 3\n");
    EXPECT_EQ(TheModule->patternCount, 1);
    EXPECT_TRUE(BackgroundPlaying());
    EXPECT_EQ(PlayedModule->patternCount, TheModule->patternCount);
    // Undo and redo while it plays.
    Run("key ctrl-z\nwait 3\nkey ctrl-r\nwait 3\nkey ctrl-z\nwait 3\n");
    EXPECT_EQ(PlayedModule->patternCount, TheModule->patternCount);
    EXPECT_TRUE(BackgroundPlaying());
    // A song dropped on the window: the play stops first and says so.
    ASSERT_TRUE(SaveModuleFile(Path("OTHER.MOD"), song.Get()));
    Run("drop " + Path("OTHER.MOD") + "\nwait 2\n");
    EXPECT_FALSE(BackgroundPlaying());
    EXPECT_EQ(Playing, 0);
    EXPECT_EQ(ScreenText(81, 2, 40), AsShown("< THE LOAD STOPPED THE BACKGROUND PLAY >"));
    // The same key twice: on, then off.
    Run("key ctrl-f5\nwait 5\n");
    EXPECT_TRUE(BackgroundPlaying());
    EXPECT_EQ(ScreenText(81, 2, 40), AsShown("< PLAYING PATTERN - FOLLOW - ESC STOPS >"));
    Run("key ctrl-f5\n");
    EXPECT_FALSE(BackgroundPlaying());
    EXPECT_EQ(ScreenText(83, 2, 39), AsShown("< THE ORVANE v 2.41 BY ITS DEVELOPERS >"));
}

// Played, muted, unmuted and stopped again, with follow off: the screen is the design's again,
// pixel for pixel.
TEST_F(BackgroundPlayTest, TheScreenComesBackWholeAfterThePlay) {
    ModuleBuilder song = EightRows();
    Start(song.Get());
    Run("key down\nkey down\nkey ctrl-f7\nwait 100\n");  // the note about follow has gone
    const auto screen = [] { return std::vector<uint8_t>(FrameBuffer(), FrameBuffer() + FrameWidth * 200); };
    const std::vector<uint8_t> before = screen();
    Run("key ctrl-f5\nwait 20\nkey alt-m\nwait 10\nkey ctrl-f6\nwait 10\nkey alt-m\nwait 10\nkey "
        "ctrl-f6\nkey esc\n"
        "wait 1\n");
    EXPECT_FALSE(BackgroundPlaying());
    EXPECT_EQ(CurrentRow, 2);
    EXPECT_TRUE(screen() == before);
}

}  // namespace
