/*
 * Starts the editor headless with different argument lists and checks the state it settles into:
 * module, file name, output device, palette, screen and standard error. The two rules that read
 * the arguments are first tried alone; the StartupTest cases then go through the whole start.
 * Those set a script before RunEditor, because the run lasts only as long as the script, and read
 * the editor's globals afterwards. Loops that start it repeatedly call headless::Reset before each
 * start.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "gui/framebuffer.h"
#include "gui/widgets.h"
#include "module/mod_writer.h"
#include "platform/console.h"
#include "platform/directory.h"
#include "platform/video.h"
#include "playback/output.h"
#include "shell/editor_harness.h"
#include "support/headless_test.h"
#include "support/module_builder.h"

namespace {

struct FileNameCase {
    std::vector<std::string> args;
    std::string expected;
};

// A dot anywhere counts, even one in a folder: C:\A.B\SONG stays without an extension. An empty
// argument gives the same name as none, and an option in first place is taken for a name like any
// other.
TEST(ModuleFileNameRule, FirstArgumentWithModAppendedOnlyWithoutAnyDot) {
    const std::vector<FileNameCase> cases = {
        {{"orvane"}, "NONAME.MOD"},           {{"orvane", ""}, "NONAME.MOD"},
        {{"orvane", "SONG"}, "SONG.MOD"},     {{"orvane", "song"}, "song.MOD"},
        {{"orvane", "SONG.M15"}, "SONG.M15"}, {{"orvane", "C:\\A.B\\SONG"}, "C:\\A.B\\SONG"},
        {{"orvane", "/C", "SONG"}, "/C.MOD"}, {{"orvane", "/S"}, "/S.MOD"},
    };
    for (const FileNameCase& c : cases)
        EXPECT_EQ(ModuleFileNameFrom(c.args), c.expected) << c.args.size() << " arguments";
}

// The result is 1 for /C, 0 for /S and -1 for neither, with small letters accepted as well.
// Earlier arguments have no say: /S then /C gives 1, while /C before a song name gives -1.
TEST(OutputOption, OnlyTheLastArgumentWholeAndCaseSensitive) {
    EXPECT_EQ(OutputOptionFrom({"orvane"}), -1);
    EXPECT_EQ(OutputOptionFrom({"orvane", "SONG", "/c"}), 1);
    EXPECT_EQ(OutputOptionFrom({"orvane", "SONG", "/C"}), 1);
    EXPECT_EQ(OutputOptionFrom({"orvane", "SONG", "/s"}), 0);
    EXPECT_EQ(OutputOptionFrom({"orvane", "SONG", "/S", "/C"}), 1);
    EXPECT_EQ(OutputOptionFrom({"orvane", "SONG", "/C", "/S"}), 0);
    EXPECT_EQ(OutputOptionFrom({"orvane", "SONG", "/X"}), -1);
    EXPECT_EQ(OutputOptionFrom({"orvane", "/C", "SONG"}), -1);
    EXPECT_EQ(OutputOptionFrom({"orvane", "SONG", "/CC"}), -1);
    EXPECT_EQ(OutputOptionFrom({"orvane", "/S"}), 0);
}

class StartupTest : public HeadlessTest {};

TEST_F(StartupTest, FailedFirstLoadIsSilentAndLeavesTheEmptyModuleSaved) {
    Script("wait 1\n");
    const RunEnd end = RunEditor({"orvane", MissingModuleName()});
    // The run stopped because the script ran out, not because the editor quit.
    EXPECT_FALSE(end.exited);
    EXPECT_TRUE(ModuleSaved);
    EXPECT_EQ(ModuleFileName, MissingModuleName());
    EXPECT_EQ(TheModule->patternCount, 1);
    EXPECT_EQ(TheModule->orders[0], 0);
    EXPECT_EQ(TheModule->orders[1], 99);
    EXPECT_EQ(Instrument(*TheModule, 1).volume, 64);
    EXPECT_EQ(OpenWindowCount(), 0);
    EXPECT_EQ(SampleMask, "*.SMP");
    EXPECT_FALSE(platform::BreakCheck());
    EXPECT_EQ(platform::BiosVideoModeByte(), platform::PictureMode);
}

TEST_F(StartupTest, AModuleThatCannotBeReadGetsOneLineOnStandardErrorSayingWhy) {
    const std::string dir = ScratchDir().string();
    const std::string text = dir + "/NOTES.TXT";
    std::FILE* f = std::fopen(text.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("not a module at all\n", f);
    std::fclose(f);
    // The dot in the name keeps the name rule from adding anything, so the message can be compared
    // with the very path given here.
    const std::string folder = dir + "/SONGS.MOD";
    std::filesystem::create_directory(folder);
    ModuleBuilder song;
    const std::string good = dir + "/GOOD.MOD";
    ASSERT_TRUE(SaveModuleFile(good, song.Get()));
    struct Case {
        std::vector<std::string> args;
        std::string note;
    };
    const std::vector<Case> cases = {
        {{"orvane", MissingModuleName()},
         "cannot load " + MissingModuleName() + ": No such file or directory\n"},
        {{"orvane", folder}, "cannot load " + folder + ": is a directory\n"},
        {{"orvane", text}, "cannot load " + text + ": not a module, or a damaged one\n"},
        {{"orvane", good}, ""},
        {{"orvane"}, ""},        // NONAME.MOD, not asked for, is not missed
        {{"orvane", "/S"}, ""},  // an option alone is tried as a name silently
    };
    for (const Case& c : cases) {
        headless::Reset();
        Script("wait 1\n");
        // Capture starts before the run and ends when the text is fetched, so each case sees only
        // its own output; an empty note demands silence.
        testing::internal::CaptureStderr();
        RunEditor(c.args);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.note) << c.args.back();
        EXPECT_TRUE(ModuleSaved) << c.args.back();
    }
}

TEST_F(StartupTest, StateAndPaletteAtStart) {
    Script("wait 1\n");
    RunEditor({"orvane", MissingModuleName()});
    EXPECT_EQ(CurrentInstrument, 1);
    EXPECT_EQ(WaveZoom, 5);
    EXPECT_EQ(WaveScroll, 0);
    EXPECT_EQ(BlockPattern, -1);
    EXPECT_EQ(BlockTrack, -1);
    EXPECT_EQ(BlockBeginRow, -1);
    EXPECT_EQ(BlockEndRow, -1);
    EXPECT_FALSE(ShiftDown);
    EXPECT_EQ(StartDirectory, platform::GetCurrentDir());
    // The level-bar scale: red to yellow over 32..56, yellow to green over 56..63.
    uint8_t rgb[3];
    // The entries between the ends pin the rounding. Index 36 is 4 of 24 steps past 32: green is
    // 63 * 4 / 24 = 10.5, cut to 10, and blue is 7 less the whole part of 7 * 4 / 24, so 6. From
    // 56 on red falls by 9 an entry, giving 54 at 57.
    const struct {
        int index;
        uint8_t r, g, b;
    } expected[] = {{32, 63, 0, 7},  {36, 63, 10, 6}, {44, 63, 31, 4}, {55, 63, 60, 1},
                    {56, 63, 63, 0}, {57, 54, 63, 0}, {63, 0, 63, 0},  {5, 42, 0, 42}};
    for (const auto& e : expected) {
        ReadPalette(static_cast<uint8_t>(e.index), 1, rgb);
        EXPECT_EQ(rgb[0], e.r) << e.index;
        EXPECT_EQ(rgb[1], e.g) << e.index;
        EXPECT_EQ(rgb[2], e.b) << e.index;
    }
}

TEST_F(StartupTest, LoadsTheNamedModuleAndShowsIt) {
    ModuleBuilder song;
    song.Name("MY TUNE").Pattern(0).Cell(0, 0, "C-2", 1, 0xC, 64).Pattern(1).Orders({0, 1, 0});
    const std::string path = (ScratchDir() / "TUNE.MOD").string();
    ASSERT_TRUE(SaveModuleFile(path, song.Get()));

    Script("wait 1\n");
    // The four characters of .MOD are cut off so that the start has to add them again, which works
    // only while the scratch path has no dot.
    RunEditor({"orvane", path.substr(0, path.size() - 4)});
    EXPECT_TRUE(ModuleSaved);
    EXPECT_EQ(ModuleFileName, path);
    EXPECT_EQ(TheModule->patternCount, 2);
    // The octave is in the high four bits and the semitone in the low four, so C-2 is 0x20.
    EXPECT_EQ(TheModule->patterns[0][0][0].note, 0x20);
    // The module name field: 20 characters centred in 83 pixels from x 64.
    EXPECT_EQ(ScreenText(66, 177, 20), AsShown("MY TUNE             "));
    // The first row's cell on the centre line.
    EXPECT_EQ(ScreenText(28, 115, 12, 14), AsShown("C-2 01 VOL64"));
    // The order table around position 0.
    EXPECT_EQ(ScreenText(159, 177, 2), AsShown("--"));
    // Nothing comes before position 0, hence the dashes; this slot and the next, 21 pixels on,
    // show the patterns of orders 0 and 1.
    EXPECT_EQ(ScreenText(180, 177, 2), AsShown("00"));
    EXPECT_EQ(ScreenText(201, 177, 2), AsShown("01"));
}

}  // namespace

namespace {

struct DeviceCase {
    std::vector<std::string> args;
    int device;  // -1: the device found by the probe
    const char* fileName;
};

TEST_F(StartupTest, OutputOptionOnTheCommandLine) {
    Script("wait 1\n");
    RunEditor({"orvane"});
    // Kept from a start without options, since later starts overwrite OutputDevice; cases marked
    // -1 must come back to this device.
    const uint8_t detected = OutputDevice;
    const std::vector<DeviceCase> cases = {
        {{"orvane", "SONG", "/c"}, DeviceCovox, "SONG.MOD"},
        {{"orvane", "SONG", "/S", "/C"}, DeviceCovox, "SONG.MOD"},
        {{"orvane", "SONG", "/C", "/s"}, DeviceSpeaker, "SONG.MOD"},
        {{"orvane", "SONG", "/X"}, -1, "SONG.MOD"},
        {{"orvane", "/C", "SONG"}, -1, "/C.MOD"},
        {{"orvane", "/S"}, DeviceSpeaker, "/S.MOD"},
    };
    for (const DeviceCase& c : cases) {
        headless::Reset();
        Script("wait 1\n");
        RunEditor(c.args);
        EXPECT_EQ(OutputDevice, c.device < 0 ? detected : c.device) << c.args.back();
        EXPECT_EQ(ModuleFileName, c.fileName);
        EXPECT_TRUE(ModuleSaved);
    }
}

}  // namespace
