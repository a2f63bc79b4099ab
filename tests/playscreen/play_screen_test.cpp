#include "playscreen/play_screen.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "gui/widgets.h"
#include "module/mod_writer.h"
#include "pattern/pattern_view.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/screenshot.h"
#include "platform/video.h"
#include "playback/output.h"
#include "playback/sequencer.h"
#include "playscreen/analyzer.h"
#include "shell/editor_harness.h"
#include "support/audio_thread.h"
#include "support/headless_test.h"
#include "support/module_builder.h"

namespace {

// A sample that keeps sounding: 64 bytes repeated from the start.
std::vector<int8_t> Loop(int8_t level) {
    std::vector<int8_t> bytes(64);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<int8_t>(i % 2 ? level : -level);
    return bytes;
}

class PlayScreenTest : public HeadlessTest {
protected:
    // The editor started on m, saved and loaded as a MOD file.
    void Start(const Module& m) {
        ASSERT_TRUE(SaveModuleFile(Path("PLAY.MOD"), m));
        Script("wait 1\n");
        RunEditor({"orvane", Path("PLAY.MOD")});
    }
    RunEnd Run(const std::string& script) {
        Script(script);
        return ContinueEditor();
    }
    static std::string Path(const std::string& name) { return (ScratchDir() / name).string(); }

    // The samples of a WAV file's data chunk.
    static std::vector<uint8_t> WavSamples(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        const std::vector<uint8_t> wav{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        auto u32 = [&](size_t at) {
            return wav[at] | wav[at + 1] << 8 | wav[at + 2] << 16 | uint32_t{wav[at + 3]} << 24;
        };
        for (size_t at = 12; at + 8 <= wav.size(); at += 8 + u32(at + 4) + (u32(at + 4) & 1)) {
            if (std::string(wav.begin() + static_cast<long>(at), wav.begin() + static_cast<long>(at) + 4) ==
                "data")
                return {wav.begin() + static_cast<long>(at) + 8,
                        wav.begin() + static_cast<long>(at + 8 + u32(at + 4))};
        }
        return {};
    }

    // A shot the script took, put into the frame buffer (the run is over) so the screen
    // helpers read it; its palette as 8-bit components.
    static std::vector<uint8_t> ShowShot(const std::string& name) {
        std::vector<uint8_t> palette(768);
        EXPECT_TRUE(platform::ReadIndexedPng(Path(name), FrameBuffer(), palette.data()));
        return palette;
    }
    static void ExpectColour(const std::vector<uint8_t>& palette, int entry, int red, int green, int blue) {
        EXPECT_EQ(palette[3 * entry], platform::Scale6To8(static_cast<uint8_t>(red))) << "entry " << entry;
        EXPECT_EQ(palette[3 * entry + 1], platform::Scale6To8(static_cast<uint8_t>(green)))
            << "entry " << entry;
        EXPECT_EQ(palette[3 * entry + 2], platform::Scale6To8(static_cast<uint8_t>(blue)))
            << "entry " << entry;
    }

    // The screen is closed and has left nothing behind it.
    static void ExpectClosed() {
        EXPECT_EQ(Playing, 0);
        EXPECT_EQ(OpenWindowCount(), 0);
        EXPECT_EQ(platform::GetRawKeyHandler(), nullptr);
        EXPECT_EQ(platform::AudioGetHandler(), nullptr);
        for (int q = 0; q < 4; ++q) EXPECT_EQ(ScreenText(24 + 72 * q, 154, 14), std::string(14, ' '));
    }

    // Two patterns at speed 1, so each lasts 64 ticks: orders 0, 1, 0, 1 and the end mark.
    static ModuleBuilder ShortSong() {
        ModuleBuilder song;
        song.Sample(1, "LOOP", Loop(60), 48, 0, 64)
            .Pattern(0)
            .Cell(0, 0, "C-2", 1, 0xF, 1)
            .Cell(8, 1, "E-2", 1)
            .Pattern(1)
            .Cell(0, 2, "G-2", 1, 0xF, 1)
            .Cell(30, 3, "C-3", 1)
            .Orders({0, 1, 0, 1});
        return song;
    }
};

TEST_F(PlayScreenTest, FirstRowShowsTheWindowBlocksBarsAndNames) {
    ModuleBuilder song;
    song.Sample(1, "A VERY LONG INSTRUMENT", Loop(40), 63, 0, 64)
        .Sample(15, "FIFTEEN", Loop(40), 20, 0, 64)
        .Sample(16, "SIXTEEN", Loop(40), 10, 0, 64)
        .Sample(20, "TWENTY", Loop(40), 64, 0, 64)
        .Pattern(0)
        .Cell(0, 0, "C-3", 1)
        .Cell(0, 1, "C-3", 20)
        .Cell(0, 2, "---", 15)
        .Cell(0, 3, "C-1", 16);
    Start(song.Get());
    std::vector<uint8_t> before(FrameBuffer(), FrameBuffer() + FrameWidth * FrameHeight);
    // The shot is taken in the wait of the second pass, when the first has drawn row 0.
    Run("key f4\nshot " + Path("first.png") + "\nwait 2\nkey esc\n");
    ExpectClosed();
    for (int y = 10; y <= 73; ++y)
        for (int x = 120; x <= 311; ++x) ASSERT_EQ(Pixel(x, y), before[y * FrameWidth + x]) << x << "," << y;

    const std::vector<uint8_t> palette = ShowShot("first.png");
    EXPECT_EQ(ScreenText(139, 12, 39), AsShown("SPECTRUM ANALYZER - PRESS <ESC> TO EXIT"));
    EXPECT_EQ(Pixel(120, 57), 8);
    EXPECT_EQ(Pixel(311, 57), 8);
    // Block q: ring s is the frame from (120 + 48q, 58 + s) to (167 + 48q, 73 - s).
    for (int q = 0; q < 4; ++q) {
        for (int s = 0; s < 8; ++s) {
            EXPECT_EQ(Pixel(140 + 48 * q, 58 + s), 64 + 8 * q + s) << q << " " << s;
            EXPECT_EQ(Pixel(140 + 48 * q, 73 - s), 64 + 8 * q + s) << q << " " << s;
        }
    }
    // Steps 512 (C-3) at level 8 on tracks 1 and 2 centre on band 10; step 128 (C-1) at level
    // 2 on track 4 on band 2; track 3 has no note. Bar b is lit on its lowest band + 1 lines.
    const std::vector<int> bands = {2, 4, 7, 4, 2, 5, 5, 6, 10, 20, 38, 20, 10, 6, 4, 4};
    for (int b = 0; b < 16; ++b) {
        const int lit = std::min(bands[b], 31) + 1;
        for (int s = 0; s < 32; ++s) {
            const int colour = s < lit ? 32 + s : 7;
            ASSERT_EQ(Pixel(136 + 10 * b, 54 - s), colour) << "band " << b << " line " << s;
            ASSERT_EQ(Pixel(144 + 10 * b, 54 - s), colour) << "band " << b << " line " << s;
        }
        EXPECT_EQ(Pixel(145 + 10 * b, 40), 7);
    }
    // Names of instruments 1..15 only, cut to 14 characters.
    EXPECT_EQ(ScreenText(24, 154, 14), AsShown("A VERY LONG IN"));
    EXPECT_EQ(ScreenText(96, 154, 14), std::string(14, ' '));
    EXPECT_EQ(ScreenText(168, 154, 14), AsShown("FIFTEEN       "));
    EXPECT_EQ(ScreenText(240, 154, 14), std::string(14, ' '));
    // Levels 8, 8, 0 and 2 after the notes, each one darker after the pass's fade.
    ExpectColour(palette, 64, 28, 1, 0);  // ramp 0 from entry 7
    ExpectColour(palette, 71, 56, 3, 0);
    ExpectColour(palette, 72, 21, 1, 28);  // ramp 1 from entry 7
    ExpectColour(palette, 80, 0, 0, 0);    // ramp 2 from entry 0
    ExpectColour(palette, 87, 0, 3, 28);
    ExpectColour(palette, 88, 0, 4, 0);  // ramp 3 from entry 1
    ExpectColour(palette, 95, 0, 32, 0);
}

TEST_F(PlayScreenTest, EscWhilePlayingLeavesTheEditorWherePlaybackWas) {
    ModuleBuilder song = ShortSong();
    Start(song.Get());
    const auto copy = std::make_unique<Module>(*TheModule);
    // Pattern 0 lasts 64 ticks of 20.28 ms, about 91 pictures; Esc comes some 20 rows into
    // pattern 1 at position 1.
    Run("key f4\nwait 120\nkey esc\n");
    ExpectClosed();
    EXPECT_EQ(SequencePosition, 1);
    EXPECT_EQ(CurrentPattern, 1);
    EXPECT_GE(CurrentRow, 14);
    EXPECT_LE(CurrentRow, 28);
    EXPECT_EQ(ScreenText(100, 164, 2), AsShown("01"));
    EXPECT_EQ(ScreenText(159, 177, 2) + ScreenText(180, 177, 2) + ScreenText(201, 177, 2), AsShown("000100"));
    EXPECT_EQ(std::memcmp(copy.get(), TheModule, sizeof(Module)), 0);
    EXPECT_TRUE(ModuleSaved);
}

TEST_F(PlayScreenTest, SongEndsByItselfWithTheSoundOfARender) {
    const std::string tool = std::string(ORVANE_BINARY_DIR) + "/tools/orvane-mod";
    if (!std::filesystem::exists(tool)) GTEST_SKIP() << "orvane-mod is not built";
    ModuleBuilder song = ShortSong();
    song.Sample(2, "OTHER", Loop(100), 30).Pattern(1).Cell(40, 0, "A-1", 2, 0xA, 0x02);
    Start(song.Get());
    const std::string wav = Path("render.wav");
    ASSERT_EQ(std::system(
                  (tool + " render " + Path("PLAY.MOD") + " --device sb -o " + wav + " >/dev/null").c_str()),
              0);

    OutputDevice = DeviceSoundBlaster;
    // Four patterns of 64 ticks at 19.87 ms: about 360 pictures.
    Run("key f4\nwait 420\n");
    ExpectClosed();
    // The song ends while a pass waits: the view stays on the last row and position played.
    EXPECT_EQ(SequencePosition, 3);
    EXPECT_EQ(CurrentRow, 63);

    // The stream from the start of playback (where the rate changed to the Sound Blaster's)
    // is the render's, byte for byte.
    const std::vector<uint8_t> rendered = WavSamples(wav);
    ASSERT_GT(rendered.size(), 60000u);
    size_t first = 0;
    for (const headless::RateSegment& segment : headless::CapturedRates())
        if (segment.numerator == 1000000 && segment.denominator == 59) first = segment.firstSample;
    ASSERT_GT(first, 0u);
    const std::vector<uint8_t>& heard = headless::CapturedAudio();
    ASSERT_EQ(PlayedSamples, rendered.size());
    ASSERT_GE(heard.size(), first + rendered.size());
    EXPECT_TRUE(std::equal(rendered.begin(), rendered.end(), heard.begin() + static_cast<long>(first)));
}

TEST_F(PlayScreenTest, ThePlayButtonPlaysTheWholeSong) {
    ModuleBuilder song = ShortSong();
    Start(song.Get());
    // "PLAY  F4": all four positions of 64 rows, some 360 pictures, then the window closes.
    Run("click 110 192\nwait 420\n");
    ExpectClosed();
    EXPECT_EQ(RowsPlayed, 256u);
    EXPECT_EQ(SequencePosition, 3);
    EXPECT_EQ(CurrentRow, 63);
}

TEST_F(PlayScreenTest, CurrentPatternPlaysAloneAndTheOrdersComeBack) {
    ModuleBuilder song = ShortSong();
    song.Orders({1, 0, 1});
    Start(song.Get());
    SequencePosition = 2;
    // The "PATTERN F5" button: pattern 0 plays once (64 rows) and the window closes by itself.
    Run("click 160 192\nshot " + Path("during.png") + "\nwait 120\n");
    ExpectClosed();
    EXPECT_EQ(RowsPlayed, 64u);
    EXPECT_EQ(CurrentPattern, 0);
    EXPECT_EQ(SequencePosition, 2);
    const std::vector<int> orders = {1, 0, 1, 99, 99};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(TheModule->orders[k], orders[k]);
    EXPECT_TRUE(ModuleSaved);
    EXPECT_EQ(ScreenText(159, 177, 2) + ScreenText(180, 177, 2) + ScreenText(201, 177, 2), AsShown("000199"));
    // While it played, position 0 of the one-pattern order table was shown.
    ShowShot("during.png");
    EXPECT_EQ(ScreenText(159, 177, 2) + ScreenText(180, 177, 2) + ScreenText(201, 177, 2), AsShown("--0099"));

    // F5 with Esc half-way puts them back too.
    SequencePosition = 1;
    SelectPattern(1);
    Run("key f5\nwait 30\nkey esc\n");
    ExpectClosed();
    EXPECT_EQ(CurrentPattern, 1);
    EXPECT_EQ(SequencePosition, 1);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(TheModule->orders[k], orders[k]);

    // And so does a run whose script ends while the pattern plays.
    Run("key f5\nwait 30\n");
    ExpectClosed();
    EXPECT_EQ(SequencePosition, 1);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(TheModule->orders[k], orders[k]);
}

TEST_F(PlayScreenTest, LoopPlayGoesRoundUntilEscAndMarksNoBlock) {
    ModuleBuilder song = ShortSong();
    song.Orders({1, 0, 1});
    Start(song.Get());
    SequencePosition = 2;
    // Shift-F5 on pattern 0: 64 one-tick rows, about 91 pictures, played over and over.
    Run("key shift+f5\nwait 300\nshot " + Path("looping.png") + "\nkey esc\n");
    ExpectClosed();
    EXPECT_GT(RowsPlayed, 3u * 64u);
    EXPECT_EQ(CurrentPattern, 0);
    EXPECT_EQ(SequencePosition, 2);
    const std::vector<int> orders = {1, 0, 1, 99, 99};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(TheModule->orders[k], orders[k]);
    EXPECT_FALSE(LoopPlay);
    EXPECT_EQ(BlockBeginRow, -1);  // Shift is part of the key
    ShowShot("looping.png");
    EXPECT_EQ(ScreenText(139, 12, 39), AsShown("SPECTRUM ANALYZER - PRESS <ESC> TO EXIT"));

    // Shift-F4: the three patterns of the song, about 272 pictures, and round again.
    Run("key shift+f4\nwait 420\nshot " + Path("looping.png") + "\nkey esc\n");
    ExpectClosed();
    EXPECT_GT(RowsPlayed, 4u * 64u);
    EXPECT_FALSE(LoopPlay);
    EXPECT_EQ(BlockBeginRow, -1);
    ShowShot("looping.png");
    EXPECT_EQ(ScreenText(139, 12, 39), AsShown("SPECTRUM ANALYZER - PRESS <ESC> TO EXIT"));

    // Without it the song still ends by itself.
    Run("key f4\nwait 420\n");
    ExpectClosed();
    EXPECT_EQ(RowsPlayed, 3u * 64u);
}

TEST_F(PlayScreenTest, FirstOrderOf99OpensAndClosesAtOnce) {
    Start(ShortSong().Get());
    TheModule->orders[0] = 99;  // no MOD file can start so: its song length would be 0
    SequencePosition = 3;
    const auto copy = std::make_unique<Module>(*TheModule);
    Run("key f4\nshot " + Path("open.png") + "\nwait 1\n");
    ExpectClosed();
    EXPECT_EQ(SequencePosition, 3);
    EXPECT_EQ(CurrentPattern, 0);
    EXPECT_EQ(std::memcmp(copy.get(), TheModule, sizeof(Module)), 0);
    ShowShot("open.png");
    EXPECT_EQ(Pixel(200, 57), 8);  // the window was there
}

TEST_F(PlayScreenTest, MuteKeysAndRestartsWhilePlaying) {
    ModuleBuilder song = ShortSong();
    Start(song.Get());
    // Keys 2 and 4 mute their channels, 2 again unmutes; the masks stay after the screen.
    Run("key f4\nwait 5\nkey 2\nwait 5\nkey 4\nwait 5\nkey 2\nwait 5\nkey esc\n");
    ExpectClosed();
    EXPECT_EQ(Channels[0].volumeMask, 63);
    EXPECT_EQ(Channels[1].volumeMask, 63);
    EXPECT_EQ(Channels[2].volumeMask, 63);
    EXPECT_EQ(Channels[3].volumeMask, 0);

    // F4 late in pattern 1 brings the song back to position 0.
    Run("key f4\nwait 110\nkey f4\nwait 10\nkey esc\n");
    ExpectClosed();
    EXPECT_EQ(SequencePosition, 0);
    EXPECT_EQ(CurrentPattern, 0);
    EXPECT_LE(CurrentRow, 12);
    // A new start makes every channel audible again.
    EXPECT_EQ(Channels[3].volumeMask, 63);
}

struct KeyCase {
    uint8_t key;
    uint8_t lastKey;
    std::vector<int> masks;  // the four volume masks after the pass
};

TEST_F(PlayScreenTest, OnePressFlipsItsChannelOnce) {
    InitPlayback();
    const std::vector<KeyCase> cases = {
        {0x03, 0xFF, {63, 0, 63, 63}},   // "2" goes down
        {0x03, 0x03, {63, 0, 63, 63}},   // still held (or repeated): no second flip
        {0x83, 0x03, {63, 0, 63, 63}},   // let go
        {0x03, 0x83, {63, 63, 63, 63}},  // pressed again
        {0x05, 0x03, {63, 63, 63, 0}},   // "4" while "2" is held
        {0x02, 0x05, {0, 63, 63, 0}},    // "1"
        {0x06, 0x02, {0, 63, 63, 0}},    // "5" is no channel
        {0x01, 0x06, {0, 63, 63, 0}},    // Esc
    };
    for (const KeyCase& c : cases) {
        PlayScreenKeys(c.key, c.lastKey);
        for (int q = 0; q < 4; ++q) EXPECT_EQ(Channels[q].volumeMask, c.masks[q]) << int(c.key) << " " << q;
    }
}

TEST_F(PlayScreenTest, F5AndF4RewindOnEveryPassTheyAreHeld) {
    InitPlayback();
    ModuleBuilder song;
    song.Orders({7, 3});
    TheModule = &song.Get();
    for (int pass = 0; pass < 2; ++pass) {
        PlayRow = 40;
        PlayPosition = 1;
        PlayPattern = 3;
        PlayScreenKeys(0x3F, pass == 0 ? 0xFF : 0x3F);
        EXPECT_EQ(PlayRow, 0);
        EXPECT_EQ(PlayPosition, 1);
        EXPECT_EQ(PlayPattern, 3);
        PlayRow = 40;
        PlayScreenKeys(0x3E, pass == 0 ? 0xFF : 0x3E);
        EXPECT_EQ(PlayRow, 0);
        EXPECT_EQ(PlayPosition, 0);
        EXPECT_EQ(PlayPattern, 7);
    }
    TheModule = nullptr;
}

TEST_F(PlayScreenTest, BadModulesShowWhatTheRulesSayAndStayUnchanged) {
    Start(ShortSong().Get());
    // Every cell at its largest values, one command per row up to a jump out at row 11; orders
    // naming a pattern past the count; an instrument name of bytes outside the font.
    Module& m = *TheModule;
    m.patternCount = 1;
    for (int r = 0; r < 64; ++r) {
        for (int t = 0; t < 4; ++t) {
            m.patterns[0][r][t] = PatternCell{0xFF, 0xFF, static_cast<uint8_t>(r % 12),
                                              static_cast<uint8_t>(t == 0 ? 15 : 255)};
        }
    }
    m.patterns[0][11][3].effectCommand = 0xB;
    std::memset(Instrument(m, 15).name, 0xFF, 22);
    m.orders.fill(99);
    m.orders[0] = 0;
    m.orders[1] = 45;
    m.orders[2] = 0;
    const auto copy = std::make_unique<Module>(m);
    Run("key f4\nwait 60\nshot " + Path("bad.png") + "\nwait 60\nkey esc\n");
    ExpectClosed();
    EXPECT_EQ(std::memcmp(copy.get(), TheModule, sizeof(Module)), 0);
    EXPECT_EQ(SequencePosition, 1);
    EXPECT_EQ(CurrentPattern, 0);  // pattern 45 shown as the last pattern there is
    EXPECT_LE(CurrentRow, 63);
    ShowShot("bad.png");
    EXPECT_EQ(ScreenText(24, 154, 14), std::string(14, ' '));  // bytes outside the font show blank
}

// The band a step centres on, and what one voice adds around it.
TEST(Analyzer, BandsOfStepsAndTheirSpill) {
    const std::vector<std::pair<int, int>> steps = {
        {1, 2},     {128, 2},   {191, 2},   {192, 3},   {255, 3},   {256, 6},   {511, 7},    {512, 10},
        {1023, 11}, {1024, 14}, {1535, 14}, {1536, 15}, {2047, 15}, {5000, 15}, {65535, 15},
    };
    for (const auto& [step, band] : steps) EXPECT_EQ(BandOfStep(static_cast<uint16_t>(step)), band) << step;

    ResetAnalyzer();
    AddVoiceToBands(128, 8);
    const std::array<uint16_t, 16> low = {5, 10, 19, 10, 5, 3, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(SpectrumBand, low);
    ResetAnalyzer();
    AddVoiceToBands(5000, 8);
    const std::array<uint16_t, 16> high = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 3, 5, 10, 19};
    EXPECT_EQ(SpectrumBand, high);
    ResetAnalyzer();
    AddVoiceToBands(1024, 0);
    const std::array<uint16_t, 16> quiet = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 2};
    EXPECT_EQ(SpectrumBand, quiet);
}

TEST(Analyzer, BandsFallFromAHundredToFiftyThenHalve) {
    ResetAnalyzer();
    SpectrumBand = {100, 99, 150, 50, 1, 0, 101, 3, 200, 64, 7, 2, 98, 100, 30, 31};
    DecayBands();
    const std::array<uint16_t, 16> once = {50, 49, 50, 25, 0, 0, 50, 1, 50, 32, 3, 1, 49, 50, 15, 15};
    EXPECT_EQ(SpectrumBand, once);
    DecayBands();
    EXPECT_EQ(SpectrumBand[0], 25);
    EXPECT_EQ(SpectrumBand[1], 24);
}

class AnalyzerPaletteTest : public HeadlessTest {};

TEST_F(AnalyzerPaletteTest, ANoteAtVolume63FadesThroughTheRamp) {
    ResetAnalyzer();
    auto entry = [](int index) {
        uint8_t rgb[3];
        ReadPalette(static_cast<uint8_t>(index), 1, rgb);
        return std::vector<int>{rgb[0], rgb[1], rgb[2]};
    };
    FlashChannel(0, 63);
    EXPECT_EQ(ChannelLevel[0], 8);
    EXPECT_EQ(entry(64), (std::vector<int>{32, 2, 0}));  // ramp 0 from entry 8
    // The same pass fades it to 7, then one entry darker a pass down to entries 0..7.
    const std::vector<std::vector<int>> firstColours = {
        {28, 1, 0}, {24, 1, 0}, {20, 1, 0}, {16, 1, 0}, {12, 0, 0},
        {8, 0, 0},  {4, 0, 0},  {0, 0, 0},  {0, 0, 0},
    };
    for (size_t pass = 0; pass < firstColours.size(); ++pass) {
        FadeChannels();
        EXPECT_EQ(entry(64), firstColours[pass]) << "pass " << pass;
    }
    EXPECT_EQ(entry(71), (std::vector<int>{28, 1, 0}));
    EXPECT_EQ(ChannelLevel[0], 0);

    // Levels from volumes, and the other three ramps at their brightest.
    const std::vector<std::pair<int, int>> levels = {{0, 1}, {7, 1}, {8, 2}, {40, 6}, {62, 8}, {200, 8}};
    for (const auto& [volume, level] : levels) {
        FlashChannel(1, static_cast<uint8_t>(volume));
        EXPECT_EQ(ChannelLevel[1], level) << volume;
    }
    FlashChannel(2, 63);
    FlashChannel(3, 63);
    EXPECT_EQ(entry(79), (std::vector<int>{45, 3, 60}));
    EXPECT_EQ(entry(87), (std::vector<int>{0, 7, 60}));
    EXPECT_EQ(entry(95), (std::vector<int>{0, 60, 0}));
    EXPECT_EQ(entry(88), (std::vector<int>{0, 32, 0}));
}

// The audio stream pulled on a thread of its own, as the SDL device or the silent timer does,
// while the play screen runs on this one: built with ThreadSanitizer, a shared field the screen
// touches without an atomic access shows up as a race here.
TEST_F(PlayScreenTest, AudioOnItsOwnThread) {
    ModuleBuilder song = ShortSong();
    Start(song.Get());
    {
        const AudioThread audio;
        Run("key f4\nwait 20\nkey 1\nwait 20\nkey f5\nwait 20\nkey f4\nwait 20\nkey esc\n"
            "key f5\nwait 400\n");
    }
    ExpectClosed();
    EXPECT_EQ(TheModule->orders[3], 1);
    EXPECT_EQ(TheModule->orders[4], 99);
}

}  // namespace
