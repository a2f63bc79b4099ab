/*
 * Exercises the platform layer without real devices: a virtual clock counts time in units and
 * moves on when a test delays, waits for a picture or waits for input. Scripts supply keys, mouse
 * actions, waits and screenshots, carried out step by step as input or pictures are asked for;
 * running past the last step throws ScriptEnded, which several tests use as proof that nothing is
 * left. Sound, tones and pictures are recorded, so counts and times can be compared exactly. The
 * audio and raw key handlers write to globals, and tests clear the ones they read.
 */
#include "platform/headless/headless.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <vector>

#include "platform/audio.h"
#include "platform/console.h"
#include "platform/input.h"
#include "platform/memory.h"
#include "platform/screenshot.h"
#include "platform/video.h"
#include "support/headless_test.h"

namespace {

class Headless : public HeadlessTest {};

// A handler that counts the samples it is asked for and writes a ramp.
int HandlerCalls = 0;
// Runs on from call to call, so a sample's value is its position in the stream modulo 256, however
// the stream is cut into requests. Tests set it to 0 before installing the handler.
int HandlerSamples = 0;
void CountingHandler(uint8_t* out, int count) {
    ++HandlerCalls;
    for (int i = 0; i < count; ++i) out[i] = static_cast<uint8_t>(HandlerSamples++);
}

TEST_F(Headless, VirtualClockPullsExactlyTheSamplesTimeConsumes) {
    HandlerSamples = 0;
    platform::AudioSetRate(1193182, 72);
    platform::AudioSetHandler(CountingHandler);
    // Seventy pictures make one second of virtual time.
    for (int i = 0; i < 70; ++i) platform::VideoWaitRetrace();
    // One second at 1193182 / 72 Hz is 16571.97 samples: 16571 are due.
    EXPECT_EQ(headless::CapturedAudio().size(), 16571u);
    EXPECT_EQ(HandlerSamples, 16571);
    platform::Delay(1000);
    // 33143 is one more than twice 16571: the fraction left after the first second counts towards
    // the next, so no sample is lost to rounding.
    EXPECT_EQ(headless::CapturedAudio().size(), 33143u);  // floor(2 * 16571.97)
    // Delay shows pictures too: 70 from the loop and 70 from the second of delay.
    EXPECT_EQ(headless::PicturesShown(), 140u);

    // A change of rate counts afresh from that moment.
    const size_t before = headless::CapturedAudio().size();
    platform::AudioSetRate(1000000, 59);
    headless::AdvanceTime(70000);
    // 70000 units are one second, which gives 16949.15 samples. Had the 0.94 sample left from the
    // old rate been carried over, the sum would have reached 16950.
    EXPECT_EQ(headless::CapturedAudio().size() - before, 16949u);
    ASSERT_EQ(headless::CapturedRates().size(), 2u);
    EXPECT_EQ(headless::CapturedRates()[1].firstSample, before);
    EXPECT_EQ(headless::CapturedRates()[1].numerator, 1000000u);
}

TEST_F(Headless, WithoutHandlerTheStreamCarriesSilenceOrTheTone) {
    headless::AdvanceTime(headless::UnitsPerMs * 10);
    const auto& audio = headless::CapturedAudio();
    ASSERT_FALSE(audio.empty());
    for (uint8_t s : audio) EXPECT_EQ(s, 128);
    headless::ClearCapturedAudio();
    platform::ToneOn(400);
    platform::Delay(10);
    platform::ToneOff();
    std::set<uint8_t> levels(headless::CapturedAudio().begin(), headless::CapturedAudio().end());
    // A square wave has just two levels; 10 ms at 400 Hz hold four periods, enough to meet both.
    EXPECT_EQ(levels.size(), 2u);
    ASSERT_EQ(headless::ToneEvents().size(), 2u);
    EXPECT_EQ(headless::ToneEvents()[0].frequencyHz, 400);
    EXPECT_EQ(headless::ToneEvents()[1].frequencyHz, 0);
    EXPECT_EQ(headless::ToneEvents()[1].time - headless::ToneEvents()[0].time, 10 * headless::UnitsPerMs);
}

TEST_F(Headless, MemoryLimitMakesAllocationFail) {
    headless::SetMemoryLimit(4096);
    const uint16_t a = platform::BlockAllocate(128);  // 2048 bytes
    const uint16_t b = platform::BlockAllocate(128);
    EXPECT_NE(a, 0);
    EXPECT_NE(b, 0);
    EXPECT_NE(a, b);
    // A paragraph is 16 bytes, so two blocks of 2048 bytes fill the limit of 4096 and even one
    // paragraph more fails. Failure is the handle 0, so 0 cannot name a block.
    EXPECT_EQ(platform::BlockAllocate(1), 0);
    platform::BlockFree(a);
    const uint16_t c = platform::BlockAllocate(128);
    EXPECT_NE(c, 0);
    EXPECT_EQ(platform::BlockSize(c), 2048u);
    EXPECT_EQ(platform::BlockAllocate(platform::MaxBlockParagraphs + 1), 0);
    platform::BlockFree(0);  // harmless
    EXPECT_EQ(platform::BlockData(0), nullptr);
}

// Lines count from 1, and comments and empty lines count too: jump after a comment and an empty
// line is reported at 3. Good lines before the bad one do not help; the script as a whole is
// refused.
TEST_F(Headless, BadScriptLinesNameTheirLine) {
    struct Case {
        std::string text;
        int line;
    };
    std::string manyShifts;
    for (int i = 0; i < 20000; ++i) manyShifts += "shift+";
    const Case cases[] = {
        {"key a\nkey nosuchkey\n", 2},
        {"# comment\n\njump 3\n", 3},
        {"move 10\n", 1},
        {"wait -1\n", 1},
        {"click 1 2 middle\n", 1},
        {"shift sideways\n", 1},
        {"key a\ntype\n", 2},
        {"move x 3\n", 1},
        {"press left right\n", 1},
        {"wait 6048001\n", 1},
        {"wait 99999999999\n", 1},
        // Numbers too long for any integer, and Shift held over and over.
        {"wait 1\nkey f99999999999\n", 2},
        {"key alt-f99999999999\n", 1},
        {"key ctrl-f99999999999\n", 1},
        {"key shift+f99999999999\n", 1},
        {"key f11\n", 1},
        {"key alt-f0\n", 1},
        {"key shift+shift+a\n", 1},
        {"key ctrl-5\n", 1},
        {"key a\nkey " + manyShifts + "a\n", 2},
        {"key a\r\nkey nosuchkey\r\n", 2},
    };
    for (const Case& c : cases) {
        headless::ScriptError error;
        EXPECT_FALSE(headless::LoadScript(c.text, error)) << c.text.substr(0, 40);
        EXPECT_EQ(error.line, c.line) << c.text.substr(0, 40);
        EXPECT_FALSE(error.message.empty());
        EXPECT_LT(error.message.size(), 100u) << "a long word is shown cut";
    }
    headless::ScriptError error;
    // The limit is 24 hours at 70 pictures a second: 86400 * 70 = 6048000. One picture more is
    // refused in the table above.
    EXPECT_TRUE(headless::LoadScript(
        "# all good\nkey shift+down\nkey alt-f5\nkey ctrl-k\ntype Hi there\nwait 6048000\n", error))
        << "a day of pictures is the longest wait";
}

// The script reader's fuzz seeds and the inputs that once broke it: each is read whole or
// refused at a line, with a short message.
TEST_F(Headless, KeptFuzzInputsOfTheScriptReaderAreReadOrRefused) {
    const std::filesystem::path folder = ORVANE_SOURCE_DIR "/tests/data/fuzz-regressions/script";
    int inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // The file name holds the verdict: names starting with crash- or seed-bad- must be
        // refused, any other must load. A new input has to be named accordingly.
        const bool refused = name.starts_with("crash-") || name.starts_with("seed-bad-");
        headless::ScriptError error;
        EXPECT_EQ(headless::LoadScriptFile(entry.path().string(), error), !refused) << name;
        if (refused) {
            EXPECT_GE(error.line, 1) << name;
            EXPECT_LT(error.message.size(), 100u) << name;
        }
        ++inputs;
    }
    // Without this an empty folder would pass with nothing tested.
    EXPECT_GT(inputs, 0);
}

TEST_F(Headless, ScriptFilesMustBeRegularFiles) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("orvane-scripts-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "folder.script");
    // Opening a pipe for reading normally blocks until a writer comes, so the loader has to turn
    // it down without waiting for data.
    ASSERT_EQ(::mkfifo((dir / "pipe.script").c_str(), 0600), 0);
    for (const char* name : {"folder.script", "pipe.script", "missing.script"}) {
        headless::ScriptError error;
        EXPECT_FALSE(headless::LoadScriptFile((dir / name).string(), error)) << name;
        EXPECT_EQ(error.line, 0) << name;
        EXPECT_EQ(error.message.rfind("cannot read " + (dir / name).string() + ": ", 0), 0u) << error.message;
    }
    std::filesystem::remove_all(dir);
}

// A key without a character arrives as two reads, 0 and then the scan code: alt-x gives 0, 45. A
// key with a character needs a single read. Modifiers can change either: tab gives 9 but shift+tab
// gives 0, 15, and f1 has scan code 59 but shift+f1 has 84.
TEST_F(Headless, KeyNamesGiveTheirCharacterAndScanCode) {
    struct Case {
        const char* name;
        uint8_t character, scan;
    };
    // clang-format off
    const Case cases[] = {
        {"a", 'a', 30},       {"A", 'A', 30},        {"z", 'z', 44},        {"5", '5', 6},
        {"enter", 13, 28},    {"esc", 27, 1},        {"tab", 9, 15},        {"backspace", 8, 14},
        {"space", 32, 57},    {"home", 0, 71},       {"up", 0, 72},         {"pgup", 0, 73},
        {"left", 0, 75},      {"right", 0, 77},      {"end", 0, 79},        {"down", 0, 80},
        {"pgdn", 0, 81},      {"ins", 0, 82},        {"del", 0, 83},        {"f1", 0, 59},
        {"f2", 0, 60},        {"f10", 0, 68},        {"shift+f1", 0, 84},   {"shift+f10", 0, 93},
        {"ctrl-f1", 0, 94},   {"ctrl-f2", 0, 95},    {"ctrl-f10", 0, 103},  {"alt-f1", 0, 104},
        {"alt-f2", 0, 105},   {"alt-f3", 0, 106},    {"alt-f10", 0, 113},   {"alt-x", 0, 45},
        {"ctrl-k", 11, 37},   {"shift+tab", 0, 15},  {"shift+a", 'A', 30},
        {"f01", 0, 59},       {"ctrl-a", 1, 30},     {"ctrl-z", 26, 44},    {"ctrl-q", 17, 16},
        {"alt-1", 0, 0x78},   {"alt-9", 0, 0x80},    {"alt-0", 0, 0x81},    {"alt-w", 0, 0x11},
        {"shift+f4", 0, 0x57}, {"shift+f5", 0, 0x58},
    };
    // clang-format on
    for (const Case& c : cases) {
        Script(std::string("key ") + c.name + "\n");
        EXPECT_EQ(platform::ReadKey(), c.character) << c.name;
        if (c.character == 0) {
            EXPECT_EQ(platform::ReadKey(), c.scan) << c.name;
        }
    }
}

TEST_F(Headless, TypeTypesEveryCharacterOfTheLine) {
    Script("type AB\ntype x y\n");
    for (uint8_t expected : {'A', 'B', 'x', ' ', 'y'}) EXPECT_EQ(platform::ReadKey(), expected);
    // At the end of the script ReadKey throws instead of waiting for a key that cannot come.
    EXPECT_THROW(platform::ReadKey(), headless::ScriptEnded);
}

TEST_F(Headless, AShotThatCannotBeWrittenEndsTheScriptThere) {
    platform::VideoSetMode(platform::PictureMode);
    Script("key a\nshot /nonexistent-orvane-dir/x.png\nkey b\n");
    EXPECT_EQ(platform::ReadKey(), 'a');
    EXPECT_THROW(platform::ReadKey(), headless::ScriptEnded) << "the key after the shot is never typed";
    EXPECT_EQ(headless::ScriptFailure(),
              "cannot write /nonexistent-orvane-dir/x.png: No such file or directory");
    Script("key c\n");
    EXPECT_EQ(headless::ScriptFailure(), "") << "a new script starts clean";
}

TEST_F(Headless, SoundIsPulledButNotKeptWithoutCapture) {
    HandlerSamples = 0;
    platform::AudioSetRate(1193182, 72);
    platform::AudioSetHandler(CountingHandler);
    headless::SetAudioCapture(false);
    platform::Delay(1000);
    EXPECT_EQ(HandlerSamples, 16571) << "the stream still runs";
    EXPECT_TRUE(headless::CapturedAudio().empty());
    headless::SetAudioCapture(true);
    platform::Delay(1000);
    EXPECT_EQ(headless::CapturedAudio().size(), 33143u - 16571u);
    // 16571 modulo 256 is 187. The first sample kept is the one right after those dropped, so the
    // handler was not restarted when capture came back.
    EXPECT_EQ(headless::CapturedAudio().front(), static_cast<uint8_t>(16571));
    headless::Reset();
    platform::Delay(10);
    EXPECT_FALSE(headless::CapturedAudio().empty()) << "Reset keeps the sound again";
}

TEST_F(Headless, KeysWaitUntilTheProgramTookThePreviousOne) {
    Script("key a\nkey shift+down\nkey alt-x\nkey f10\n");
    EXPECT_EQ(platform::ReadKey(), 'a');
    EXPECT_FALSE(platform::ShiftState());
    EXPECT_EQ(platform::ReadKey(), 0);
    EXPECT_TRUE(platform::ShiftState());  // held until the program has taken the key
    EXPECT_EQ(platform::ReadKey(), 80);
    // Both bytes of the key have been read, yet Shift stays down until the next key is delivered.
    EXPECT_TRUE(platform::ShiftState());
    EXPECT_EQ(platform::ReadKey(), 0);
    // Fetching the first byte of alt-x moves the script on, which lets go of Shift.
    EXPECT_FALSE(platform::ShiftState());
    EXPECT_EQ(platform::ReadKey(), 45);
    EXPECT_EQ(platform::ReadKey(), 0);
    EXPECT_EQ(platform::ReadKey(), 68);
    EXPECT_THROW(platform::ReadKey(), headless::ScriptEnded);
}

TEST_F(Headless, ClickMovesFirstThenHoldsTheButtonForThreePictures) {
    Script("click 100 50\n");
    // A click takes more than one step: the first wait only moves the pointer and the second
    // presses, so a program sees the pointer in place before the button goes down.
    platform::WaitForInput(platform::UntilNextPicture);
    EXPECT_EQ(platform::MouseRawX(), 200);  // driver units: columns 0..639
    EXPECT_EQ(platform::MouseRawY(), 50);
    EXPECT_EQ(platform::MouseButtons(), 0);
    platform::WaitForInput(platform::UntilNextPicture);
    EXPECT_EQ(platform::MouseButtons(), 1);
    const uint64_t pressedAt = headless::Now();
    while (platform::MouseButtons() != 0) platform::VideoWaitRetrace();
    EXPECT_EQ(headless::Now() - pressedAt, 3 * headless::UnitsPerPicture);
    EXPECT_THROW(platform::WaitForInput(platform::UntilNextPicture), headless::ScriptEnded);
}

TEST_F(Headless, WaitPassesPicturesWithoutInput) {
    for (const int pictures : {5, 1, 0}) {
        Script("wait " + std::to_string(pictures) + "\nkey enter\n");
        const uint64_t start = headless::Now();
        EXPECT_EQ(platform::ReadKey(), 13);
        EXPECT_EQ(headless::Now() - start, pictures * headless::UnitsPerPicture) << pictures;
    }
}

TEST_F(Headless, ScriptsWithCrLfLineEndsReadAsWithLf) {
    Script("# made on another system\r\nwait 2\r\ntype ab\r\n\r\nkey enter\r\nkey shift+f4\r\n");
    const uint64_t start = headless::Now();
    EXPECT_EQ(platform::ReadKey(), 'a');
    EXPECT_EQ(headless::Now() - start, 2 * headless::UnitsPerPicture);
    EXPECT_EQ(platform::ReadKey(), 'b') << "the line end is not typed";
    EXPECT_EQ(platform::ReadKey(), 13);
    EXPECT_EQ(platform::ReadKey(), 0);
    EXPECT_EQ(platform::ReadKey(), 0x57);
    EXPECT_THROW(platform::ReadKey(), headless::ScriptEnded);
}

TEST_F(Headless, ARightButtonDragIsMotionWithTheRightButtonHeld) {
    Script("move 100 40\npress right\nmove 150 40\nmove 200 45\nrelease right\nkey a\n");
    struct Seen {
        int x, y, buttons;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
    // As a screen follows a drag: wait for input, note where the pointer is with which buttons.
    while (!platform::KeyPressed()) {
        platform::WaitForInput(platform::UntilNextPicture);
        seen.push_back({platform::MouseRawX() / 2, platform::MouseRawY(), platform::MouseButtons()});
    }
    // One entry for each of the six script lines, as each wait carries out one. Buttons are bits,
    // 2 being the right one. The last entry repeats because the key leaves the mouse as it was;
    // its arrival ends the loop.
    const std::vector<Seen> expected = {{100, 40, 0}, {100, 40, 2}, {150, 40, 2},
                                        {200, 45, 2}, {200, 45, 0}, {200, 45, 0}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(platform::ReadKey(), 'a');
}

TEST_F(Headless, EndOfScriptLetsGoOfHeldButtonsButNotOfShift) {
    Script("press\n");
    platform::WaitForInput(platform::UntilNextPicture);
    EXPECT_EQ(platform::MouseButtons(), 1);
    platform::VideoWaitRetrace();
    // With the script over, the next picture releases the button; otherwise a program that loops
    // while it is held would not get out.
    EXPECT_EQ(platform::MouseButtons(), 0);

    // The program reads Shift right after the last key, past a picture or two.
    Script("key shift+a\n");
    EXPECT_EQ(platform::ReadKey(), 'A');
    platform::VideoWaitRetrace();
    EXPECT_TRUE(platform::ShiftState());
}

TEST_F(Headless, WhileAButtonIsHeldTheScriptGoesOnBetweenPictures) {
    // A program repeating a held button only waits for pictures, never for input.
    Script("press\nwait 4\nrelease\n");
    platform::WaitForInput(platform::UntilNextPicture);
    int pictures = 0;
    // The bound of 100 stops the test from hanging if the release does not come.
    while (platform::MouseButtons() != 0 && pictures < 100) {
        platform::VideoWaitRetrace();
        ++pictures;
    }
    // Four pictures for the wait and one in which the release is carried out.
    EXPECT_EQ(pictures, 5);
}

std::vector<uint8_t> RawBytes;
void RecordRaw(uint8_t b) {
    RawBytes.push_back(b);
}

TEST_F(Headless, RawKeyboardGetsMakeAndBreakCodesWithPrefixes) {
    RawBytes.clear();
    Script("key esc\nkey up\nkey alt-x\n");
    platform::SetRawKeyHandler(RecordRaw);
    try {
        // No key is read here, so waiting for pictures is what moves the script on, and
        // ScriptEnded is the way out of the loop.
        for (;;) platform::VideoWaitRetrace();
    } catch (const headless::ScriptEnded&) {
    }
    // A break code is the make code plus 0x80: Esc is 0x01, then 0x81. Up, an extended key, has
    // the prefix 0xE0 before both codes. For alt-x, Alt (0x38) goes down first and comes up last,
    // around 0x2D and 0xAD for X.
    const std::vector<uint8_t> expected = {0x01, 0x81, 0xE0, 0x48, 0xE0, 0xC8, 0x38, 0x2D, 0xAD, 0xB8};
    EXPECT_EQ(RawBytes, expected);
    EXPECT_FALSE(platform::KeyPressed());  // the keyboard buffer received nothing
    platform::SetRawKeyHandler(nullptr);
}

TEST_F(Headless, ShotWritesTheExactIndicesAndScaledPalette) {
    platform::VideoSetMode(platform::PictureMode);
    uint8_t* frame = platform::VideoFrameBuffer();
    for (int i = 0; i < platform::ScreenWidth * platform::ScreenHeight; ++i)
        frame[i] = static_cast<uint8_t>(i * 7);
    frame[platform::ScreenWidth * platform::ScreenHeight] = 99;  // row 200 is never shown
    platform::VideoSetPaletteEntry(200, 63, 21, 1);
    const std::string path = (std::filesystem::temp_directory_path() / "orvane-shot-test.png").string();
    Script("shot " + path + "\nkey a\n");
    EXPECT_EQ(platform::ReadKey(), 'a');
    std::vector<uint8_t> indices(platform::ScreenWidth * platform::ScreenHeight);
    std::vector<uint8_t> palette(768);
    ASSERT_TRUE(platform::ReadIndexedPng(path, indices.data(), palette.data()));
    EXPECT_TRUE(std::equal(indices.begin(), indices.end(), frame));
    // Palette entries have six bits and the file eight. Repeating the top two bits at the bottom
    // turns 63 into 252 + 3 = 255, so full brightness stays full, while 1 becomes 4.
    EXPECT_EQ(palette[3 * 200], 255);
    EXPECT_EQ(palette[3 * 200 + 1], 85);  // (21 << 2) | (21 >> 4)
    EXPECT_EQ(palette[3 * 200 + 2], 4);
    EXPECT_EQ(palette[3 * 7], 170);  // standard light grey 42
    std::filesystem::remove(path);
}

TEST_F(Headless, PictureModeLoadsTheDefaultPalette) {
    platform::VideoSetMode(platform::PictureMode);
    // Colours are in the palette's six-bit range, 0 to 63. The indices are picked from different
    // stretches: 16, 24 and 31 lie on a grey ramp, and 32, 36, 40 and 44 pass from blue through
    // magenta and red to yellow.
    struct Entry {
        int index, r, g, b;
    };
    // clang-format off
    const Entry entries[] = {
        {5, 42, 0, 42}, {9, 21, 21, 63}, {14, 63, 63, 21}, {16, 0, 0, 0}, {31, 63, 63, 63}, {24, 28, 28, 28},
        {32, 0, 0, 63}, {33, 16, 0, 63}, {36, 63, 0, 63}, {40, 63, 0, 0}, {44, 63, 63, 0}, {56, 31, 31, 63}, {104, 0, 0, 28},
        {128, 14, 14, 28}, {176, 0, 0, 16}, {247, 11, 12, 16}, {248, 0, 0, 0},
    };
    // clang-format on
    for (const Entry& e : entries) {
        uint8_t r, g, b;
        platform::VideoGetPaletteEntry(static_cast<uint8_t>(e.index), r, g, b);
        EXPECT_EQ(r, e.r) << e.index;
        EXPECT_EQ(g, e.g) << e.index;
        EXPECT_EQ(b, e.b) << e.index;
    }
}

}  // namespace
