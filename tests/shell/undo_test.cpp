#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "module/edit_path.h"
#include "module/mod_writer.h"
#include "platform/memory.h"
#include "shell/editor_harness.h"
#include "support/headless_test.h"
#include "support/module_builder.h"

namespace fs = std::filesystem;

namespace {

std::string FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The song as the user hears and sees it: the module with its sample bytes, block handles
// left out.
std::string Song() {
    Module m;
    std::memcpy(&m, TheModule, sizeof m);
    std::string song;
    for (InstrumentRecord& inst : m.instruments) {
        const int8_t* bytes = SampleBytes(inst.sampleSegment);
        if (bytes != nullptr) song.append(reinterpret_cast<const char*>(bytes), inst.length);
        inst.sampleSegment = 0;
    }
    return std::string(reinterpret_cast<const char*>(&m), sizeof m) + song;
}

std::vector<int8_t> SampleOf(int number) {
    const InstrumentRecord& inst = Instrument(*TheModule, number);
    const int8_t* bytes = SampleBytes(inst.sampleSegment);
    if (bytes == nullptr) return {};
    return {bytes, bytes + inst.length};
}

// An SMP file of length bytes of value.
void WriteSmp(const fs::path& path, const std::string& title, uint16_t length, int8_t value) {
    std::string b(30 + length, static_cast<char>(value));
    std::fill(b.begin(), b.begin() + 30, '\0');
    std::copy(title.begin(), title.end(), b.begin());
    b[22] = static_cast<char>(length & 0xFF);
    b[23] = static_cast<char>(length >> 8);
    b[24] = 64;
    b[28] = 1;
    std::ofstream(path, std::ios::binary) << b;
}

std::string Repeat(const std::string& line, int times) {
    std::string script;
    for (int i = 0; i < times; ++i) script += line + "\n";
    return script;
}

// Every kind of change to the song, one after the other, ending with a module load.
const std::string EveryKindOfEdit =
    // Note, octave, instrument, effect and its parameter on row 3 of track 0.
    "key down\nkey down\nkey down\nkey e\nkey 3\nkey right\nkey 1\nkey 2\nkey right\nkey s\nkey 6\n"
    // "+" on the effect, then "#", "-" and space on the note and the instrument.
    "key +\nkey left\nkey left\nkey c\nkey #\nkey -\nkey down\nkey space\nkey up\n"
    // A block of rows 3 to 5 copied to row 20, a line deleted at row 0.
    "key ctrl-k\nkey b\nkey down\nkey down\nkey ctrl-k\nkey k\n" +
    Repeat("key down", 15) + "key ctrl-k\nkey c\nkey home\nkey ctrl-y\n" +
    // The order table, NEW and DEL.
    "click 194 179\nclick 200 166\nkey o\nclick 230 166\nkey o\n"
    // The module name, the instrument's name, its volume and its repeat region.
    "click 100 179\ntype x\nkey enter\nclick 50 24\ntype y\nkey enter\nclick 48 64\n"
    "move 150 40\npress\nmove 200 40\nrelease\nwait 1\n"
    // A sample from a file and one from the bank, into instruments 1 and 2.
    "key alt-f3\nkey enter\nclick 100 14\nkey alt-f4\nkey f3\n"
    // Another module.
    "key f3\nkey enter\n";

// A scratch folder, the current one, with SONG.MOD and OTHER.MOD saved by the program, an SMP
// file; the editor started on SONG.MOD.
class UndoTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        previous_ = fs::current_path();
        root_ = fs::temp_directory_path() / ("orvane-undo-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        fs::current_path(root_);
        std::vector<int8_t> sample(300);
        for (size_t i = 0; i < sample.size(); ++i) sample[i] = static_cast<int8_t>(i * 5);
        ASSERT_TRUE(SaveModuleFile("SONG.MOD", ModuleBuilder()
                                                   .Name("SONG")
                                                   .Cell(3, 0, "D-2", 1, 0xC, 30)
                                                   .Cell(4, 0, "F-2", 1)
                                                   .Cell(5, 1, "G-2")
                                                   .Sample(1, "BELL", sample, 40)
                                                   .Pattern(1)
                                                   .Cell(0, 0, "C-1")
                                                   .Orders({0, 1})
                                                   .Get()));
        ASSERT_TRUE(SaveModuleFile("OTHER.MOD", ModuleBuilder().Name("OTHER").Cell(0, 0, "A-3", 2).Get()));
        WriteSmp("HIT.SMP", "HIT", 50, 20);
        Start();
    }
    void TearDown() override {
        fs::current_path(previous_);
        fs::remove_all(root_);
        HeadlessTest::TearDown();
    }

    void Start() {
        Script("wait 1\n");
        RunEditor({"orvane", "SONG.MOD"});
    }
    RunEnd Run(const std::string& script) {
        Script(script);
        return ContinueEditor();
    }
    // The module file's own name, without its folder.
    static std::string FileName() { return fs::path(ModuleFileName).filename().string(); }
    // Undoes (or redoes) until there is nothing left to.
    void UndoAll() { Run(Repeat("key ctrl-z", static_cast<int>(UndoSteps()))); }
    void RedoAll() { Run(Repeat("key ctrl-r", static_cast<int>(RedoSteps()))); }

    fs::path previous_;
    fs::path root_;
};

TEST_F(UndoTest, EditsOfEveryKindUndoneLeaveTheFileAsItWasAndRedoneGiveTheEdits) {
    const std::string original = FileBytes("SONG.MOD");
    const std::string before = Song();
    Run(EveryKindOfEdit);
    ASSERT_EQ(FileName(), "OTHER.MOD");
    const std::string edited = Song();
    ASSERT_TRUE(SaveModuleFile("EDITED.MOD", *TheModule));

    UndoAll();
    EXPECT_EQ(Song(), before);
    EXPECT_EQ(FileName(), "SONG.MOD");
    EXPECT_TRUE(ModuleSaved);  // as SONG.MOD holds it
    ASSERT_TRUE(SaveModuleFile("UNDONE.MOD", *TheModule));
    EXPECT_EQ(FileBytes("UNDONE.MOD"), original);

    RedoAll();
    EXPECT_EQ(Song(), edited);
    EXPECT_EQ(FileName(), "OTHER.MOD");
    EXPECT_TRUE(ModuleSaved);  // as OTHER.MOD was loaded
    ASSERT_TRUE(SaveModuleFile("REDONE.MOD", *TheModule));
    EXPECT_EQ(FileBytes("REDONE.MOD"), FileBytes("EDITED.MOD"));

    // Undone back to the start once more: Alt-X quits without a question.
    UndoAll();
    const RunEnd end = Run("key alt-x\n");
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.code, 0);
}

TEST_F(UndoTest, EachEditIsOneStepAndUndoMovesTheViewToIt) {
    struct Case {
        const char* what;
        const char* edit;  // from row 0, track 0, pattern 0, instrument 1, position 0
        int pattern, row, track, instrument, position;
    };
    const std::vector<Case> cases = {
        {"a note in pattern 1", "click 124 168\nkey pgdn\nkey right\nkey right\nkey right\nkey c\n", 1, 4, 1,
         1, 0},
        {"an instrument's volume", "click 100 14\nclick 100 14\nclick 48 64\n", 0, 0, 0, 3, 0},
        {"an order entry", "click 213 179\nclick 213 179\nclick 194 179\n", 0, 0, 0, 1, 2},
        {"a line deleted", "key down\nkey down\nkey down\nkey ctrl-y\nkey home\n", 0, 3, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start();
        Run(c.edit);
        // Elsewhere: another pattern, row, track, instrument and order position.
        CurrentPattern = 0;
        CurrentRow = 40;
        CurrentTrack = 3;
        CurrentInstrument = 9;
        SequencePosition = 7;
        Run("key ctrl-z\n");
        EXPECT_EQ(CurrentPattern, c.pattern);
        EXPECT_EQ(CurrentRow, c.row);
        EXPECT_EQ(CurrentTrack, c.track);
        EXPECT_EQ(CurrentInstrument, c.instrument);
        EXPECT_EQ(SequencePosition, c.position);
        // The screen shows it: the current pattern's number and the instrument's.
        EXPECT_EQ(ScreenText(100, 164, 2), AsShown(c.pattern == 1 ? "01" : "00"));
        EXPECT_EQ(ScreenText(78, 12, 2), AsShown(c.instrument == 3 ? "03" : "01"));
    }
}

TEST_F(UndoTest, TheToolsOfTheMainLoopUndoToo) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"transpose the pattern", "key ctrl-q\n"},
        {"paste a track", "key alt-c\nclick 124 168\nkey alt-v\n"},
        {"paste a pattern", "key ctrl-c\nclick 124 168\nkey ctrl-v\n"},
        {"a note with an edit step", "key alt-1\nkey c\nkey 3\n"},
        {"reverse a sample range",
         "move 121 40\npress right\nmove 126 40\nrelease right\nwait 1\nkey ctrl-s\nkey r\n"},
    };
    for (const auto& [what, script] : cases) {
        SCOPED_TRACE(what);
        Start();
        const std::string before = Song();
        Run(script);
        const std::string after = Song();
        EXPECT_NE(after, before);
        UndoAll();
        EXPECT_EQ(Song(), before);
        EXPECT_TRUE(ModuleSaved);
        RedoAll();
        EXPECT_EQ(Song(), after);
    }
}

TEST_F(UndoTest, NothingToUndoOrRedoChangesNothing) {
    const std::vector<uint8_t> screen(FrameBuffer(), FrameBuffer() + FrameWidth * FrameHeight);
    const std::string song = Song();
    Run("key ctrl-z\nkey ctrl-r\nkey ctrl-z\n");
    EXPECT_EQ(std::vector<uint8_t>(FrameBuffer(), FrameBuffer() + FrameWidth * FrameHeight), screen);
    EXPECT_EQ(Song(), song);
    EXPECT_TRUE(headless::ToneEvents().empty());  // no beep
    EXPECT_TRUE(ModuleSaved);
    // Cursor moves and a cancelled dialog are not changes either.
    Run("key down\nkey right\nclick 200 166\nkey n\nkey f2\nkey esc\n");
    EXPECT_EQ(UndoSteps(), 0u);
}

TEST_F(UndoTest, ANewChangeAfterAnUndoDropsTheRedoSteps) {
    Run("key c\nkey down\nkey d\nkey ctrl-z\n");
    EXPECT_EQ(RedoSteps(), 1u);
    Run("key e\n");
    EXPECT_EQ(RedoSteps(), 0u);
    Run("key ctrl-r\n");
    EXPECT_EQ(TheModule->patterns[0][1][0].note, 0x24);  // E-2, not D-2
}

TEST_F(UndoTest, UndoingBackToTheSavedSongLeavesNothingToSave) {
    Run("key c\nkey f2\nkey enter\nkey down\nkey d\n");
    EXPECT_FALSE(ModuleSaved);
    Run("key ctrl-z\n");
    EXPECT_TRUE(ModuleSaved);  // as saved, with the C
    Run("key ctrl-z\n");
    EXPECT_FALSE(ModuleSaved);  // without it: not what the file holds
    Run("key ctrl-r\n");
    EXPECT_TRUE(ModuleSaved);
    // A change and its reverse leave the song as saved, too.
    Run("key down\nkey 5\nkey space\n");
    EXPECT_TRUE(ModuleSaved);
}

TEST_F(UndoTest, AltXAsksOnlyWhenTheUndoneSongDiffersFromItsFile) {
    struct Case {
        const char* what;
        const char* script;
        bool asks;
    };
    // OTHER.MOD is listed first by F3; the last case saves SONG.MOD.
    const Case cases[] = {
        {"a load undone: the song as SONG.MOD holds it", "key f3\nkey enter\nkey ctrl-z\n", false},
        {"a load undone after an edit: the edit is unsaved", "key c\nkey f3\nkey enter\nkey ctrl-z\n", true},
        {"an edit after a save undone: as saved", "key c\nkey f2\nkey enter\nkey down\nkey d\nkey ctrl-z\n",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start();
        Run(c.script);
        const RunEnd end = Run("key alt-x\n");
        // Without a question the program ends; with one the script runs out while it waits.
        EXPECT_EQ(end.exited, !c.asks);
    }
}

TEST_F(UndoTest, UndoingABlockChangeKeepsACursorThatShowsItElseGoesToItsFirstCell) {
    // A block over rows 3..5 of track 0 (D-2 and F-2 on rows 3 and 4), transposed with the
    // cursor on row 4, inside it, or on row 40, away from it.
    const std::string block =
        "key down\nkey down\nkey down\nkey ctrl-k\nkey b\nkey down\nkey down\nkey ctrl-k\nkey k\n";
    const struct {
        const char* what;
        std::string toCursor;
        int row;
    } cases[] = {{"inside", "key up\n", 4}, {"away", Repeat("key down", 35), 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Start();
        Run(block + c.toCursor + "key ctrl-k\nkey u\n");
        ASSERT_EQ(TheModule->patterns[0][4][0].note, 0x26);  // F#-2
        CurrentRow = 60;
        CurrentTrack = 2;
        Run("key ctrl-z\n");
        EXPECT_EQ(TheModule->patterns[0][4][0].note, 0x25);
        EXPECT_EQ(CurrentRow, c.row);
        EXPECT_EQ(CurrentTrack, 0);
    }
}

TEST_F(UndoTest, ADroppedModuleUndoneBringsTheEditedSongBackUnderItsName) {
    Run("key c\n");
    const std::string edited = Song();
    Run("drop OTHER.MOD\n");
    EXPECT_EQ(FileName(), "OTHER.MOD");
    EXPECT_TRUE(ModuleSaved);
    Run("key ctrl-z\n");
    EXPECT_EQ(Song(), edited);
    EXPECT_EQ(FileName(), "SONG.MOD");
    EXPECT_EQ(ScreenText(66, 177, 4, 15), AsShown("SONG"));
    EXPECT_FALSE(ModuleSaved);  // the C was never saved
    Run("key ctrl-r\n");
    EXPECT_EQ(FileName(), "OTHER.MOD");
    EXPECT_TRUE(ModuleSaved);
    // Undone once more and saved: the edited song goes to its own file, the other stays.
    const std::string other = FileBytes("OTHER.MOD");
    Run("key ctrl-z\nkey f2\nkey enter\n");
    EXPECT_TRUE(ModuleSaved);
    EXPECT_EQ(FileBytes("OTHER.MOD"), other);
    ASSERT_TRUE(SaveModuleFile("EDITED.MOD", *TheModule));
    EXPECT_EQ(FileBytes("SONG.MOD"), FileBytes("EDITED.MOD"));
}

TEST_F(UndoTest, ALoadIsAStepEvenOfTheSameSongASaveIsNone) {
    fs::copy_file("SONG.MOD", "COPY.MOD");
    Run("key f3\nkey enter\n");  // COPY.MOD, listed first
    EXPECT_EQ(FileName(), "COPY.MOD");
    EXPECT_EQ(UndoSteps(), 1u);
    Run("key ctrl-z\n");
    EXPECT_EQ(FileName(), "SONG.MOD");
    EXPECT_EQ(fs::path(ModuleFilePath).filename(), "SONG.MOD");
    EXPECT_TRUE(ModuleSaved);
    // Saved under another name: nothing to undo, and the saved song is that file's.
    Run("key c\nkey f2\nkey f10\nkey end\n" + Repeat("key backspace", 12) + "type NEW.MOD\nkey enter\n");
    EXPECT_EQ(FileName(), "NEW.MOD");
    EXPECT_EQ(UndoSteps(), 1u);
    EXPECT_TRUE(ModuleSaved);
    Run("key ctrl-z\n");
    EXPECT_EQ(FileName(), "NEW.MOD");
    EXPECT_FALSE(ModuleSaved);  // NEW.MOD holds the C
}

TEST_F(UndoTest, WhatAFileHeldBeyondTheModuleGoesWithTheSongThroughSavesAndUndoneLoads) {
    // SONG.MOD with a tempo command (F7D, which the module holds as F1F) and an E-4 at period
    // 85 (written 84 from the note alone) in pattern 1.
    std::string tempo = FileBytes("SONG.MOD");
    const size_t cell = 1084 + 1024 + 4;
    tempo[cell + 0] = 0x00, tempo[cell + 1] = 85, tempo[cell + 2] = 0x0F, tempo[cell + 3] = 0x7D;
    std::ofstream("TEMPO.MOD", std::ios::binary) << tempo;
    Run("drop TEMPO.MOD\nkey f2\nkey enter\n");
    EXPECT_EQ(FileBytes("TEMPO.MOD"), tempo);
    Run("drop OTHER.MOD\nkey ctrl-z\n");
    EXPECT_EQ(FileName(), "TEMPO.MOD");
    EXPECT_TRUE(ModuleSaved);
    std::ofstream("TEMPO.MOD", std::ios::binary) << "x";
    Run("key f2\nkey enter\n");
    EXPECT_EQ(FileBytes("TEMPO.MOD"), tempo);
    // Undone back to SONG.MOD: nothing of TEMPO.MOD's is left in the song.
    Run("key ctrl-z\n");
    EXPECT_EQ(FileName(), "SONG.MOD");
    EXPECT_TRUE(ModuleSaved);
    Run("key f2\nkey enter\n");
    EXPECT_EQ(FileBytes("SONG.MOD").substr(cell, 4), std::string("\0\0\0\0", 4));
}

TEST_F(UndoTest, TheOldestStepsGoFirst) {
    SetHistoryLimits(3, UndoBudgetBytes);
    Run(Repeat("key c\nkey down", 5));
    EXPECT_EQ(UndoSteps(), 3u);
    UndoAll();
    // Rows 0 and 1 keep their C-2; rows 2 to 4 are as loaded.
    const std::vector<int> notes = {0x20, 0x20, 0, 0x22, 0x25};
    for (int row = 0; row < 5; ++row) EXPECT_EQ(TheModule->patterns[0][row][0].note, notes[row]) << row;
    // A budget smaller than any step keeps the newest one only.
    SetHistoryLimits(MaxUndoSteps, 1);
    Run("key d\nkey e\n");
    EXPECT_EQ(UndoSteps(), 1u);
}

TEST_F(UndoTest, AReplacedSampleLivesWhileTheHistoryHoldsIt) {
    WriteSmp("LOW.SMP", "LOW", 40, -3);
    // Instrument 2: HIT.SMP, then LOW.SMP over it.
    Run("click 100 14\nkey alt-f3\nkey enter\n");
    ASSERT_EQ(SampleOf(2), std::vector<int8_t>(50, 20));
    const uint16_t hit = Instrument(*TheModule, 2).sampleSegment;
    Run("key alt-f3\nkey down\nkey enter\n");
    ASSERT_EQ(SampleOf(2), std::vector<int8_t>(40, -3));
    EXPECT_NE(platform::BlockData(hit), nullptr);
    Run("key ctrl-z\n");
    EXPECT_EQ(SampleOf(2), std::vector<int8_t>(50, 20));
    Run("key ctrl-r\n");
    EXPECT_EQ(SampleOf(2), std::vector<int8_t>(40, -3));
    // Once no step holds it any more, its block goes back.
    SetHistoryLimits(1, UndoBudgetBytes);
    Run("key c\n");
    EXPECT_EQ(platform::BlockData(hit), nullptr);
}

}  // namespace
