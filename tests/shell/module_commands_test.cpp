/*
 * Drives a headless editor with scripted keys, clicks and file drops, and judges loading, saving,
 * renaming and quitting by the files on disk, the shared song state and the text on the screen.
 * The fixture fills a scratch folder with known modules, makes it the current folder and starts
 * the editor there; each later script goes on from the state the one before it left. Song, file
 * name and saved flag are globals that the tests also set by hand, so that setup has to come
 * before the script that depends on it. For a message box, a picture is taken while the box is up,
 * and the same keys are then played from the start with one more to close it.
 */
#include "shell/module_commands.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "gui/widgets.h"
#include "module/edit_path.h"
#include "module/mod_writer.h"
#include "platform/directory.h"
#include "platform/safe_file.h"
#include "platform/video.h"
#include "shown_picture.h"
#include "support/module_builder.h"

namespace fs = std::filesystem;

namespace {

// Compared whole with the third line of the exit text, and searched for in the quit cases as the
// sign that the program really ended.
const std::string ExitSyntax = "Syntax: MODULE FileName [/S Speaker] [/C Covox on LPT1]";

// Reads in binary so that no byte is translated. A file that cannot be opened gives an empty
// string, not an error.
std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The period bytes of a cell of pattern 0 in a MOD file.
std::string CellBytes(const fs::path& file, int row, int track) {
    // Patterns start at byte 1084, and a cell takes 4 bytes, 4 cells to a row: row 3 of track 0 is
    // at 1084 + 12 * 4 = 1132. A file shorter than the offset makes substr throw, which fails the
    // test.
    return Bytes(file).substr(1084 + static_cast<size_t>(row * 4 + track) * 4, 2);
}

std::string ModuleName() {
    // Takes the full 20 bytes whatever they hold, so zero bytes and spaces after the name stay
    // distinct and expected values must spell them out.
    return std::string(reinterpret_cast<const char*>(TheModule->name), 20);
}

// Files A.MOD ("SONG A"), B.MOD ("SONG B" with a sample), NOTMOD.MOD (text) and TRUNC.MOD (B.MOD
// cut inside its sample) in a scratch folder that is the current one; the editor started there
// on NONAME.MOD, which does not exist.
class ModuleCommandsTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        previous_ = fs::current_path();
        // The process id keeps test runs going on at the same time out of each other's folders.
        root_ = fs::temp_directory_path() / ("orvane-commands-" + std::to_string(::getpid()));
        // Ids are reused, so a folder left by a run that broke off could hold stray files, which
        // would shift the places in the selector's list.
        fs::remove_all(root_);
        fs::create_directories(root_);
        // Has to come before the files are written and the editor starts, as both use relative
        // names.
        fs::current_path(root_);
        ASSERT_TRUE(SaveModuleFile("A.MOD", ModuleBuilder().Name("SONG A").Cell(0, 0, "C-2", 1).Get()));
        std::vector<int8_t> sample(600);
        // The cast wraps past 127 (i = 19 gives 133, stored as -123), so the sample has positive
        // and negative bytes and a shifted or blanked copy shows.
        for (size_t i = 0; i < sample.size(); ++i) sample[i] = static_cast<int8_t>(i * 7);
        ASSERT_TRUE(SaveModuleFile(
            "B.MOD",
            ModuleBuilder().Name("SONG B").Cell(1, 2, "A#3", 1, 0xC, 40).Sample(1, "BELL", sample).Get()));
        std::ofstream("NOTMOD.MOD") << "not a module at all";
        const std::string b = Bytes("B.MOD");
        // B.MOD is 1084 + 1024 + 600 = 2708 bytes long; without the last 300 its header and
        // pattern are whole and half of the sample is gone.
        std::ofstream("TRUNC.MOD", std::ios::binary) << b.substr(0, b.size() - 300);
        Script("wait 1\n");
        RunEditor({"orvane"});
    }
    void TearDown() override {
        // The write fault outlives a single test, so it is switched off here too: a test stopped
        // by a failed ASSERT never reaches its own reset.
        platform::SetSafeWriteFaultAfterBytes(-1);
        // Leave the scratch folder before removing it; otherwise the process would be left in a
        // current folder that no longer exists.
        fs::current_path(previous_);
        fs::remove_all(root_);
        HeadlessTest::TearDown();
    }

    // Continues the editor that SetUp started, so the song, the file name and the folder carry
    // over from one call to the next within a test.
    RunEnd Run(const std::string& script) {
        Script(script);
        return ContinueEditor();
    }
    // Returns a copy, because the frame buffer itself changes with the next script.
    static std::vector<uint8_t> Screen() {
        return std::vector<uint8_t>(FrameBuffer(), FrameBuffer() + 320 * 200);
    }
    // Folders are listed along with files, and the set makes two listings comparable whatever
    // order the system returns them in.
    static std::set<std::string> Folder() {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(".")) names.insert(entry.path().filename().string());
        return names;
    }
    // The error box's message and the reason under it, "^" between, in a box as wide as the longer line.
    static std::string ErrorLines(const std::vector<uint8_t>& picture, const std::string& message,
                                  const std::string& reason) {
        // Letters are 4 pixels wide and the box has one letter of margin on each side, with 48 as
        // the least width. For a reason of 30 characters w is 32 * 4 = 128, so the text starts at
        // 160 - 64 + 4 = 100.
        const int w = std::max(static_cast<int>(std::max(message.size(), reason.size()) + 2) * 4, 48);
        const int x = 160 - w / 2 + 4;
        return TextIn(picture, x, 74, static_cast<int>(message.size())) + "^" +
               TextIn(picture, x, 82, static_cast<int>(reason.size()));
    }

    fs::path previous_;
    fs::path root_;
};

// Keys that clear the selector's name field (showing a name of up to 12 characters) and type name.
std::string TypedName(const std::string& name) {
    // F10 goes to the name field and End to its last character, since Backspace removes what is to
    // the left. The result ends in a newline, so callers can append the next key directly.
    return "key f10\nkey end\n" + std::string() +
           "key backspace\nkey backspace\nkey backspace\nkey backspace\nkey backspace\nkey backspace\n"
           "key backspace\nkey backspace\nkey backspace\nkey backspace\nkey backspace\nkey backspace\n"
           "type " +
           name + "\nkey enter\n";
}

TEST_F(ModuleCommandsTest, LoadFromTheSelectorReplacesTheModuleAndRepaints) {
    // Marked unsaved so that the flag is seen to turn true; the load asks no question about the
    // unsaved work.
    ModuleSaved = false;
    // A leftover sample name belongs to the old song and has to be gone after the load.
    SampleFileName = "X.SMP";
    Run("key f3\nkey down\nkey enter");
    EXPECT_EQ(ModuleFileName, "B.MOD");
    EXPECT_EQ(ModuleName(), std::string("SONG B") + std::string(14, '\0'));
    EXPECT_EQ(TheModule->patterns[0][1][2].effectParam, 40);
    EXPECT_EQ(Instrument(*TheModule, 1).length, 600);
    EXPECT_TRUE(ModuleSaved);
    EXPECT_EQ(SampleFileName, "");
    EXPECT_EQ(ScreenText(66, 177, 6, 15), AsShown("SONG B"));
    EXPECT_EQ(ScreenText(279, 190, 5), AsShown("B.MOD"));  // centred in the button at 260, 56 wide
    EXPECT_EQ(OpenWindowCount(), 0);

    Run("move 60 190\nkey enter\nkey enter");  // the "LOAD  F3" button, then A.MOD
    EXPECT_EQ(ModuleFileName, "A.MOD");
    EXPECT_EQ(ModuleName().substr(0, 6), "SONG A");
    // B.MOD had 600 bytes in this instrument, so zero shows that the old sample does not linger in
    // the new song.
    EXPECT_EQ(Instrument(*TheModule, 1).length, 0);
}

TEST_F(ModuleCommandsTest, CancellingTheLoadChangesOnlyTheSampleName) {
    // With the flag false and a note changed by hand, a cancel that reloaded or reset anything
    // would show in the checks below.
    ModuleSaved = false;
    SampleFileName = "X.SMP";
    TheModule->patterns[0][5][1].note = 0x21;
    const auto before = Screen();
    Run("key f3\nkey esc");
    EXPECT_EQ(ModuleFileName, "NONAME.MOD");
    EXPECT_FALSE(ModuleSaved);
    EXPECT_EQ(SampleFileName, "");
    EXPECT_EQ(TheModule->patterns[0][5][1].note, 0x21);
    // Comparing the whole picture proves that what the selector covered was put back.
    EXPECT_EQ(Screen(), before);
}

TEST_F(ModuleCommandsTest, AFileThatIsNotAModuleGivesTheErrorBoxAndKeepsTheFlag) {
    // NOTMOD.MOD and TRUNC.MOD are the third and fourth files listed.
    for (const std::string keys : {"key down\nkey down", "key down\nkey down\nkey down"}) {
        // Both values are tried because a failed load may neither set the flag nor clear it; one
        // value alone would miss one of the two.
        for (const bool saved : {true, false}) {
            ModuleSaved = saved;
            const auto box = PictureAfter("key f3\n" + keys + "\nkey enter");
            EXPECT_EQ(ErrorLines(box, "ERROR OPENING FILE", "not a module, or a damaged one"),
                      AsShown("ERROR OPENING FILE^not a module, or a damaged one"))
                << keys;
            // Starts over from F3; the second Enter closes the error box.
            Run("key f3\n" + keys + "\nkey enter\nkey enter");
            EXPECT_EQ(ModuleSaved, saved) << keys;
            EXPECT_EQ(ModuleFileName, "NONAME.MOD") << keys;
            EXPECT_EQ(OpenWindowCount(), 0);
            // Repainted: the file name centred in the button at 260, 56 wide.
            const int n = static_cast<int>(ModuleFileName.size());
            EXPECT_EQ(ScreenText(289 - 2 * n, 190, n), AsShown(ModuleFileName)) << keys;
        }
    }
    // After the failed loads the question still comes, as it would have before them.
    const auto question = PictureAfter("key alt-x");
    // The last pass of the loops left the flag false, which is why Alt-X asks here. The text is 30
    // * 4 = 120 pixels wide and so starts at 160 - 60 = 100.
    EXPECT_EQ(TextIn(question, 100, 68, 30), AsShown("SAUVEGARDER AVANT DE QUITTER ?"));
}

TEST_F(ModuleCommandsTest, AFailedLoadKeepsTheSongItsNameAndItsFlag) {
    Run("key f3\nkey down\nkey enter");  // B.MOD, with its sample
    TheModule->patterns[0][4][1].note = 0x31;
    ModuleSaved = false;
    const Module before = *TheModule;
    // The song record only refers to its sample through sampleSegment, so the copy above does not
    // hold the sample's bytes; they are saved separately.
    const auto sampleBefore = std::vector<int8_t>(SampleBytes(Instrument(*TheModule, 1).sampleSegment),
                                                  SampleBytes(Instrument(*TheModule, 1).sampleSegment) + 600);
    struct Case {
        std::string keys, reason;
    };
    std::string many = Bytes("B.MOD");
    // The four bytes before the patterns, 1080 to 1083, hold the format mark with the channel
    // count. Only the copy in memory is changed; B.MOD stays valid.
    many.replace(1080, 4, "33CH");
    std::ofstream("MANY.MOD", std::ios::binary) << many;
    const std::vector<Case> cases = {
        {TypedName("nosuch.mod"), "No such file or directory"},
        {TypedName("MANY.MOD"), "33 channels: not supported"},
        {"key down\nkey down\nkey down\nkey enter\n", "not a module, or a damaged one"},  // TRUNC.MOD
    };
    for (const Case& c : cases) {
        const auto box = PictureAfter("key f3\n" + c.keys);
        EXPECT_EQ(ErrorLines(box, "ERROR OPENING FILE", c.reason), AsShown("ERROR OPENING FILE^" + c.reason));
        Run("key f3\n" + c.keys + "key enter");
        // Compares the entire record, so pattern data, instruments, order and the reference to the
        // sample must all be as before the failed load.
        EXPECT_EQ(std::memcmp(TheModule, &before, sizeof before), 0) << c.reason;
        EXPECT_EQ(std::vector<int8_t>(SampleBytes(Instrument(*TheModule, 1).sampleSegment),
                                      SampleBytes(Instrument(*TheModule, 1).sampleSegment) + 600),
                  sampleBefore);
        EXPECT_EQ(ModuleFileName, "B.MOD");
        EXPECT_FALSE(ModuleSaved);
        EXPECT_EQ(ScreenText(279, 190, 5), AsShown("B.MOD"));
    }
}

TEST_F(ModuleCommandsTest, SavesGoToTheLoadedFileWhereverTheCurrentFolderWent) {
    fs::create_directory("SUB");
    Run("key f3\nkey enter");                    // A.MOD
    // End goes to the last entry of the list, which is the folder SUB; Enter opens it and Esc then
    // gives up the selector.
    Run("key f3\nkey end\nkey enter\nkey esc");  // into SUB, then cancelled
    EXPECT_EQ(fs::current_path(), root_) << "a cancelled selector leaves the folder";

    ASSERT_TRUE(platform::SetCurrentDir("SUB"));  // as a sample loaded from there would
    TheModule->patterns[0][3][0].note = 0x25;
    ModuleSaved = false;
    Run("key f2\nkey enter");  // the name proposed is the loaded file's
    EXPECT_TRUE(ModuleSaved);
    // A save that followed the current folder would have created this file instead of updating the
    // one loaded.
    EXPECT_FALSE(fs::exists(root_ / "SUB" / "A.MOD"));
    // The two bytes are read high byte first: 0x0140 is 320. The cell has no instrument, so the
    // upper half of the first byte is zero.
    EXPECT_EQ(CellBytes(root_ / "A.MOD", 3, 0), "\x01\x40") << "F-2, period 320";

    // An absolute path, so that the step works whether or not the save left the current folder at
    // SUB.
    ASSERT_TRUE(platform::SetCurrentDir((root_ / "SUB").string()));
    TheModule->patterns[0][3][0].note = 0x26;
    ModuleSaved = false;
    // The same rule for the other way to save: O answers OUI to the question asked on quitting.
    Run("key alt-x\nkey o");
    EXPECT_FALSE(fs::exists(root_ / "SUB" / "A.MOD"));
    EXPECT_EQ(CellBytes(root_ / "A.MOD", 3, 0), "\x01\x2E") << "F#2, period 302";
}

TEST_F(ModuleCommandsTest, ALetterAndAColonAreAPlainNameHere) {
    // Two files whose names differ only by the "x:" in front. If that were dropped as a drive
    // letter, demo.mod would be loaded and overwritten; the song names and the bytes kept below
    // tell the two apart.
    ASSERT_TRUE(SaveModuleFile("demo.mod", ModuleBuilder().Name("DEMO").Get()));
    ASSERT_TRUE(SaveModuleFile("x:demo.mod", ModuleBuilder().Name("X DEMO").Get()));
    const std::string demo = Bytes("demo.mod");
    Run("key f3\n" + TypedName("x:demo.mod"));
    EXPECT_EQ(ModuleName().substr(0, 6), "X DEMO");
    TheModule->patterns[0][0][0].note = 0x14;
    ModuleSaved = false;
    Run("key f2\nkey f10\nkey enter");  // the name proposed, confirmed in its field
    EXPECT_TRUE(ModuleSaved);
    EXPECT_EQ(Bytes("demo.mod"), demo);
    EXPECT_EQ(CellBytes("x:demo.mod", 0, 0), "\x02\xA6") << "E-1, period 678";
}

TEST_F(ModuleCommandsTest, ADeviceNamedAsTheSaveNameGetsNoExtension) {
    // Checked first, because a file already there would make the last check fail for a reason that
    // has nothing to do with this save.
    ASSERT_FALSE(fs::exists("/dev/null.MOD")) << "left by an earlier run";
    const auto box = PictureAfter("key f2\n" + TypedName("/dev/null"));
    EXPECT_EQ(ErrorLines(box, "CANNOT WRITE /DEV/NULL", "not a regular file"),
              AsShown("CANNOT WRITE /DEV/NULL^not a regular file"));
    // The Enter after the typed name closes the error box.
    Run("key f2\n" + TypedName("/dev/null") + "key enter");
    EXPECT_FALSE(fs::exists("/dev/null.MOD"));
    // The song keeps the name it had.
    EXPECT_EQ(ModuleFileName, "NONAME.MOD");
}

TEST_F(ModuleCommandsTest, ALongNameKeepsItsExtensionOrIsRefused) {
    // 250 letters fit the host's limit of 255 for a name with ".MOD".
    const std::string fits(250, 'F');
    Run("key f2\n" + TypedName(fits));
    // 250 letters and the 4 of ".MOD" make 254, one below the limit.
    EXPECT_EQ(Folder().count(fits + ".MOD"), 1u);
    // 252 letters and ".MOD" do not: the save fails and nothing cut is written.
    fs::remove(fits + ".MOD");
    const auto before = Folder();
    std::string clear;
    // The field now proposes the 254-character name just saved, far more than the 12 backspaces of
    // TypedName would clear.
    for (int i = 0; i < 254; ++i) clear += "key backspace\n";
    // 252 + 4 = 256 is one over the limit. The first Enter confirms the name, the second closes
    // the error box.
    Run("key f2\nkey f10\nkey end\n" + clear + "type " + std::string(252, 'L') + "\nkey enter\nkey enter");
    EXPECT_EQ(Folder(), before);
}

TEST_F(ModuleCommandsTest, SavedUnderANewNameFromTheSelectorAndLoadedBackIdentical) {
    Run("key f3\nkey down\nkey enter");  // B.MOD, with its sample
    TheModule->patterns[0][7][3].note = 0x13;
    ModuleSaved = false;
    Run("key f2\n" + TypedName("new.mod"));
    EXPECT_EQ(ModuleFileName, "NEW.MOD");
    EXPECT_TRUE(ModuleSaved);
    EXPECT_EQ(ScreenText(275, 190, 7), AsShown("NEW.MOD"));
    ASSERT_TRUE(fs::exists("NEW.MOD"));
    const std::string saved = Bytes("NEW.MOD");
    // Header, one pattern of 64 rows * 4 tracks * 4 bytes, and the sample.
    EXPECT_EQ(saved.size(), 1084u + 1024u + 600u);

    Run("key f3\nkey down\nkey down\nkey enter");  // A.MOD, B.MOD, NEW.MOD
    EXPECT_EQ(ModuleFileName, "NEW.MOD");
    EXPECT_EQ(TheModule->patterns[0][7][3].note, 0x13);
    EXPECT_EQ(Instrument(*TheModule, 1).length, 600);
    // Saved again under its own name (Enter on the one file listed): the same bytes.
    ModuleSaved = false;
    Run("move 20 190\nkey enter\nkey enter");
    EXPECT_TRUE(ModuleSaved);
    // Writing, reading and writing again must give the same file; anything lost or altered on the
    // way would change the bytes.
    EXPECT_EQ(Bytes("NEW.MOD"), saved);
}

TEST_F(ModuleCommandsTest, TheDemoSongSavesAsItWasLoaded) {
    // Works on a copy, so the saves below never touch the example in the source tree.
    fs::copy_file(ORVANE_SOURCE_DIR "/examples/demo.mod", "DEMO.MOD");
    const std::string demo = Bytes("DEMO.MOD");
    Run("key f3\n" + TypedName("demo.mod"));
    ASSERT_EQ(ModuleFileName, "DEMO.MOD");
    ModuleSaved = false;
    Run("key f2\n" + TypedName("demo.mod"));
    ASSERT_TRUE(ModuleSaved);
    // Every byte as it was but the restart byte, which the writer always writes as 120.
    std::string saved = Bytes("DEMO.MOD");
    ASSERT_EQ(saved.size(), demo.size());
    EXPECT_EQ(saved[951], 120);
    // Put back to the original value, so the count below covers the remaining bytes and has to
    // come out as zero.
    saved[951] = demo[951];
    size_t changed = 0;
    // Counting the differences gives a short number on failure, where comparing the strings would
    // print the whole file.
    for (size_t i = 0; i < demo.size(); ++i) changed += saved[i] != demo[i];
    EXPECT_EQ(changed, 0u);
}

TEST_F(ModuleCommandsTest, CancellingTheSaveKeepsTheName) {
    ModuleSaved = false;
    Run("key f2\nkey esc");
    EXPECT_EQ(ModuleFileName, "NONAME.MOD");
    EXPECT_FALSE(ModuleSaved);
    EXPECT_FALSE(fs::exists("NONAME.MOD"));
}

TEST_F(ModuleCommandsTest, AFailedSaveLeavesTheOldFileAndReportsTheName) {
    Run("key f3\nkey enter");  // A.MOD
    const std::string old = Bytes("A.MOD");
    const auto folder = Folder();
    ModuleSaved = false;
    // The write breaks off after 100 bytes, inside the 1084-byte header. An old file overwritten
    // in place would be ruined by then.
    platform::SetSafeWriteFaultAfterBytes(100);
    const auto box = PictureAfter("key f2\nkey enter");  // the file that the name matches
    EXPECT_EQ(ErrorLines(box, "CANNOT WRITE A.MOD", "No space left on device"),
              AsShown("CANNOT WRITE A.MOD^No space left on device"));
    Run("key f2\nkey enter\nkey enter");
    EXPECT_EQ(Bytes("A.MOD"), old);
    // The same names as before the save: no partly written or temporary file is left behind.
    EXPECT_EQ(Folder(), folder);
    EXPECT_FALSE(ModuleSaved);
    // Switched off before the second half, which needs the system's own error for a folder and not
    // this one.
    platform::SetSafeWriteFaultAfterBytes(-1);

    // A folder of the chosen name: the name shows in the field while the box is up, and the
    // song keeps its own file after it.
    fs::create_directory("DIR.MOD");
    const auto folderBox = PictureAfter("key f2\n" + TypedName("dir.mod"));
    EXPECT_EQ(ErrorLines(folderBox, "CANNOT WRITE DIR.MOD", "Is a directory"),
              AsShown("CANNOT WRITE DIR.MOD^Is a directory"));
    EXPECT_EQ(TextIn(folderBox, 275, 190, 7), AsShown("DIR.MOD"));
    Run("key f2\n" + TypedName("dir.mod") + "key enter\nwait 1\n");
    EXPECT_EQ(ModuleFileName, "A.MOD");
    EXPECT_FALSE(ModuleSaved);
    EXPECT_TRUE(fs::is_directory("DIR.MOD"));
}

TEST_F(ModuleCommandsTest, AFailedSaveUnderANewNameKeepsTheSongsFile) {
    Run("key f3\nkey enter");  // A.MOD
    // The full path is kept apart from the name shown, so both must survive a failed save.
    const std::string path = ModuleFilePath;
    // Three kinds of failure: a device, a file in a folder that does not exist, and a name that is
    // itself a folder.
    for (const std::string name : {"/dev/null", "NODIR/X.MOD", ".."}) {
        SCOPED_TRACE(name);
        ModuleSaved = false;
        Run("key f2\n" + TypedName(name) + "key enter\nwait 1\n");
        EXPECT_FALSE(ModuleSaved);
        EXPECT_EQ(ModuleFileName, "A.MOD");
        EXPECT_EQ(ModuleFilePath, path);
        // Shown bottom right, and proposed by the next save.
        EXPECT_EQ(ScreenText(279, 190, 5), AsShown("A.MOD"));
        const auto selector = PictureAfter("move 300 150\nkey f2\nwait 1\n");
        EXPECT_EQ(TextIn(selector, 122, 53, 5), AsShown("A.MOD"));
        Run("key esc\n");
    }
}

TEST_F(ModuleCommandsTest, AnotherFileThatIsThereIsReplacedOnlyAfterOui) {
    Run("key f3\nkey enter");  // A.MOD
    const std::string a = Bytes("A.MOD"), b = Bytes("B.MOD");
    // Makes the song differ from both files on disk, so a write to either one shows in its bytes.
    TheModule->patterns[0][5][1].note = 0x24;
    ModuleSaved = false;

    // The question, over the screen: "REMPLACER B.MOD ?" in a window 80 wide (the bar's width).
    const auto question = PictureAfter("key f2\n" + TypedName("b.mod"));
    EXPECT_EQ(TextIn(question, 124, 68, 17), AsShown("REMPLACER B.MOD ?"));
    EXPECT_EQ(TextIn(question, 133, 80, 5), AsShown(" OUI "));
    // NON, Esc: nothing is written and the song keeps its file.
    for (const std::string answer : {"key n\n", "key esc\n"}) {
        // The answer closes the question, and the wait gives the editor one more picture before
        // the checks.
        Run("key f2\n" + TypedName("b.mod") + answer + "wait 1\n");
        EXPECT_EQ(Bytes("B.MOD"), b);
        EXPECT_EQ(ModuleFileName, "A.MOD");
        EXPECT_FALSE(ModuleSaved);
    }
    // OUI: replaced, and the song's file now.
    Run("key f2\n" + TypedName("b.mod") + "key o\nwait 1\n");
    EXPECT_NE(Bytes("B.MOD"), b);
    EXPECT_EQ(ModuleFileName, "B.MOD");
    EXPECT_TRUE(ModuleSaved);
    // Its own file again (the one last saved to) is one key, without a question; A.MOD, the
    // file it came from before, is now another one.
    TheModule->patterns[0][6][1].note = 0x25;
    ModuleSaved = false;
    Run("key f2\n" + TypedName("b.mod"));
    // No answer is in the script, so the flag can only turn true if the save went through without
    // a question.
    EXPECT_TRUE(ModuleSaved);
    // This cell was empty in the save before, so a period here proves that B.MOD was written a
    // second time.
    EXPECT_NE(CellBytes("B.MOD", 6, 1), std::string(2, '\0'));
    Run("key f2\n" + TypedName("a.mod") + "key n\n");
    EXPECT_EQ(Bytes("A.MOD"), a);
    // A name that is not there yet needs no question.
    Run("key f2\n" + TypedName("fresh.mod"));
    EXPECT_TRUE(fs::exists("FRESH.MOD"));
    EXPECT_EQ(ModuleFileName, "FRESH.MOD");
}

TEST_F(ModuleCommandsTest, TheModuleNameField) {
    // One row per edit: the name's bytes before, the keys typed in the field, the bytes expected
    // after, and whether the song still counts as saved. A confirmed name is filled up with
    // spaces, so Enter alone on "SONG" and 16 zero bytes is already a change, while Esc keeps the
    // zeros. Typing past 20 characters drops the rest: "SONG" takes 16 of the 20 digits.
    struct Case {
        std::string name;  // 20 bytes
        std::string script;
        std::string expected;
        bool saved;
    };
    const std::string zeros(16, '\0');
    const std::vector<Case> cases = {
        {"SONG" + zeros, "key enter", "SONG                ", false},
        {"SONG" + zeros, "key esc", "SONG" + zeros, true},
        {"SONG" + zeros, "type x\nkey enter", "XSONG               ", false},
        {"SONG" + zeros, "key end\ntype 12345678901234567890\nkey enter", "SONG1234567890123456", false},
        {"SONG" + zeros, "key del\nkey del\nkey del\nkey del\nkey enter", std::string(20, ' '), false},
        {std::string(20, '\0'), "type a\nkey enter", "A                   ", false},
        {"\xE9T\xE9 " + zeros, "key end\ntype 1\nkey enter",
         "\xE9T\xE9"
         "1" +
             std::string(16, ' '),
         false},
        // Confirmed as it was: nothing changed, nothing to save.
        {"AB  CD" + std::string(14, ' '), "key enter", "AB  CD" + std::string(14, ' '), true},
    };
    for (const Case& c : cases) {
        // The bytes go in before the edit path begins, so that they count as the starting point
        // and not as an edit of their own.
        std::memcpy(TheModule->name, c.name.data(), 20);
        BeginEditPath();  // the name as the loaded song holds it
        // The click opens the field, and the pointer is moved away at the end so that it does not
        // cover the text read below.
        Run("click 100 179\n" + c.script + "\nmove 300 120");
        EXPECT_EQ(ModuleName(), c.expected) << c.script;
        EXPECT_EQ(ModuleSaved, c.saved) << c.script;
        // Editing in the field must hand the shared text colours back, or whatever is drawn next
        // would come out in the field's own.
        EXPECT_EQ(TextFore, 8);
        EXPECT_EQ(TextBack, 7);
        EXPECT_EQ(ScreenText(66, 177, 20, 15), AsShown(c.expected)) << c.script;
    }
}

TEST_F(ModuleCommandsTest, QuitWithNothingUnsavedPrintsTheExitText) {
    fs::create_directory("SUB");
    fs::copy_file("A.MOD", "SUB/IN.MOD");
    Run("key f3\nkey end\nkey enter\nkey enter");  // into SUB, then IN.MOD there
    // An ASSERT, because the check that quitting returns to the first folder means nothing unless
    // the editor has left it.
    ASSERT_EQ(fs::current_path(), root_ / "SUB");
    // Capturing has to start before the script, as the text is printed while the program ends.
    testing::internal::CaptureStdout();
    const RunEnd end = Run("key alt-x");
    const std::string text = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.code, 0);
    EXPECT_EQ(platform::BiosVideoModeByte(), platform::TextMode);
    EXPECT_EQ(fs::current_path(), root_);
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 6u) << text;
    EXPECT_NE(lines[0].find("ORVANE"), std::string::npos);
    EXPECT_EQ(lines[1].front(), '(');
    EXPECT_EQ(lines[1].back(), ')');
    EXPECT_EQ(lines[2], ExitSyntax);
    EXPECT_EQ(lines[3], "");
    EXPECT_NE(lines[5].find("next version"), std::string::npos);
    // Checked on the raw text, since getline gives the same last line with or without a newline at
    // its end.
    EXPECT_EQ(text.back(), '\n');
}

// Three outcomes: Esc, another letter or ANNULER go back to the editor; N quits without writing; O
// and Enter save first and then quit.
TEST_F(ModuleCommandsTest, QuitWithUnsavedWorkAsksFirst) {
    struct Case {
        std::string keys;
        bool exits;
        bool written;
    };
    const std::vector<Case> cases = {
        {"key esc", false, false}, {"key a", false, false}, {"click 200 80", false, false},  // "ANNULER"
        {"key n", true, false},    {"key o", true, true},   {"key enter", true, true},
    };
    for (const Case& c : cases) {
        Script("wait 1\n");
        // Each case starts the editor anew, since the case before it may have ended the program.
        RunEditor({"orvane"});
        // The "key o" case leaves this file behind; without the removal the "key enter" case would
        // pass even if it wrote nothing.
        fs::remove("NONAME.MOD");
        ModuleSaved = false;
        const auto before = Screen();
        testing::internal::CaptureStdout();
        const RunEnd end = Run("key alt-x\n" + c.keys + "\nmove 0 0");
        const std::string text = testing::internal::GetCapturedStdout();
        EXPECT_EQ(end.exited, c.exits) << c.keys;
        EXPECT_EQ(fs::exists("NONAME.MOD"), c.written) << c.keys;
        EXPECT_EQ(text.find(ExitSyntax) != std::string::npos, c.exits) << c.keys;
        if (!c.exits) {
            EXPECT_FALSE(ModuleSaved);
            EXPECT_EQ(Screen(), before) << c.keys;
            EXPECT_EQ(OpenWindowCount(), 0);
        }
        // Releases the buttons so that a press from a clicking case does not reach the next one.
        headless::SetMouseButtons(0);
    }
}

TEST_F(ModuleCommandsTest, QuitAfterASaveThatFailsReturnsToTheEditor) {
    fs::create_directory("NONAME.MOD");  // the save cannot replace a folder
    ModuleSaved = false;
    TheModule->patterns[0][2][2].note = 0x24;
    const auto before = Screen();
    const auto box = PictureAfter("key alt-x\nkey o");
    EXPECT_EQ(ErrorLines(box, "CANNOT WRITE NONAME.MOD", "Is a directory"),
              AsShown("CANNOT WRITE NONAME.MOD^Is a directory"));
    testing::internal::CaptureStdout();
    const RunEnd end = Run("key alt-x\nkey o\nkey enter");
    // The exit text belongs to a real exit; printing it here would mean that quitting had begun
    // before the save was known to have worked.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(end.exited);
    EXPECT_FALSE(ModuleSaved);
    EXPECT_EQ(TheModule->patterns[0][2][2].note, 0x24);
    EXPECT_EQ(Screen(), before);
    // Still the picture mode: the screen was not switched to text on the way to the failed save.
    EXPECT_EQ(platform::BiosVideoModeByte(), platform::PictureMode);
}

TEST_F(ModuleCommandsTest, AFileDroppedOnTheWindowLoadsAsTheCommandLineWould) {
    ModuleSaved = false;
    Run("drop B.MOD");
    // A dropped file is known by its full path, where one picked in the selector goes by its bare
    // name.
    EXPECT_EQ(ModuleFileName, (root_ / "B.MOD").string());
    EXPECT_EQ(ModuleName().substr(0, 6), "SONG B");
    EXPECT_TRUE(ModuleSaved);

    fs::copy_file("A.MOD", "PLAIN.MOD");
    Run("drop PLAIN");
    EXPECT_EQ(ModuleFileName, (root_ / "PLAIN.MOD").string());  // ".MOD" added: no "." in the name
    EXPECT_EQ(ModuleName().substr(0, 6), "SONG A");
    // PLAIN holds SONG B and PLAIN.MOD holds SONG A, so the song's name tells which of the two the
    // same drop loaded.
    fs::copy_file("B.MOD", "PLAIN");
    Run("drop PLAIN");
    EXPECT_EQ(ModuleFileName, (root_ / "PLAIN").string()) << "a name that exists is taken as it stands";
    EXPECT_EQ(ModuleName().substr(0, 6), "SONG B");

    ModuleSaved = false;
    const auto box = PictureAfter("drop NOTMOD.MOD");
    EXPECT_EQ(ErrorLines(box, "ERROR OPENING FILE", "not a module, or a damaged one"),
              AsShown("ERROR OPENING FILE^not a module, or a damaged one"));
    Run("drop NOTMOD.MOD\nkey enter");
    EXPECT_FALSE(ModuleSaved);
    EXPECT_EQ(OpenWindowCount(), 0);

    // A window does not take the drop; the main loop does once the window has closed.
    const auto help = PictureAfter("key f1\ndrop B.MOD");
    EXPECT_EQ(TextIn(help, 139, 42, 11), AsShown("ORVANE HELP"));
    // Esc closes the help window, and only then does the waiting drop reach the main loop.
    Run("key f1\ndrop B.MOD\nkey esc");
    EXPECT_EQ(ModuleName().substr(0, 6), "SONG B");
}

}  // namespace
