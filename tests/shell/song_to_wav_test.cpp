// Alt-W: the song written to a WAV file from the main screen, byte for byte as the render tool
// writes it for the same device.
#include "shell/song_to_wav.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>

#include "instrument/sample_files.h"
#include "module/mod_writer.h"
#include "platform/safe_file.h"
#include "playback/output.h"
#include "playback/sequencer.h"
#include "playback/standard/standard_output.h"
#include "shown_picture.h"
#include "support/module_builder.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(WavName, TheModulesNameWithWavForItsExtension) {
    struct Case {
        const char* module;
        const char* wav;
    };
    const Case cases[] = {
        {"SONG.MOD", "SONG.WAV"},
        {"song.mod", "song.WAV"},
        {"A.B.MOD", "A.B.WAV"},
        {"NONAME", "NONAME.WAV"},
        {"MODS.OLD/SONG", "MODS.OLD/SONG.WAV"},  // a dot in a folder is no extension
        {"C:\\MODS\\SONG.MOD", "C:\\MODS\\SONG.WAV"},
    };
    for (const Case& c : cases) EXPECT_EQ(WavNameFor(c.module), c.wav) << c.module;
}

// SHORT.MOD plays a sample for 64 one-tick rows (about 1.3 s); LONG.MOD the same at 31 ticks
// a row (about 40 s), long enough for the progress window. Both in a scratch folder that is
// the current one.
class SongToWavTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        tool_ = fs::path(ORVANE_BINARY_DIR) / "tools" / "orvane-mod";
        previous_ = fs::current_path();
        root_ = fs::temp_directory_path() / ("orvane-song-wav-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        fs::current_path(root_);
        const std::vector<int8_t> sample = {100, -100, 50, -50, 25, -25, 0, 90};
        ASSERT_TRUE(SaveModuleFile(
            "SHORT.MOD",
            ModuleBuilder().Sample(1, "S", sample, 64, 0, 8).Cell(0, 0, "C-2", 1, 0xF, 1).Get()));
        ASSERT_TRUE(SaveModuleFile(
            "LONG.MOD",
            ModuleBuilder().Sample(1, "S", sample, 64, 0, 8).Cell(0, 0, "C-3", 1, 0xF, 31).Get()));
    }
    void TearDown() override {
        platform::SetSafeWriteFaultAfterBytes(-1);
        UseStandardEngine = false;
        fs::current_path(previous_);
        fs::remove_all(root_);
        HeadlessTest::TearDown();
    }

    void Start(const std::vector<std::string>& args) {
        Script("wait 1\n");
        RunEditor(args);
    }
    RunEnd Run(const std::string& script) {
        Script(script);
        return ContinueEditor();
    }
    // What "orvane-mod render" writes for the module on the device.
    Bytes Rendered(const std::string& module, const std::string& device) {
        const std::string command = tool_.string() + " render " + module + " --device " + device +
                                    " -o REFERENCE.WAV > /dev/null 2>&1";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
        Bytes bytes = FileBytes("REFERENCE.WAV");
        fs::remove("REFERENCE.WAV");
        return bytes;
    }
    static std::set<std::string> Folder() {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(".")) names.insert(entry.path().filename().string());
        return names;
    }

    fs::path tool_;
    fs::path previous_;
    fs::path root_;
};

TEST_F(SongToWavTest, EnterWritesWhatTheRenderToolWritesForTheDevice) {
    if (!fs::exists(tool_)) GTEST_SKIP() << "orvane-mod is not built";
    struct Case {
        const char* module;
        const char* option;  // on the command line; empty for the start-up device
        uint8_t device;
        const char* toolDevice;
    };
    const Case cases[] = {
        {"SHORT.MOD", "/C", DeviceCovox, "covox"},
        {"SHORT.MOD", "/S", DeviceSpeaker, "speaker"},
        {"SHORT.MOD", "", DeviceSoundBlaster, "sb"},
        {"LONG.MOD", "/C", DeviceCovox, "covox"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.module) + " " + c.toolDevice);
        headless::Reset();
        std::vector<std::string> args = {"orvane", c.module};
        if (*c.option != 0) args.emplace_back(c.option);
        Start(args);
        OutputDevice = c.device;
        // The selector proposes the module's name with ".WAV"; Enter takes it. The long song
        // takes a piece of the render per millisecond of the platform's clock.
        Run("key alt-w\nkey enter\nwait 140\n");
        const std::string wav = fs::path(c.module).replace_extension(".WAV").string();
        const Bytes written = FileBytes(wav);
        ASSERT_GT(written.size(), 44u);
        EXPECT_EQ(written, Rendered(c.module, c.toolDevice));
        EXPECT_EQ(OutputDevice, c.device);
        EXPECT_EQ(Playing, 0);
        fs::remove(wav);
    }
}

TEST_F(SongToWavTest, WithTheStandardEngineItWritesWhatThatEngineRendersAtTheAudioRate) {
    if (!fs::exists(tool_)) GTEST_SKIP() << "orvane-mod is not built";
    Start({"orvane", "SHORT.MOD"});
    UseStandardEngine = true;
    Run("key alt-w\nkey enter\nwait 140\n");
    const Bytes written = FileBytes("SHORT.WAV");
    ASSERT_GT(written.size(), 44u);
    // 16-bit mono at the audio device's rate: 48,000 Hz without a device.
    EXPECT_EQ(written[34], 16);
    EXPECT_EQ(written, Rendered("SHORT.MOD", "sb --engine standard --rate 48000"));
}

TEST_F(SongToWavTest, TheUsersWorkReachesTheDiskAndRendersAreLeftToTheSystem) {
    Start({"orvane", "SHORT.MOD"});
    const auto flushedBy = [](const std::function<void()>& write) {
        const uint64_t before = platform::SafeFilesFlushed();
        write();
        return platform::SafeFilesFlushed() - before;
    };
    // The module (F2 on its own name) and samples of every format: on the disk before the
    // commit reports success.
    TheModule->patterns[0][3][0].note = 0x21;
    EXPECT_EQ(flushedBy([&] { Run("key f2\nkey enter\n"); }), 1u);
    EXPECT_TRUE(ModuleSaved);
    for (const char* name : {"S.SMP", "S.VOC", "S.WAV"})
        EXPECT_EQ(flushedBy([&] { ASSERT_TRUE(WriteSampleFile(Instrument(*TheModule, 1), name)); }), 1u)
            << name;
    // The song's sound through either engine, and a picture of the screen: written, not waited for.
    for (const bool standardEngine : {false, true}) {
        UseStandardEngine = standardEngine;
        fs::remove("SHORT.WAV");
        EXPECT_EQ(flushedBy([&] { Run("key alt-w\nkey enter\nwait 140\n"); }), 0u) << standardEngine;
        EXPECT_TRUE(fs::exists("SHORT.WAV"));
    }
    EXPECT_EQ(flushedBy([] { ASSERT_TRUE(headless::WriteShot("SHOT.PNG")); }), 0u);
}

TEST_F(SongToWavTest, TheSelectorProposesTheName) {
    std::ofstream("OLD.WAV") << "x";
    Start({"orvane", "SHORT.MOD"});
    const Bytes picture = PictureAfter("key alt-w\nwait 1\n");
    EXPECT_EQ(TextIn(picture, 122, 53, 9), AsShown("SHORT.WAV"));
    // Esc there leaves no file.
    Run("key alt-w\nkey esc\n");
    EXPECT_EQ(Folder(), (std::set<std::string>{"LONG.MOD", "OLD.WAV", "SHORT.MOD"}));
}

TEST_F(SongToWavTest, AFileThatIsThereIsReplacedOnlyAfterOui) {
    std::ofstream("SHORT.WAV") << "old";
    Start({"orvane", "SHORT.MOD"});
    // "REMPLACER SHORT.WAV ?": 21 characters in a window 92 wide.
    const Bytes question = PictureAfter("key alt-w\nkey enter\n");
    EXPECT_EQ(TextIn(question, 160 - 46 + 4, 68, 21), AsShown("REMPLACER SHORT.WAV ?"));
    for (const std::string answer : {"key n\n", "key esc\n"}) {
        Run("key alt-w\nkey enter\n" + answer + "wait 140\n");
        EXPECT_EQ(FileBytes("SHORT.WAV"), Bytes({'o', 'l', 'd'}));
    }
    Run("key alt-w\nkey enter\nkey o\nwait 140\n");
    EXPECT_GT(FileBytes("SHORT.WAV").size(), 44u);
}

TEST_F(SongToWavTest, ALongSongShowsItsProgressAndEscStopsWithoutAFile) {
    std::ofstream("LONG.WAV") << "old";
    Start({"orvane", "LONG.MOD"});
    // The old file is there: the question first, OUI.
    const Bytes picture = PictureAfter("key alt-w\nkey enter\nkey o\nwait 2\n");
    EXPECT_EQ(TextIn(picture, 108, 88, 9), AsShown("ESC STOPS"));
    EXPECT_EQ(At(picture, 109, 97), 9);  // part of the bar is filled
    EXPECT_NE(At(picture, 210, 97), 9);  // not all of it
    // The script ended with the window open: nothing was written either.
    EXPECT_EQ(FileBytes("LONG.WAV"), Bytes({'o', 'l', 'd'}));
    Run("key alt-w\nkey enter\nkey o\nwait 1\nkey esc\nwait 140\n");
    EXPECT_EQ(FileBytes("LONG.WAV"), Bytes({'o', 'l', 'd'}));
    EXPECT_EQ(Folder(), (std::set<std::string>{"LONG.MOD", "LONG.WAV", "SHORT.MOD"}));
    EXPECT_EQ(Playing, 0);
}

// The error box's two lines: the message, and the reason under it.
std::string BoxLines(const Bytes& box, const std::string& message, const std::string& reason) {
    const int w = static_cast<int>(std::max(message.size(), reason.size()) + 2) * 4;
    const int x = 160 - w / 2 + 4;
    return TextIn(box, x, 74, static_cast<int>(message.size())) + " " +
           TextIn(box, x, 82, static_cast<int>(reason.size()));
}

TEST_F(SongToWavTest, AFailedWriteShowsTheReasonAndKeepsTheOldFile) {
    std::ofstream("SHORT.WAV") << "old";
    Start({"orvane", "SHORT.MOD"});
    platform::SetSafeWriteFaultAfterBytes(1000);
    const Bytes box = PictureAfter("key alt-w\nkey enter\nkey o\n");
    EXPECT_EQ(BoxLines(box, "CANNOT WRITE SHORT.WAV", "No space left on device"),
              AsShown("CANNOT WRITE SHORT.WAV No space left on device"));
    EXPECT_EQ(FileBytes("SHORT.WAV"), Bytes({'o', 'l', 'd'}));
    platform::SetSafeWriteFaultAfterBytes(-1);

    // A folder of that name cannot be written over.
    fs::remove("SHORT.WAV");
    fs::create_directory("SHORT.WAV");
    const Bytes folderBox = PictureAfter("key alt-w\nkey enter\n");
    EXPECT_EQ(BoxLines(folderBox, "CANNOT WRITE SHORT.WAV", "Is a directory"),
              AsShown("CANNOT WRITE SHORT.WAV Is a directory"));
    EXPECT_TRUE(fs::is_directory("SHORT.WAV"));
    EXPECT_EQ(Folder(), (std::set<std::string>{"LONG.MOD", "SHORT.MOD", "SHORT.WAV"}));

    // Nor is the module's own file, whatever name is typed for it.
    const Bytes song = FileBytes("SHORT.MOD");
    const Bytes itselfBox = PictureAfter(
        "key alt-w\nkey f10\nkey end\nkey backspace\nkey backspace\n"
        "key backspace\ntype MOD\nkey enter\n");
    EXPECT_EQ(BoxLines(itselfBox, "CANNOT WRITE SHORT.MOD", "it is the module itself"),
              AsShown("CANNOT WRITE SHORT.MOD it is the module itself"));
    EXPECT_EQ(FileBytes("SHORT.MOD"), song);
}

}  // namespace
