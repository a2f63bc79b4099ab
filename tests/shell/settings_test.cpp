// The settings file: what any text gives, and when the file is read and written.
#include "shell/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "module/editor_state.h"
#include "platform/midi.h"
#include "playback/standard/standard_output.h"
#include "shell/editor_harness.h"
#include "shell/midi_window.h"
#include "shell/startup.h"
#include "support/file_bytes.h"
#include "support/headless_test.h"

namespace {

// The bytes are copied one for one into chars, so zeros and bytes that are no UTF-8 reach a
// comparison unchanged.
std::string ReadFileText(const std::filesystem::path& path) {
    const std::vector<uint8_t> bytes = FileBytes(path.string());
    return std::string(bytes.begin(), bytes.end());
}

TEST(SettingsText, EveryFieldReadAndABadOneLeftAtItsDefault) {
    // The flag problem says only whether a message is expected; its wording is left open and
    // printed on a mismatch.
    struct Case {
        const char* what;
        const char* text;
        bool problem;
        Settings expected;
    };
    Settings piano;
    piano.pianoKeys = true;
    piano.baseOctave = 3;
    Settings wholeFile;
    // The values follow the declaration order of Settings, so a member added in the middle would
    // shift the ones after it. The matching text also has an unknown field, "later", which must
    // raise no problem.
    wholeFile = {true, 4, true, 9, true, true, "kbd:port 1", true, 1280, 800, true, "/home/x/mods"};
    // A notePreview of 1 is a number and not a boolean: it is reported, yet the good baseOctave
    // after it still counts. Fields are judged one by one once the text parses as an object.
    Settings octaveOnly;
    octaveOnly.baseOctave = 5;
    // clang-format off
    const Case cases[] = {
        {"empty object",      "{}",                                          false, Settings{}},
        {"two fields",        R"({"noteEntry":"piano","baseOctave":3})",     false, piano},
        {"every field",       R"({"noteEntry":"piano","baseOctave":4,"notePreview":true,"editStep":9,
                                  "engine":"standard","midi":true,"midiPort":"kbd:port 1",
                                  "velocityAsVolume":true,"windowWidth":1280,"windowHeight":800,
                                  "fullScreen":true,"lastFolder":"/home/x/mods","later":[1,2]})",
                                                                             false, wholeFile},
        {"wrong type",        R"({"baseOctave":"3"})",                       true,  Settings{}},
        {"out of range",      R"({"baseOctave":8})",                         true,  Settings{}},
        {"fraction",          R"({"editStep":1.5})",                         true,  Settings{}},
        {"huge number",       R"({"windowWidth":1e300})",                    true,  Settings{}},
        {"unknown word",      R"({"engine":"fast"})",                        true,  Settings{}},
        {"bad field, good one", R"({"notePreview":1,"baseOctave":5})",       true,  octaveOnly},
        {"no object",         "[1,2,3]",                                     true,  Settings{}},
        {"no JSON",           "baseOctave=3",                                true,  Settings{}},
        {"cut short",         R"({"baseOctave":3)",                          true,  Settings{}},
        {"nothing",           "",                                            true,  Settings{}},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Fresh for each case, so that a message from an earlier one cannot pass for this one's.
        std::string problem;
        const Settings got = ReadSettingsText(c.text, problem);
        EXPECT_EQ(!problem.empty(), c.problem) << c.what << ": " << problem;
        EXPECT_TRUE(got == c.expected) << c.what;
    }
}

TEST(SettingsText, WrittenTextReadsBackAndKeepsOtherFields) {
    // The quotes in the folder name need escaping in JSON, and \xff can stand nowhere in UTF-8.
    Settings s{true, 6, true, 3, true, true, "port \xff name", false, 640, 400, false, "/tmp/a \"b\""};
    // The second argument plays the text already in the file. Its baseOctave of 2 must give way to
    // the 6 in s, while "later", which Settings has no member for, must be carried over.
    const std::string text = SettingsText(s, R"({"later":{"x":1},"baseOctave":2})");
    std::string problem;
    Settings back = ReadSettingsText(text, problem);
    EXPECT_TRUE(problem.empty()) << problem;
    s.midiPort = "port \xEF\xBF\xBD name";  // a byte that is no UTF-8 comes back replaced
    EXPECT_TRUE(back == s);
    EXPECT_NE(text.find("\"later\""), std::string::npos);
}

TEST(SettingsText, RandomBytesNeverCrashAndGiveTheDefaults) {
    // A fixed seed gives the same 200 texts on each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int i = 0; i < 200; ++i) {
        // Lengths run from 0 to 299, so the empty text can come up too.
        std::string text(static_cast<size_t>(random() % 300), '\0');
        for (char& c : text) c = static_cast<char>(random());
        // Odd rounds begin like a real object, which takes the reader as far as a field's value;
        // plain noise would mostly fail at its first byte.
        if (i % 2) text = "{\"baseOctave\":" + text;
        std::string problem;
        const Settings got = ReadSettingsText(text, problem);
        // Noise may by chance complete a valid object, such as a digit and a closing brace, so the
        // default octave is demanded only when a problem was reported.
        if (!problem.empty()) {
            EXPECT_EQ(got.baseOctave, 2);
        }
    }
}

// The settings file in a configuration folder of the test's own.
class SettingsFileTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // Named after the running test, so no two tests of this fixture share a folder.
        dir = ScratchDir() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        const char* old = std::getenv("XDG_CONFIG_HOME");
        hadOld = old != nullptr;
        // Copied before setenv, which may invalidate the pointer that getenv returned. hadOld
        // keeps a variable that was unset apart from one that was empty.
        if (old) oldValue = old;
        setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
        ResetEditorState();
    }
    void TearDown() override {
        if (hadOld)
            setenv("XDG_CONFIG_HOME", oldValue.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        // Turns settings off, so that a later save in this process does not write to the restored,
        // real configuration folder.
        LoadSettings(false);
        platform::MidiClose();
        // The engine and the MIDI choice are globals that ApplySettings may have switched on; they
        // would otherwise leak into the next test.
        UseStandardEngine = false;
        MidiChoice = {};
        ResetEditorState();
        std::filesystem::remove_all(dir);
        HeadlessTest::TearDown();
    }
    std::filesystem::path File() const { return dir / "orvane" / "settings.json"; }
    // The folder is made first because an ofstream creates no parent folders. The temporary stream
    // closes at the end of its statement, so the text is on disk when this returns.
    void Write(const std::string& text) const {
        std::filesystem::create_directories(dir / "orvane");
        std::ofstream(File(), std::ios::binary) << text;
    }
    std::filesystem::path dir;
    bool hadOld = false;
    std::string oldValue;
};

TEST_F(SettingsFileTest, AMissingFileGivesTheDefaultsAndIsWrittenOnlyOnceASettingChanges) {
    EXPECT_EQ(SettingsPath(), File().string());
    testing::internal::CaptureStderr();
    LoadSettings(true);
    ApplySettings();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // a first run has nothing to say
    SaveSettingsIfChanged();
    EXPECT_FALSE(std::filesystem::exists(File()));
    EditStep = 4;
    PianoKeys = true;
    SaveSettingsIfChanged();
    ASSERT_TRUE(std::filesystem::exists(File()));
    const auto written = std::filesystem::last_write_time(File());
    // Set back an hour, so that a rewrite shows even if both saves fall within one tick of the
    // file clock.
    std::filesystem::last_write_time(File(), written - std::chrono::hours(1));
    SaveSettingsIfChanged();  // nothing changed since
    EXPECT_EQ(std::filesystem::last_write_time(File()), written - std::chrono::hours(1));

    // The next run finds them.
    ResetEditorState();
    // The reset before this stands in for a new process: the 4 and the true checked below can then
    // come only from the file.
    LoadSettings(true);
    ApplySettings();
    EXPECT_EQ(EditStep, 4);
    EXPECT_TRUE(PianoKeys);
}

TEST_F(SettingsFileTest, ADamagedFileGivesTheDefaultsOneLineAndStaysUntilAChange) {
    const std::string damaged = "{\"editStep\": 3, \"baseOctave\": [}";
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    // The random bytes start with a zero, hence the explicit length of 4. The folder sits at the
    // path of settings.json itself. The last text is valid JSON of 200,008 characters, so only its
    // size can be the reason to refuse it.
    const Case cases[] = {
        {"not JSON", [&] { Write(damaged); }},
        {"random bytes", [&] { Write(std::string("\x00\xff\x13{", 4)); }},
        {"a folder", [&] { std::filesystem::create_directories(File()); }},
        {"too large", [&] { Write("{\"x\":\"" + std::string(200000, 'a') + "\"}"); }},
    };
    for (const Case& c : cases) {
        // The folder case leaves a directory where the next case has to write a file.
        std::filesystem::remove_all(dir / "orvane");
        c.make();
        ResetEditorState();
        testing::internal::CaptureStderr();
        LoadSettings(true);
        ApplySettings();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << c.what << ": " << said;
        EXPECT_NE(said.find(File().string()), std::string::npos) << c.what;
        // The damaged text holds a readable editStep of 3 ahead of the error, but text that does
        // not parse gives none of its fields.
        EXPECT_EQ(EditStep, 0) << c.what;
        EXPECT_EQ(BaseOctave, 2) << c.what;
        SaveSettingsIfChanged();
        // Compared as std::string, since two const char pointers would compare by address.
        if (std::string(c.what) == "not JSON") {
            EXPECT_EQ(ReadFileText(File()), damaged);  // left as it was
        }
    }
    // Once a setting changes, a good file takes the place of the damaged one.
    std::filesystem::remove_all(dir / "orvane");
    Write(damaged);
    LoadSettings(true);
    NotePreview = true;
    SaveSettingsIfChanged();
    std::string problem;
    EXPECT_TRUE(ReadSettingsText(ReadFileText(File()), problem).notePreview);
    EXPECT_TRUE(problem.empty());
}

TEST_F(SettingsFileTest, TheCommandLineChoosesForItsRunOnly) {
    Write(R"({"engine":"design","noteEntry":"letters","editStep":2})");
    LoadSettings(true);
    // The overrides go in after the file is loaded and before ApplySettings, which is where they
    // win over "design" and "letters".
    SetSettingsOverrides({true, true, true, true});
    ApplySettings();
    EXPECT_TRUE(UseStandardEngine);
    EXPECT_TRUE(PianoKeys);
    EXPECT_TRUE(MidiChoice.on);
    EXPECT_EQ(EditStep, 2);
    // Without a change of its own the save would write nothing, and the checks on the written file
    // would prove nothing about the overrides.
    EditStep = 5;
    SaveSettingsIfChanged();
    std::string problem;
    const Settings written = ReadSettingsText(ReadFileText(File()), problem);
    EXPECT_EQ(written.editStep, 5);
    // The overrides are still in force during the save, so what is written must come from the
    // file's own choices and not from the globals.
    EXPECT_FALSE(written.standardEngine);
    EXPECT_FALSE(written.pianoKeys);
    EXPECT_FALSE(written.midiOn);
}

TEST_F(SettingsFileTest, TheFolderOfTheLastModuleIsKeptOnceTheModuleIsThere) {
    LoadSettings(true);
    ApplySettings();
    const std::filesystem::path songs = dir / "songs";
    std::filesystem::create_directories(songs);
    ModuleFilePath = (songs / "NEW.MOD").string();
    SaveSettingsIfChanged();
    EXPECT_FALSE(std::filesystem::exists(File()));  // not there yet: nothing to remember
    std::ofstream(songs / "NEW.MOD") << "saved";    // as F2 saves it, under the same name
    // The module path is the same as at the first save, so this one has to look at the disk again
    // to notice the module.
    SaveSettingsIfChanged();
    std::string problem;
    EXPECT_EQ(ReadSettingsText(ReadFileText(File()), problem).lastFolder, songs.string());
}

TEST_F(SettingsFileTest, WithSettingsOffNothingIsReadOrWritten) {
    Write(R"({"editStep":7})");
    LoadSettings(false);
    ApplySettings();
    EXPECT_EQ(EditStep, 0);
    EditStep = 1;
    SaveSettingsIfChanged();
    // The raw text is compared, so even a rewrite with the same values in another layout would
    // fail.
    EXPECT_EQ(ReadFileText(File()), R"({"editStep":7})");
}

}  // namespace

namespace {

// The settings reader's fuzz seeds and the inputs that once broke it: read to settings in
// their ranges, and written text reads back the same.
TEST(SettingsText, KeptFuzzInputsAreReadToSettingsInTheirRanges) {
    const std::filesystem::path folder = ORVANE_SOURCE_DIR "/tests/data/fuzz-regressions/settings";
    // Counted so that an empty folder fails the test instead of passing with nothing read.
    int inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::vector<uint8_t> bytes = FileBytes(entry.path().string());
        std::string problem;
        const Settings s = ReadSettingsText(std::string(bytes.begin(), bytes.end()), problem);
        EXPECT_TRUE(s.baseOctave >= 1 && s.baseOctave <= 7 && s.editStep >= 0 && s.editStep <= 9)
            << entry.path();
        std::string again;
        // Written without an earlier text. Unlike the port name with the stray byte above,
        // settings that came out of the reader must survive the round trip exactly.
        EXPECT_TRUE(ReadSettingsText(SettingsText(s), again) == s) << entry.path();
        ++inputs;
    }
    EXPECT_GT(inputs, 0);
}

}  // namespace

namespace {

// A recognised option leaves the argument list together with its value, even a bad one: "drums" is
// gone from the rest. The program name and the design's own arguments, such as /S, stay in order.
TEST(ProgramOptions, KeysSettingsAndMidiOptionsComeOutOfTheDesignsArguments) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> rest;
        // Here bad only tells whether options.bad holds a message. "letters" expects the same
        // false for piano as no option at all.
        bool piano, noSettings, midi, bad;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {{"orvane", "SONG", "--keys", "piano"},   {"orvane", "SONG"}, true,  false, false, false},
        {{"orvane", "--keys=letters", "SONG"},    {"orvane", "SONG"}, false, false, false, false},
        {{"orvane", "--keys", "drums"},           {"orvane"},         false, false, false, true},
        {{"orvane", "SONG", "--keys"},            {"orvane", "SONG"}, false, false, false, true},
        {{"orvane", "--no-settings", "/S"},       {"orvane", "/S"},   false, true,  false, false},
        {{"orvane", "--midi", "SONG"},            {"orvane", "SONG"}, false, false, true,  false},
    };
    // clang-format on
    for (const Case& c : cases) {
        ProgramOptions options;
        EXPECT_EQ(TakeProgramOptions(c.args, options), c.rest) << c.args.size();
        EXPECT_EQ(options.pianoKeys, c.piano);
        EXPECT_EQ(options.noSettings, c.noSettings);
        EXPECT_EQ(options.midi, c.midi);
        EXPECT_EQ(!options.bad.empty(), c.bad);
    }
}

}  // namespace
