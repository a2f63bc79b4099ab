#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/screenshot.h"
#include "shell/editor_harness.h"

namespace {

const std::string Replay = std::string(ORVANE_BINARY_DIR) + "/tools/orvane-replay";

std::string WriteFile(const std::string& name, const std::string& text) {
    const std::string path = (ScratchDir() / name).string();
    std::ofstream(path) << text;
    return path;
}

int RunReplay(const std::string& arguments, const std::string& errPath) {
    const int status = std::system((Replay + " " + arguments + " 2>" + errPath).c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ReplayTool, ExitCodesShotsAndSound) {
    const std::string err = (ScratchDir() / "stderr.txt").string();
    const std::string shot = (ScratchDir() / "shot.png").string();
    const std::string wav = (ScratchDir() / "run.wav").string();

    // A bad line stops the run before it starts and names the line.
    const std::string bad = WriteFile("bad.script", "wait 1\nfrobnicate\n");
    EXPECT_EQ(RunReplay(bad, err), 2);
    EXPECT_EQ(Slurp(err).rfind(bad + ":2: ", 0), 0u) << Slurp(err);

    // An exhausted script ends the run with 0; the shot holds the main screen.
    const std::string looks = WriteFile("looks.script", "wait 1\nshot " + shot + "\n");
    EXPECT_EQ(RunReplay(looks + " -- " + MissingModuleName(), err), 0);
    std::vector<uint8_t> picture(320 * 200);
    ASSERT_TRUE(platform::ReadIndexedPng(shot, picture.data(), nullptr));
    EXPECT_EQ(picture[319], 15);             // the frame's light top edge
    EXPECT_EQ(picture[0], 8);                // the pointer's outline at (0, 0)
    EXPECT_EQ(picture[113 * 320 + 100], 5);  // the current-row band of track 2

    // Alt-X ends the program with its own exit code; the sound of the run is kept.
    const std::string quit = WriteFile("quit.script", "wait 35\nkey alt-x\n");
    EXPECT_EQ(RunReplay(quit + " --wav " + wav, err), 0);
    const std::string riff = Slurp(wav);
    ASSERT_GT(riff.size(), 44u + 8000u);  // half a second or more of 8-bit samples
    EXPECT_EQ(riff.substr(0, 4), "RIFF");
    EXPECT_EQ(riff.substr(8, 4), "WAVE");
}

// The sample rate in a WAV file's header.
uint32_t WavRate(const std::string& bytes) {
    if (bytes.size() < 28) return 0;
    uint32_t rate = 0;
    for (int i = 3; i >= 0; --i) rate = rate * 256 + static_cast<uint8_t>(bytes[static_cast<size_t>(24 + i)]);
    return rate;
}

TEST(ReplayTool, PlaysThroughTheProgramsDefaultDevice) {
    const std::string err = (ScratchDir() / "stderr.txt").string();
    const std::string wav = (ScratchDir() / "device.wav").string();
    const std::string play = WriteFile("device.script", "wait 2\nkey f4\nwait 35\nkey esc\nwait 2\n");
    const std::string song = std::string(ORVANE_SOURCE_DIR) + "/examples/demo.mod";
    // The Sound Blaster's 1,000,000 / (256 - 197) Hz without an option, as the program plays;
    // the speaker's 1,193,182 / 72 Hz with /S, the Covox's with /C.
    const struct {
        std::string option;
        uint32_t rateHz;
    } cases[] = {{"", 16949}, {" /S", 16572}, {" /C", 16572}};
    for (const auto& c : cases) {
        ASSERT_EQ(RunReplay(play + " --wav " + wav + " -- " + song + c.option, err), 0) << c.option;
        EXPECT_EQ(WavRate(Slurp(wav)), c.rateHz) << c.option;
    }
}

TEST(ReplayTool, AKeyWhileAButtonIsHeldLetsTheReleaseThrough) {
    const std::string err = (ScratchDir() / "stderr.txt").string();
    // A volume button held (the repeat waits through delays), a key typed meanwhile, then the
    // release: the run must reach the release and end instead of repeating for ever.
    const std::string scripts[] = {
        "move 108 64\npress\nwait 1\nkey a\nrelease\n",
        "move 51 64\npress\nwait 1\nkey a\nrelease\n",
        "move 108 64\npress\nwait 1\nkey alt-w\nrelease\nwait 1\nkey esc\n",
    };
    for (const std::string& text : scripts) {
        const std::string script = WriteFile("held.script", text);
        const int status = std::system(
            ("timeout 60 " + Replay + " " + script + " -- " + MissingModuleName() + " 2>" + err).c_str());
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << text;
    }
}

TEST(ReplayTool, FailuresAreReportedAndLoseNothing) {
    const std::string err = (ScratchDir() / "stderr.txt").string();
    const auto first = [&] {
        const std::string text = Slurp(err);
        return text.substr(0, text.find('\n'));
    };
    // The line of orvane-replay's own, after anything the program said.
    const auto said = [&] {
        const std::string text = Slurp(err);
        const size_t at = text.find("orvane-replay: ");
        return at == std::string::npos ? text : text.substr(at, text.find('\n', at) - at);
    };

    // A picture that cannot be written ends the run there, with a message and exit code 1.
    const std::string lost = WriteFile("lost.script", "wait 1\nshot /nonexistent-orvane-dir/a.png\nwait 1\n");
    EXPECT_EQ(RunReplay(lost + " -- " + MissingModuleName(), err), 1);
    EXPECT_EQ(said(), "orvane-replay: cannot write /nonexistent-orvane-dir/a.png: No such file or directory");

    // Command-line errors, a script that is a folder and a bad line all give 2.
    std::filesystem::create_directories(ScratchDir() / "folder.script");
    EXPECT_EQ(RunReplay((ScratchDir() / "folder.script").string(), err), 2);
    EXPECT_EQ(first(),
              "orvane-replay: cannot read " + (ScratchDir() / "folder.script").string() + ": Is a directory");
    EXPECT_EQ(RunReplay("", err), 2);
    EXPECT_EQ(first().rfind("orvane-replay: ", 0), 0u) << first();
    EXPECT_EQ(RunReplay(lost + " --frobnicate", err), 2);
    const std::string day = WriteFile("day.script", "wait 6048001\n");
    EXPECT_EQ(RunReplay(day, err), 2);
    EXPECT_EQ(first().rfind(day + ":1: wait takes a number of pictures from 0 to 6048000", 0), 0u) << first();
    const std::string huge = WriteFile("huge.script", "wait 1\nkey alt-f99999999999\n");
    EXPECT_EQ(RunReplay(huge, err), 2);
    EXPECT_EQ(first().rfind(huge + ":2: unknown key", 0), 0u) << first();

    // A WAV that cannot be written is named; the old file and its folder stay as they were.
    const std::string quit = WriteFile("quiet.script", "wait 35\nkey alt-x\n");
    const std::string old = WriteFile("old.wav", "old sound");
    const int status = std::system(("ulimit -f 8; trap '' XFSZ; exec " + Replay + " " + quit + " --wav " +
                                    old + " -- " + MissingModuleName() + " 2>" + err)
                                       .c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);
    EXPECT_EQ(said(), "orvane-replay: cannot write " + old + ": File too large");
    EXPECT_EQ(Slurp(old), "old sound");
    for (const auto& entry : std::filesystem::directory_iterator(ScratchDir()))
        EXPECT_EQ(entry.path().filename().string().rfind(".orvane", 0), std::string::npos) << entry.path();
}

}  // namespace
