#include "gui/file_selector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gui_fixture.h"
#include "platform/audio.h"
#include "platform/directory.h"

namespace fs = std::filesystem;

namespace {

class FileSelectorTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        InitMouse();
        previous_ = fs::current_path();
        root_ = fs::temp_directory_path() / ("orvane-selector-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        fs::current_path(root_);
    }
    void TearDown() override {
        fs::current_path(previous_);
        fs::remove_all(root_);
        GuiTest::TearDown();
    }

    static void Files(const std::vector<std::string>& names) {
        for (const std::string& name : names) std::ofstream(name) << "x";
    }
    // Nine files and "..": ten entries.
    static void TenEntries() {
        Files({"A.MOD", "B.MOD", "C.MOD", "D.MOD", "E.MOD", "F.MOD", "G.MOD", "H.MOD", "I.MOD"});
    }

    std::string Select(const std::string& script, const std::string& mask = "*.MOD") {
        Script(script);
        return SelectFile("LOAD", mask);
    }
    std::vector<uint8_t> Shown(const std::string& script, const std::string& mask = "*.MOD") {
        return PictureWhileWaiting([&] { SelectFile("LOAD", mask); }, script);
    }

    // List row i shows text: white on black, or as the raised highlight.
    static bool RowShows(const std::vector<uint8_t>& picture, int i, std::string text, bool highlighted) {
        if (!highlighted) return ShowsText(picture, 122, 66 + 9 * i, text, 15, 0);
        text.resize(15, ' ');
        return At(picture, 121, 65 + 9 * i) == 15 && At(picture, 186, 73 + 9 * i) == 8 &&
               ShowsText(picture, 125, 67 + 9 * i, text, 8, 7);
    }
    static bool RowBlank(const std::vector<uint8_t>& picture, int i) {
        for (int y = 65 + 9 * i; y < 74 + 9 * i; ++y)
            for (int x = 121; x <= 186; ++x)
                if (At(picture, x, y) != 0) return false;
        return true;
    }

    fs::path previous_;
    fs::path root_;
};

TEST_F(FileSelectorTest, WindowFieldListScrollBarAndButtons) {
    Files({"A.MOD"});
    const auto shown = Shown("");
    EXPECT_EQ(At(shown, 112, 40), 15);  // window 112..207 x 40..151
    EXPECT_EQ(At(shown, 207, 151), 8);
    EXPECT_TRUE(ShowsText(shown, 153, 42, "LOAD", 8, 7));  // title centred: 112 + 48 + 1 - 8
    EXPECT_EQ(At(shown, 120, 51), 8);                      // name field, sunken
    EXPECT_EQ(At(shown, 187, 59), 15);
    EXPECT_TRUE(ShowsText(shown, 122, 53, "*.MOD", 15, 0));
    EXPECT_EQ(At(shown, 120, 64), 8);  // list, sunken
    EXPECT_EQ(At(shown, 187, 137), 15);
    EXPECT_EQ(At(shown, 193, 71), 8);  // scroll frame
    EXPECT_EQ(At(shown, 200, 128), 15);
    EXPECT_EQ(At(shown, 193, 68), 8);  // arrows
    EXPECT_EQ(At(shown, 196, 65), 8);
    EXPECT_EQ(At(shown, 200, 68), 8);
    EXPECT_EQ(At(shown, 196, 134), 8);
    EXPECT_EQ(At(shown, 193, 131), 8);
    EXPECT_EQ(At(shown, 195, 100), 8);  // the trough's checker from 7 at (194, 72)
    EXPECT_EQ(At(shown, 194, 72), 15);  // the thumb at the top: entry 0 of 2
    EXPECT_EQ(At(shown, 199, 79), 8);
    EXPECT_EQ(At(shown, 194, 80), 7);
    EXPECT_TRUE(ShowsText(shown, 129, 142, "OK", 8, 7));
    EXPECT_TRUE(ShowsText(shown, 181, 142, "EXIT", 8, 7));
    EXPECT_EQ(At(shown, 176, 140), 15);
    EXPECT_EQ(At(shown, 199, 148), 8);
}

TEST_F(FileSelectorTest, FilesThenDotDotAndDirectoriesEachSortedAndEnterOnEach) {
    Files({"b.mod", "A.MOD", "c.smp", "README"});
    fs::create_directory("SONGS");
    Files({"SONGS/X.MOD"});
    auto shown = Shown("");
    EXPECT_TRUE(RowShows(shown, 0, "A.MOD", true));
    EXPECT_TRUE(RowShows(shown, 1, "b.mod", false));
    EXPECT_TRUE(RowShows(shown, 2, "<..>", false));
    EXPECT_TRUE(RowShows(shown, 3, "README", false));  // "*" matches names without an extension
    EXPECT_TRUE(RowShows(shown, 4, "<SONGS>", false));
    EXPECT_TRUE(RowBlank(shown, 5));
    EXPECT_EQ(LastMask, "*.MOD");

    shown = Shown("key down\nkey down\nkey down\nkey down\nkey enter");
    EXPECT_EQ(fs::current_path(), root_ / "SONGS");
    EXPECT_TRUE(RowShows(shown, 0, "X.MOD", true));
    EXPECT_TRUE(RowShows(shown, 1, "<..>", false));
    EXPECT_TRUE(RowBlank(shown, 2));
    Script("key down\nkey enter");
    EXPECT_THROW(SelectFile("LOAD", "*.MOD"), headless::ScriptEnded);  // up again, listing the folder
    EXPECT_EQ(fs::current_path(), root_);

    EXPECT_EQ(Select("key down\nkey enter"), "b.mod");
    EXPECT_EQ(Select("key down\nkey down\nkey down\nkey enter"), "README");
    EXPECT_EQ(OpenWindowCount(), 0);
}

TEST_F(FileSelectorTest, PagingKeysOnTenEntries) {
    TenEntries();
    struct Case {
        std::string script;
        std::string first;  // the entry on the first row
        int row;            // the highlighted row
        int thumb;          // t, the thumb's offset in the trough
    };
    const std::vector<Case> cases = {
        {"key end", "G.MOD", 3, 42},
        {"key pgdn", "H.MOD", 0, 33},
        {"key down\nkey down\nkey down\nkey pgdn", "<..>", 0, 42},
        {"key pgdn\nkey up\nkey up", "F.MOD", 0, 23},
        {"key pgdn\nkey up\nkey up\nkey pgup", "A.MOD", 0, 0},
        {"key end\nkey home", "A.MOD", 0, 0},
        {"key up", "A.MOD", 0, 0},
        {"key down\nkey down\nkey down\nkey down\nkey down\nkey down\nkey down", "A.MOD", 7, 33},
        {"key down\nkey down\nkey down\nkey down\nkey down\nkey down\nkey down\nkey down", "B.MOD", 7, 37},
        {"key end\nkey down", "G.MOD", 3, 42},
        {"key down\nkey down\nkey down\nkey down\nkey down\nkey down\nkey down\nkey down\nkey down\nkey down",
         "C.MOD", 7, 42},
    };
    for (const Case& c : cases) {
        const auto shown = Shown(c.script);
        EXPECT_TRUE(RowShows(shown, 0, c.first, c.row == 0)) << c.script;
        EXPECT_EQ(At(shown, 121, 65 + 9 * c.row), 15) << c.script;  // the raised highlight
        EXPECT_EQ(At(shown, 186, 73 + 9 * c.row), 8) << c.script;
        EXPECT_EQ(At(shown, 194, 72 + c.thumb), 15) << c.script;
        EXPECT_EQ(At(shown, 199, 79 + c.thumb), 8) << c.script;
        fs::current_path(root_);
    }
    // PgDn from the top shows entries 7..9 on the first three rows, the others blank.
    const auto shown = Shown("key pgdn");
    EXPECT_TRUE(RowShows(shown, 1, "I.MOD", false));
    EXPECT_TRUE(RowShows(shown, 2, "<..>", false));
    for (int i = 3; i < 8; ++i) EXPECT_TRUE(RowBlank(shown, i)) << i;
}

TEST_F(FileSelectorTest, ClicksOnRowsArrowsTroughAndOk) {
    TenEntries();
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"click 150 86\nclick 150 86", "C.MOD"},  // the first click highlights, the second chooses
        {"click 150 86\nkey enter", "C.MOD"},     //
        {"click 150 66", "A.MOD"},                // the highlighted row
        {"click 196 66\nclick 196 132\nclick 130 144", "B.MOD"},  // up at the top does nothing
        {"click 196 100\nkey enter", "F.MOD"},                    // the trough: top 28 * 10 / 56 = 5
        {"key pgdn\nclick 150 120\nkey enter", "H.MOD"},          // a blank row past the end
        {"click 100 100\nclick 150 30\nkey enter", "A.MOD"},      // outside every control
    };
    for (const auto& [script, expected] : cases) {
        EXPECT_EQ(Select(script), expected) << script;
        headless::SetMouseButtons(0);
    }
}

TEST_F(FileSelectorTest, EscExitAndEscInTheNameFieldCancel) {
    TenEntries();
    FillPattern();
    const auto original = Snapshot();
    for (const std::string script : {"key esc", "click 180 144", "key f10\nkey esc", "click 150 55\nkey esc",
                                     "key f10\ntype abc\nkey esc"}) {
        EXPECT_EQ(Select(script), "") << script;
        EXPECT_EQ(OpenWindowCount(), 0) << script;
        EXPECT_EQ(Snapshot(), original) << script;
        headless::SetMouseButtons(0);
    }
}

TEST_F(FileSelectorTest, LeftAndRightMoveThePointerBetweenTheButtons) {
    TenEntries();
    PictureWhileWaiting([] { SelectFile("LOAD", "*.MOD"); }, "move 20 20\nkey left");
    EXPECT_EQ(PointerX, 190);
    EXPECT_EQ(PointerY, 144);
    PictureWhileWaiting([] { SelectFile("LOAD", "*.MOD"); }, "move 180 142\nkey right");
    EXPECT_EQ(PointerX, 130);
    EXPECT_EQ(PointerY, 144);
    PictureWhileWaiting([] { SelectFile("LOAD", "*.MOD"); }, "move 20 20\nkey down");
    EXPECT_EQ(PointerX, 130);  // parked on "OK" after a navigation key
}

TEST_F(FileSelectorTest, TypedNamesAndMasks) {
    Files({"song.mod", "c.smp", "d.SMP"});
    const std::string clear = "key del\nkey del\nkey del\nkey del\nkey del\n";
    EXPECT_EQ(Select("key f10\n" + clear + "type new.mod\nkey enter"), "NEW.MOD");
    EXPECT_EQ(Select("click 150 55\n" + clear + "type NEW\nkey enter"), "NEW");
    // The letters typed are capitals; an existing file is named as the host spells it.
    EXPECT_EQ(Select("key f10\n" + clear + "type song.mod\nkey enter"), "song.mod");

    const auto shown = Shown("key f10\n" + clear + "type *.smp\nkey enter");
    EXPECT_EQ(LastMask, "*.SMP");
    EXPECT_TRUE(RowShows(shown, 0, "c.smp", true));
    EXPECT_TRUE(RowShows(shown, 1, "d.SMP", false));
    EXPECT_TRUE(RowShows(shown, 2, "<..>", false));
    EXPECT_EQ(Select("key f10\n" + clear + "type *.smp\nkey enter\nkey down\nkey enter"), "d.SMP");

    // A mask of 127 characters and more is kept whole in the field, cut in LastMask.
    const std::string longMask = std::string(130, 'X') + ".*";
    Select("key esc", longMask);
    EXPECT_EQ(LastMask, longMask.substr(0, 127));
}

TEST_F(FileSelectorTest, TheMasksDirectoryPartComesBeforeTheChosenName) {
    fs::create_directory("SUB");
    Files({"SUB/SONG.MOD", "TOP.MOD"});
    EXPECT_EQ(Select("key enter", "SUB\\*.MOD"), "SUB\\SONG.MOD");
    // Without drives on this host a letter and a colon start a name, not a directory part.
    Files({"x:one.mod"});
    EXPECT_EQ(Select("key enter", "x:*.MOD"), "x:one.mod");
    EXPECT_EQ(Select("key enter", (root_ / "SUB" / "*.MOD").string()), (root_ / "SUB" / "SONG.MOD").string());
    // The directories listed are those of the current directory.
    const auto shown = Shown("", "SUB\\*.MOD");
    EXPECT_TRUE(RowShows(shown, 1, "<..>", false));
    EXPECT_TRUE(RowShows(shown, 2, "<SUB>", false));
}

TEST_F(FileSelectorTest, AMaskThatMatchesNothingListsTheDirectoriesOnly) {
    Files({"A.MOD"});
    const auto shown = Shown("", "*.XYZ");
    EXPECT_TRUE(RowShows(shown, 0, "<..>", true));
    EXPECT_TRUE(RowBlank(shown, 1));
}

TEST_F(FileSelectorTest, LongAndForeignNamesAreCutOnTheRowAndReturnedWhole) {
    const std::string foreign = "\xC3\xA9t\xC3\xA9.mod";
    Files({"a very long file name.mod", foreign});
    const auto shown = Shown("");
    EXPECT_TRUE(RowShows(shown, 0, "a very long fil", true));
    EXPECT_TRUE(RowShows(shown, 1, foreign, false));  // bytes outside the font as blanks
    EXPECT_TRUE(ShowsText(shown, 122, 75, "  T  .MOD", 15, 0));
    EXPECT_EQ(Select("key enter"), "a very long file name.mod");
    EXPECT_EQ(Select("key down\nkey enter"), foreign);
}

TEST_F(FileSelectorTest, SixHundredFilesAreAllListedAndTheFoldersAfterThem) {
    fs::create_directory("SONGS");
    for (int i = 0; i < 600; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "F%03d.MOD", i);
        std::ofstream(name) << "x";
    }
    // 602 entries: the files, then ".." and SONGS.
    const auto shown = Shown("key end");
    EXPECT_TRUE(RowShows(shown, 0, "F598.MOD", false));
    EXPECT_TRUE(RowShows(shown, 1, "F599.MOD", false));
    EXPECT_TRUE(RowShows(shown, 2, "<..>", false));
    EXPECT_TRUE(RowShows(shown, 3, "<SONGS>", true));
    EXPECT_TRUE(RowBlank(shown, 4));
    EXPECT_EQ(Select("key end\nkey up\nkey up\nkey enter"), "F599.MOD");
    // Into SONGS, back up through its "..", and the first file.
    EXPECT_EQ(Select("key end\nkey enter\nkey enter\nkey home\nkey enter"), "F000.MOD");
    EXPECT_EQ(fs::current_path(), root_);
    // The last entry's thumb (t = 601 * 52 / 603 = 51) reaches row 130, below the frame; once it
    // moves up, the frame's edge and the face under it are whole again.
    EXPECT_EQ(At(shown, 199, 130), 8);
    const auto home = Shown("key end\nkey home");
    EXPECT_EQ(At(home, 196, 128), 15);
    EXPECT_EQ(At(home, 196, 129), 7);
    EXPECT_EQ(At(home, 199, 130), 7);
}

// Stands in for another program that removes the folder OLD once the dialog is open: the
// dialog's first wait pulls sound, and this handler is asked for it.
void RemoveOldFolder(uint8_t* out, int count) {
    std::error_code ec;
    fs::remove("OLD", ec);
    std::fill(out, out + count, uint8_t{128});
}

TEST_F(FileSelectorTest, ADirectoryThatCannotBeEnteredGivesAnErrorAndTheListingStays) {
    Files({"A.MOD"});
    fs::create_directory("OLD");
    platform::AudioSetHandler(RemoveOldFolder);
    const auto shown = Shown("key down\nkey down\nkey enter");
    // "CANNOT OPEN OLD": 15 characters, a window 68 wide at 126.
    EXPECT_EQ(At(shown, 126, 64), 15);
    EXPECT_EQ(At(shown, 193, 95), 8);
    EXPECT_TRUE(ShowsText(shown, 130, 74, "CANNOT OPEN OLD", 8, 7));
    EXPECT_EQ(fs::current_path(), root_);

    fs::create_directory("OLD");
    const auto after = Shown("key down\nkey down\nkey enter\nkey enter");
    EXPECT_TRUE(RowShows(after, 0, "A.MOD", true));
    EXPECT_TRUE(RowShows(after, 1, "<..>", false));
    EXPECT_TRUE(RowBlank(after, 2)) << "listed again, without the folder that went";
    EXPECT_EQ(fs::current_path(), root_);
    fs::create_directory("OLD");
    EXPECT_EQ(Select("key down\nkey down\nkey enter\nkey enter\nkey home\nkey enter"), "A.MOD");
    platform::AudioSetHandler(nullptr);
}

TEST_F(FileSelectorTest, NamesWithABackslashOpenWhatIsListed) {
    fs::create_directory("SUB");
    fs::create_directory("X\\Y");
    std::ofstream("A\\B.MOD") << "top";
    std::ofstream("SUB/C\\D.MOD") << "sub";
    std::ofstream("X\\Y/IN.MOD") << "in";
    const auto opened = [](const std::string& chosen) {
        std::ifstream in(platform::HostPath(chosen));
        std::string text;
        in >> text;
        return text;
    };
    const auto shown = Shown("");
    EXPECT_TRUE(RowShows(shown, 0, "A\\B.MOD", true));
    EXPECT_EQ(opened(Select("key enter")), "top");
    EXPECT_EQ(opened(Select("key enter", "SUB\\*.MOD")), "sub");
    EXPECT_EQ(opened(Select("key enter", "SUB/*.MOD")), "sub");
    // The folder X\Y is entered, and its file opens.
    EXPECT_EQ(opened(Select("key down\nkey down\nkey down\nkey enter\nkey enter")), "in");
    EXPECT_EQ(fs::current_path(), root_ / "X\\Y");
}

TEST_F(FileSelectorTest, AMaskWithItsFolderInAnotherCaseListsThatFolder) {
    fs::create_directories("lower/Mixed");
    Files({"lower/song.mod", "lower/Mixed/tune.mod"});
    const std::string clear = "key del\nkey del\nkey del\nkey del\nkey del\n";
    // Typed letters are capitals: LOWER/*.MOD.
    EXPECT_EQ(Select("key f10\n" + clear + "type lower/*.mod\nkey enter\nkey home\nkey enter"),
              "lower/song.mod");
    EXPECT_EQ(Select("key enter", "LOWER\\MIXED\\*.MOD"), "lower\\Mixed\\tune.mod");
    EXPECT_TRUE(fs::exists(platform::HostPath("lower\\Mixed\\tune.mod")));
}

TEST_F(FileSelectorTest, ANameTooLongForTheFieldIsRefusedNotCut) {
    Files({"A.MOD"});
    const std::string clear = "key del\nkey del\nkey del\nkey del\nkey del\n";
    // 292 letters and ".MOD": the field holds 255 characters, so the end would fall off.
    const std::string typed = "key f10\n" + clear + "type " + std::string(292, 'n') + ".MOD\nkey enter\n";
    const auto shown = Shown(typed);
    // The reason, 26 characters, sets the box's width: 112 pixels from 104.
    EXPECT_TRUE(ShowsText(shown, 108, 74, "CANNOT KEEP THIS NAME", 8, 7));
    EXPECT_TRUE(ShowsText(shown, 108, 82, "LONGER THAN 255 CHARACTERS", 8, 7));
    // The box acknowledged, the dialog goes on with the mask it had, and A.MOD is chosen.
    EXPECT_EQ(Select(typed + "key enter\nkey home\nkey enter"), "A.MOD");
    EXPECT_EQ(LastMask, "*.MOD");
    // A name that fits is taken whole.
    EXPECT_EQ(Select("key f10\n" + clear + "type " + std::string(251, 'n') + ".MOD\nkey enter\n"),
              std::string(251, 'N') + ".MOD");
}

TEST_F(FileSelectorTest, WithoutAMouseThePointerIsParkedOnOk) {
    headless::SetMousePresent(false);
    InitMouse();
    TenEntries();
    PictureWhileWaiting([] { SelectFile("LOAD", "*.MOD"); });
    EXPECT_EQ(PointerX, 130);
    EXPECT_EQ(PointerY, 144);
    EXPECT_EQ(Select("key down\nkey enter"), "B.MOD");
    EXPECT_EQ(Select("key f10\nkey del\nkey del\nkey del\nkey del\nkey del\ntype b.mod\nkey enter"), "B.MOD");
}

}  // namespace

namespace {

TEST_F(FileSelectorTest, AProposedNameShowsOverTheListingAndEnterTakesIt) {
    Files({"OLD.WAV", "A.MOD"});
    const auto shown = PictureWhileWaiting([] { SelectFile("SONG TO WAV", "*.WAV", "SONG.WAV"); }, "");
    EXPECT_TRUE(ShowsText(shown, 122, 53, "SONG.WAV", 15, 0));
    EXPECT_TRUE(RowShows(shown, 0, "OLD.WAV", true));  // the listing is the mask's
    EXPECT_EQ(LastMask, "*.WAV");
    const auto propose = [this](const std::string& script) {
        Script(script);
        return SelectFile("SONG TO WAV", "*.WAV", "SONG.WAV");
    };
    EXPECT_EQ(propose("key enter"), "SONG.WAV");
    EXPECT_EQ(propose("click 130 144"), "SONG.WAV");              // "OK"
    EXPECT_EQ(propose("click 150 66\nclick 150 66"), "OLD.WAV");  // a file of the list
    EXPECT_EQ(propose("key esc"), "");
    // The field edits the proposed name; a pattern typed there lists those files instead.
    EXPECT_EQ(propose("key f10\nkey end\nkey backspace\nkey backspace\nkey backspace\ntype mod\nkey enter"),
              "SONG.MOD");
    const std::string clear = "key del\nkey del\nkey del\nkey del\nkey del\nkey del\nkey del\nkey del\n";
    EXPECT_EQ(propose("key f10\n" + clear + "type *.mod\nkey enter\nkey home\nkey enter"), "A.MOD");
}

}  // namespace
