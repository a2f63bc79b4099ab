// The standard engine on small songs built in the test: song lengths by its jump, loop and
// delay rules, pitches by the format's period table, effects tick by tick, repeats in words.
#include "playback/standard/standard_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "playback/standard/effect_table.h"
#include "module/mod_reader.h"
#include "module/song_extras.h"
#include "support/headless_test.h"
#include "support/module_builder.h"

namespace {

using standard::PlayerOptions;
using standard::StandardPlayer;

constexpr double PalClockHz = 3546894.6;

class StandardPlayerTest : public HeadlessTest {};

std::vector<int8_t> Constant(size_t length, int8_t value) {
    return std::vector<int8_t>(length, value);
}

// Runs n ticks of a player.
void Ticks(StandardPlayer& p, int n) {
    for (int i = 0; i < n; ++i) p.StepTick();
}

struct LengthCase {
    const char* what;
    std::vector<int> orders;
    // Cells: pattern, row, track, command, parameter.
    std::vector<std::array<int, 5>> cells;
    uint64_t ticks;
};

TEST_F(StandardPlayerTest, SongLengthFollowsJumpsLoopsAndDelays) {
    const std::vector<LengthCase> cases = {
        {"one pattern at speed 6", {0}, {}, 64 * 6},
        {"speed 3 from row 0", {0}, {{0, 0, 0, 0xF, 3}}, 64 * 3},
        {"speed 0 changes nothing", {0}, {{0, 0, 0, 0xF, 0}}, 64 * 6},
        {"B back to the start ends where it comes back", {0}, {{0, 63, 2, 0xB, 0}}, 64 * 6},
        {"B forward skips the rest", {0, 1}, {{0, 0, 1, 0xB, 1}}, 6 + 64 * 6},
        {"B past the end goes round, so the song ends", {0, 1}, {{0, 0, 0, 0xB, 9}}, 6},
        {"D10 is row 10 of the next position", {0, 1}, {{0, 0, 3, 0xD, 0x10}}, (1 + 54) * 6},
        {"D32 is row 32", {0, 1}, {{0, 0, 0, 0xD, 0x32}}, (1 + 32) * 6},
        {"D64 (past the last row) is row 0", {0, 1}, {{0, 0, 0, 0xD, 0x64}}, (1 + 64) * 6},
        {"B with D on one row: that position, that row",
         {0, 1, 2},
         {{0, 0, 0, 0xB, 2}, {0, 0, 1, 0xD, 0x05}},
         (1 + 59) * 6},
        {"E60 then E62 plays rows 0 and 1 three times",
         {0},
         {{0, 0, 1, 0xE, 0x60}, {0, 1, 1, 0xE, 0x62}},
         (3 * 2 + 62) * 6},
        {"a loop without a start goes back to row 0", {0}, {{0, 5, 0, 0xE, 0x61}}, (2 * 6 + 58) * 6},
        {"EE2 makes a row last three", {0}, {{0, 0, 2, 0xE, 0xE2}}, (64 + 2) * 6},
        {"an end mark first: nothing plays", {99}, {}, 0},
    };
    for (const LengthCase& c : cases) {
        ModuleBuilder b;
        for (const auto& cell : c.cells) b.Pattern(cell[0]).RawCell(cell[1], cell[2], 0, 0, cell[3], cell[4]);
        // A command of the later trackers in a pattern never played: breaks go to their row.
        b.Pattern(2).RawCell(63, 3, 0, 0, 0xE, 0xA0);
        b.PatternCount(3);
        b.Orders({});
        Module& m = b.Get();
        for (size_t k = 0; k < c.orders.size(); ++k) m.orders[k] = static_cast<uint8_t>(c.orders[k]);
        EXPECT_EQ(standard::StandardSongLength(m).ticks, c.ticks) << c.what;
    }
}

TEST_F(StandardPlayerTest, PassesGoRoundFromTheEndOrFromTheRowComeBackTo) {
    // Pattern 0 ends with B00 and D32 (an EA0 makes it a song of the later trackers): back to
    // row 32 of position 0, where each pass after the first begins.
    ModuleBuilder b;
    b.Cell(63, 0, "---", 0, 0xB, 0).Cell(63, 1, "---", 0, 0xD, 0x32).Cell(0, 2, "---", 0, 0xE, 0xA0);
    for (int passes : {1, 3}) {
        StandardPlayer p(b.Get(), PlayerOptions{});
        p.SetPasses(passes);
        int ticks = 0;
        while (p.StepTick()) ++ticks;
        EXPECT_EQ(ticks, (64 + (passes - 1) * 32) * 6) << passes;
    }
    // A song that ends at its end mark starts again from position 0.
    ModuleBuilder once;
    StandardPlayer p(once.Get(), PlayerOptions{});
    p.SetPasses(2);
    int ticks = 0;
    while (p.StepTick()) ++ticks;
    EXPECT_EQ(ticks, 2 * 64 * 6);
}

TEST_F(StandardPlayerTest, BreaksGoToTheirRowOnlyInSongsOfTheLaterTrackers) {
    struct Case {
        const char* what;
        int command, param;  // a cell on row 0 of pattern 0, beside a D10 on row 20
        uint64_t rows;
    };
    const Case cases[] = {
        {"nothing else: the earlier trackers' break to row 0", 0x0, 0x00, 21 + 64},
        {"a filter command is of the earlier ones", 0xE, 0x01, 21 + 64},
        {"vibrato and slides too", 0x4, 0x11, 21 + 64},
        {"tremolo is a later one", 0x7, 0x11, 21 + 54},
        {"sample offset", 0x9, 0x10, 21 + 54},
        {"an E command", 0xE, 0x60, 21 + 54},
        {"a tempo", 0xF, 0x7D, 21 + 54},
    };
    for (const Case& c : cases) {
        ModuleBuilder b;
        b.Cell(20, 0, "---", 0, 0xD, 0x10).Cell(0, 1, "---", 0, c.command, c.param).Pattern(1);
        b.Orders({0, 1});
        EXPECT_EQ(standard::StandardSongLength(b.Get()).ticks, c.rows * 6) << c.what;
    }
}

TEST_F(StandardPlayerTest, SpeedsOf32AndMoreAreTempo) {
    // 2.5 / tempo seconds a tick.
    ModuleBuilder b;
    b.Cell(0, 0, "---", 0, 0xF, 0x40);
    EXPECT_NEAR(standard::StandardSongLength(b.Get()).seconds, 64 * 6 * 2.5 / 64, 1e-9);

    // The reader's 31 in the module, the file's 150 beside it: the file's counts, until the
    // cell is changed.
    ModuleBuilder capped;
    capped.Cell(0, 1, "---", 0, 0xF, 31);
    SongExtras extras;
    extras.cells.push_back({CellIndex(0, 0, 1), PatternCell{0, 31, 0xF, 0}, 0, 150});
    const standard::SongLength length = standard::StandardSongLength(capped.Get(), &extras);
    EXPECT_EQ(length.ticks, 64u * 6);
    EXPECT_NEAR(length.seconds, 64 * 6 * 2.5 / 150, 1e-9);
    capped.Get().patterns[0][0][1].effectParam = 30;
    EXPECT_NEAR(standard::StandardSongLength(capped.Get(), &extras).seconds, 64 * 30 * 2.5 / 125, 1e-9);
}

TEST_F(StandardPlayerTest, ExtrasComeFromTheFileWhereTheModuleStillHoldsWhatTheReaderMade) {
    // A file of one pattern: song length 2, orders 0 0 (the reader makes the second 99),
    // a speed command of 0x90 on row 3, track 2.
    std::vector<uint8_t> file(1084 + 1024, 0);
    file[950] = 2;
    file[1080] = 'M', file[1081] = '.', file[1082] = 'K', file[1083] = '.';
    const size_t at = 1084 + (3 * 4 + 2) * 4;
    file[at + 2] = 0x0F;
    file[at + 3] = 0x90;

    ModuleBuilder b;
    Module& m = b.Get();
    SongExtras extras;
    ASSERT_TRUE(ReadModuleBytes(file.data(), file.size(), m, {&extras}));
    EXPECT_EQ(m.patterns[0][3][2], (PatternCell{0, 31, 0xF, 0}));
    EXPECT_EQ(StoredSongLength(&extras, m), 2);
    ASSERT_NE(ExtraOf(&extras, m.patterns[0][3][2], 0, 3, 2), nullptr);
    EXPECT_EQ(ExtraOf(&extras, m.patterns[0][3][2], 0, 3, 2)->speed, 0x90);
    EXPECT_EQ(ExtraOf(&extras, m.patterns[0][3][1], 0, 3, 1), nullptr);
    // Pattern 0 twice, from row 3 on at tempo 0x90 (a tick: 48000 * 2.5 / 144 = 833 whole
    // frames; 960 at 125).
    EXPECT_EQ(standard::StandardSongLength(m, &extras).ticks, 2u * 64 * 6);
    EXPECT_NEAR(standard::StandardSongLength(m, &extras).seconds, (3 * 6 * 960 + 125 * 6 * 833) / 48000.0, 1e-9);

    // An order table changed since: the stored length no longer counts, the end mark does.
    m.patternCount = 2;
    m.orders[1] = 1;
    m.orders[2] = 1;
    EXPECT_EQ(standard::StandardSongLength(m, &extras).ticks, 3u * 64 * 6);
}

TEST_F(StandardPlayerTest, TheFilesOwnPeriodsAndTemposPlayFromTheSongInMemory) {
    // One pattern: period 2280 (below every octave the note byte holds) with instrument 1 and
    // a slide up of 4 on row 0; F20 (tempo 32) on row 1.
    std::vector<uint8_t> file(1084 + 1024 + 1000, 0);
    file[950] = 1;
    file[951] = 127;
    file[20 + 22] = 500 >> 8, file[20 + 23] = 500 & 0xFF;  // 1000 bytes
    file[20 + 25] = 64;
    file[1080] = 'M', file[1081] = '.', file[1082] = 'K', file[1083] = '.';
    const uint8_t row0[4] = {0x08, 0xE8, 0x11, 0x04};
    const uint8_t row1[4] = {0x00, 0x00, 0x0F, 0x20};
    std::copy(row0, row0 + 4, file.begin() + 1084);
    std::copy(row1, row1 + 4, file.begin() + 1084 + 16);
    for (size_t k = 0; k < 1000; ++k) file[1084 + 1024 + k] = 40;
    ModuleBuilder b;
    Module& m = b.Get();
    SongExtras extras;
    ASSERT_TRUE(ReadModuleBytes(file.data(), file.size(), m, {&extras}));
    EXPECT_EQ(m.patterns[0][1][0].effectParam, 31);

    StandardPlayer p(m, PlayerOptions{}, &extras);
    Ticks(p, 1);
    EXPECT_NEAR(p.ChannelHz(0), PalClockHz / 2280, 1e-6) << "the file's period sounds";
    Ticks(p, 5);
    EXPECT_EQ(p.Channel(0).period, 2280 - 5 * 4) << "and slides from there";
    Ticks(p, 1);
    EXPECT_EQ(p.TempoNow(), 32);
    // Row 0 at 125 (960 frames a tick), the other 63 rows at 32 (3750).
    EXPECT_NEAR(standard::StandardSongLength(m, &extras).seconds, (6 * 960 + 63 * 6 * 3750) / 48000.0, 1e-9);

    // The cell changed: the module's own note and speed count.
    m.patterns[0][0][0].instrument = 1;
    m.patterns[0][0][0].note = 0x21;
    m.patterns[0][1][0].instrument = 1;
    StandardPlayer edited(m, PlayerOptions{}, &extras);
    Ticks(edited, 1);
    EXPECT_EQ(edited.Channel(0).period, 404);
    Ticks(edited, 6);
    EXPECT_EQ(edited.SpeedNow(), 31);
    EXPECT_EQ(edited.TempoNow(), 125);
}

TEST_F(StandardPlayerTest, NotesSoundAtTheFormatsPeriodsForEachFinetune) {
    struct Case {
        const char* note;
        uint16_t volumeWord;  // finetune in the high byte
        int period;
    };
    const Case cases[] = {
        {"C-1", 0x0040, 856}, {"C-2", 0x0140, 425}, {"C-2", 0x0F40, 431},
        {"A-3", 0x0840, 135}, {"B-3", 0x0740, 108}, {"E-3", 0x0040, 170},
    };
    for (const Case& c : cases) {
        ModuleBuilder b;
        b.Sample(1, "s", Constant(1000, 50), c.volumeWord).Cell(0, 0, c.note, 1);
        StandardPlayer p(b.Get(), PlayerOptions{});
        Ticks(p, 1);
        EXPECT_EQ(p.Channel(0).period, c.period) << c.note << " " << c.volumeWord;
        EXPECT_NEAR(p.ChannelHz(0), PalClockHz / c.period, 1e-6);
    }
}

struct TickCase {
    const char* what;
    const char* note;  // on row 1, after C-2 with instrument 1 on row 0
    int command, param;
    int ticks;  // ticks of row 1 played
    int period, volume;
};

TEST_F(StandardPlayerTest, EffectsActOnTheirTicks) {
    // Instrument 1 at volume 40; C-2 is period 428.
    const std::vector<TickCase> cases = {
        {"volume slide down on the later ticks", "---", 0xA, 0x04, 6, 428, 40 - 5 * 4},
        {"volume slide: up wins", "---", 0xA, 0x24, 6, 428, 40 + 5 * 2},
        {"set volume stops at 64", "---", 0xC, 0x50, 1, 428, 64},
        {"portamento up", "---", 0x1, 0x02, 6, 428 - 5 * 2, 40},
        {"portamento down", "---", 0x2, 0x03, 6, 428 + 5 * 3, 40},
        {"fine portamento up once", "---", 0xE, 0x12, 6, 426, 40},
        {"fine volume up once", "---", 0xE, 0xA3, 6, 428, 43},
        {"fine volume down once", "---", 0xE, 0xB5, 6, 428, 35},
        {"tone portamento stops at the note", "D-2", 0x3, 0x10, 6, 381, 40},
        {"tone portamento on its way", "D-2", 0x3, 0x02, 6, 428 - 10, 40},
        {"note cut on tick 2: not yet on tick 1", "---", 0xE, 0xC2, 2, 428, 40},
        {"note cut on tick 2", "---", 0xE, 0xC2, 3, 428, 0},
        {"note cut 0 at once", "---", 0xE, 0xC0, 1, 428, 0},
    };
    for (const TickCase& c : cases) {
        ModuleBuilder b;
        b.Sample(1, "s", Constant(30000, 50), 40)
            .Cell(0, 0, "C-2", 1)
            .Cell(1, 0, c.note, 0, c.command, c.param);
        StandardPlayer p(b.Get(), PlayerOptions{});
        Ticks(p, 6 + c.ticks);
        EXPECT_EQ(p.Channel(0).period, c.period) << c.what;
        EXPECT_EQ(p.Channel(0).outputVolume, c.volume) << c.what;
    }
}

TEST_F(StandardPlayerTest, APatternDelayAppliesTheRowsFineSlidesOnEachRepeat) {
    ModuleBuilder b;
    b.Sample(1, "s", Constant(30000, 50), 40)
        .Cell(0, 0, "C-2", 1, 0xE, 0xB2)
        .Cell(0, 1, "C-2", 1, 0xE, 0x13)
        .Cell(0, 2, "---", 0, 0xE, 0xE2);
    StandardPlayer p(b.Get(), PlayerOptions{});
    // The row and its two repeats: 3 x 6 ticks, each first tick taking 2 off the volume and 3
    // off the period.
    Ticks(p, 18);
    EXPECT_EQ(p.Channel(0).outputVolume, 40 - 3 * 2);
    EXPECT_EQ(p.Channel(1).period, 428 - 3 * 3);
    EXPECT_EQ(p.RowPlaying(), 0);
    Ticks(p, 1);
    EXPECT_EQ(p.RowPlaying(), 1);
}

TEST_F(StandardPlayerTest, ArpeggioAndVibratoChangeThePitchHeardOnly) {
    ModuleBuilder b;
    b.Sample(1, "s", Constant(30000, 50)).Cell(0, 0, "C-2", 1, 0x0, 0x47).Cell(0, 1, "C-2", 1, 0x4, 0x8F);
    StandardPlayer p(b.Get(), PlayerOptions{});
    // Arpeggio: C-2, then 4 semitones up (E-2), then 7 (G-2), then C-2 again.
    const int arpeggio[] = {428, 339, 285, 428};
    // Vibrato of depth 15: nothing on tick 0 and 1 (phase 0), then the sine's ninth step
    // (180 * 15 / 128 = 21 periods) after the phase moved by the speed 8.
    const int vibrato[] = {428, 428, 449};
    for (int t = 0; t < 4; ++t) {
        p.StepTick();
        EXPECT_EQ(p.Channel(0).outputPeriod, arpeggio[t]) << "tick " << t;
        if (t < 3) {
            EXPECT_EQ(p.Channel(1).outputPeriod, vibrato[t]) << "tick " << t;
        }
        EXPECT_EQ(p.Channel(0).period, 428);
        EXPECT_EQ(p.Channel(1).period, 428);
    }
}

TEST_F(StandardPlayerTest, NotesAndInstrumentsAlone) {
    ModuleBuilder b;
    b.Sample(1, "one", Constant(30000, 50), 40)
        .Sample(2, "two", Constant(30000, -50), 20)
        .Cell(0, 1, "C-2", 0)           // a note before any instrument: silent
        .Cell(0, 0, "C-2", 1, 0xC, 30)  // instrument 1 at volume 30
        .Cell(1, 0, "---", 2)           // instrument 2 alone: its volume, instrument 1 sounds on
        .Cell(2, 0, "D-2", 0, 0xC, 10)  // a note alone: instrument 2 from its start
        .Cell(3, 0, "E-2", 0);          // and its volume stays
    StandardPlayer p(b.Get(), PlayerOptions{});
    Ticks(p, 1);
    EXPECT_FALSE(p.Channel(1).active);
    EXPECT_EQ(p.Channel(0).outputVolume, 30);
    Ticks(p, 6);
    EXPECT_EQ(p.Channel(0).instrument, 1);
    EXPECT_EQ(p.Channel(0).outputVolume, 20);
    Ticks(p, 6);
    EXPECT_EQ(p.Channel(0).instrument, 2);
    EXPECT_EQ(p.Channel(0).outputVolume, 10);
    Ticks(p, 6);
    EXPECT_EQ(p.Channel(0).outputVolume, 10);
    EXPECT_EQ(p.Channel(0).period, 339);
}

TEST_F(StandardPlayerTest, NoteDelayAndSampleOffset) {
    ModuleBuilder b;
    b.Sample(1, "s", Constant(1000, 50))
        .Cell(0, 0, "C-2", 1, 0xE, 0xD3)
        .Cell(0, 1, "C-2", 1, 0x9, 0x02)
        .Cell(0, 2, "C-2", 1, 0x9, 0x04);  // 1024 is past the end of 1000 bytes without repeat
    StandardPlayer p(b.Get(), PlayerOptions{});
    Ticks(p, 3);
    EXPECT_FALSE(p.Channel(0).active);
    EXPECT_EQ(p.Channel(1).position >> 32, 512u);
    EXPECT_FALSE(p.Channel(2).active);
    Ticks(p, 1);
    EXPECT_TRUE(p.Channel(0).active);
}

// Renders seconds of mono sound at rateHz.
std::vector<int16_t> Render(StandardPlayer& p, uint32_t rateHz, double seconds) {
    std::vector<int16_t> out(static_cast<size_t>(rateHz * seconds));
    out.resize(p.Render(out.data(), out.size()));
    return out;
}

TEST_F(StandardPlayerTest, RepeatsCountWordsAndKeepTheFractionAcrossTheRepeat) {
    // Bytes 0..3 low, 4..7 high, then low: the repeat from word 2 for 2 words is bytes 4..7.
    std::vector<int8_t> bytes(64, -100);
    std::fill(bytes.begin() + 4, bytes.begin() + 8, int8_t{100});
    ModuleBuilder b;
    b.Sample(1, "s", bytes, 64, 2, 2).Cell(0, 0, "C-3", 1);
    PlayerOptions options;
    options.rateHz = 48000;
    StandardPlayer p(b.Get(), options);
    const std::vector<int16_t> out = Render(p, 48000, 1);
    for (size_t i = 48; i < out.size(); ++i) ASSERT_GT(out[i], 0) << "sample " << i;

    // A repeat of four bytes with two of each sign: C-3 (period 214) plays 16,574 bytes a
    // second, so the repeat comes round 4,143.6 times a second when no fraction is lost.
    ModuleBuilder wave;
    wave.Sample(1, "s", {-100, -100, 100, 100}, 64, 0, 2).Cell(0, 0, "C-3", 1);
    StandardPlayer q(wave.Get(), options);
    const std::vector<int16_t> sound = Render(q, 48000, 1);
    int rises = 0;
    for (size_t i = 1; i < sound.size(); ++i) rises += sound[i - 1] <= 0 && sound[i] > 0;
    EXPECT_NEAR(rises, 4143.6, 2);
}

TEST_F(StandardPlayerTest, InvertLoopTurnsTheRepeatsBytesInTurnInThePlayersCopyOnly) {
    // Bytes 10..17, the repeat from word 1 for 2 words: bytes 2..5. EFF adds 128 a tick, so
    // each tick inverts one byte (b becomes -1 - b), from the repeat's second byte on and round
    // to its start; the tick of the row that sets it counts.
    const std::vector<int8_t> bytes = {10, 11, 12, 13, 14, 15, 16, 17};
    ModuleBuilder b;
    b.Sample(1, "s", bytes, 64, 1, 2).Cell(0, 0, "C-2", 1, 0xE, 0xFF).Cell(2, 0, "---", 0, 0xE, 0xF0);
    StandardPlayer p(b.Get(), PlayerOptions{});
    const auto heard = [&] {
        std::vector<int> now;
        for (uint32_t k = 0; k < 6; ++k) now.push_back(p.SampleByteNow(1, k));
        return now;
    };
    const std::vector<std::vector<int>> afterTick = {
        {10, 11, 12, -14, 14, 15},     // byte 3
        {10, 11, 12, -14, -15, 15},    // byte 4
        {10, 11, 12, -14, -15, -16},   // byte 5
        {10, 11, -13, -14, -15, -16},  // round to byte 2
        {10, 11, -13, 13, -15, -16},   // byte 3 again
        {10, 11, -13, 13, 14, -16},    // byte 4 again
    };
    for (size_t t = 0; t < afterTick.size(); ++t) {
        Ticks(p, 1);
        EXPECT_EQ(heard(), afterTick[t]) << "tick " << t;
    }
    // It goes on in the next row on its later ticks (bytes 5, 2, 3, 4, 5) and stops at EF0.
    Ticks(p, 6);
    EXPECT_EQ(heard(), (std::vector<int>{10, 11, 12, -14, -15, -16}));
    Ticks(p, 6);
    EXPECT_EQ(heard(), (std::vector<int>{10, 11, 12, -14, -15, -16}));

    const InstrumentRecord& inst = Instrument(b.Get(), 1);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), SampleBytes(inst.sampleSegment)));
}

TEST_F(StandardPlayerTest, StereoPlacesChannelsLeftRightRightLeft) {
    for (int track = 0; track < 4; ++track) {
        ModuleBuilder b;
        b.Sample(1, "s", Constant(30000, 100)).Cell(0, track, "C-2", 1);
        PlayerOptions options;
        options.stereo = true;
        StandardPlayer p(b.Get(), options);
        std::vector<int16_t> out(2 * 100);
        ASSERT_EQ(p.Render(out.data(), 100), 100u);
        const bool left = track == 0 || track == 3;
        // 100 * 256 at volume 64, with two channels on one side filling the scale.
        EXPECT_EQ(out[2 * 50], left ? 12800 : 0) << track;
        EXPECT_EQ(out[2 * 50 + 1], left ? 0 : 12800) << track;

        options.separationPercent = 0;
        StandardPlayer centre(b.Get(), options);
        ASSERT_EQ(centre.Render(out.data(), 100), 100u);
        EXPECT_EQ(out[2 * 50], 6400);
        EXPECT_EQ(out[2 * 50 + 1], 6400);
    }
}

TEST_F(StandardPlayerTest, AnyCommandWithAnyParameterEnds) {
    // Every command with parameters across their range on all four tracks, jumps and loops
    // among them: the song ends, by its end or where it comes back.
    for (int command = 0; command < 16; ++command)
        for (int param : {0x00, 0x01, 0x0F, 0x10, 0x1F, 0x20, 0x61, 0x7F, 0x80, 0xE1, 0xEF, 0xFF}) {
            ModuleBuilder b;
            b.Sample(1, "s", Constant(64, 50), 64, 1, 2);
            for (int row = 0; row < 64; row += 3)
                for (int track = 0; track < 4; ++track)
                    b.Pattern(row % 2).Cell(row, track, "C-3", 1, command, (param + row + track) & 0xFF);
            b.Orders({0, 1, 0, 1});
            PlayerOptions options;
            options.rateHz = standard::MinRateHz;
            StandardPlayer p(b.Get(), options);
            std::vector<int16_t> out(4000);
            p.Render(out.data(), out.size());
            int ticks = 0;
            while (p.StepTick() && ticks < 1000000) ++ticks;
            EXPECT_TRUE(p.Ended()) << command << " " << param;
        }
}

TEST_F(StandardPlayerTest, TheEffectTableNamesEachCommand) {
    struct Case {
        uint8_t command, param;
        const char* name;
    };
    const Case cases[] = {
        {0x0, 0x37, "Arpeggio"},          {0x3, 0x00, "Tone portamento"}, {0xB, 0x10, "Position jump"},
        {0xE, 0x61, "Pattern loop"},      {0xE, 0xE3, "Pattern delay"},   {0xE, 0x05, "Filter"},
        {0xF, 0x7D, "Set speed / tempo"},
    };
    for (const Case& c : cases) EXPECT_EQ(standard::EffectCommandOf(c.command, c.param).name, c.name);
    EXPECT_TRUE(standard::ActsOnLaterTicks(standard::EffectCommandOf(0xA, 0x01)));
    EXPECT_FALSE(standard::ActsOnLaterTicks(standard::EffectCommandOf(0xC, 0x20)));
}

}  // namespace
