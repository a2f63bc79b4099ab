// The sequencer's row steps: instruments, notes, commands and the end of the song.
#include <gtest/gtest.h>

#include "playback_fixture.h"

namespace {

// Cases drive the player in two ways: StepTo plays whole rows directly, so no tick effects run in
// between, while TicksForRows goes through MixTick and so also measures how long rows last. Both
// work on the player's global state (Voices, Channels, PlayRow and the rest), which a test may
// overwrite between steps to prove that the next row resets or keeps a value.
class SequencerTest : public PlaybackTest {
protected:
    // Plays the rows of the test module up to and including row `row` of the first pattern.
    void StepTo(Module& m, int row) {
        // Row numbers count from 0, so reaching row 2 takes three row steps. The count is of rows
        // played, which matches the row number only while no jump comes earlier.
        Begin(m);
        for (int r = 0; r <= row; ++r) RowStep();
    }

    // Ticks until the sequencer has played `rows` more rows, counting the ticks it took.
    static int TicksForRows(uint32_t rows) {
        // The target is relative to the rows already played, so calls can be chained. A tick that
        // ends the song is counted although it plays no row, and the SongEnded test is what stops
        // the loop when the target lies beyond the end.
        const uint32_t target = RowsPlayed + rows;
        int ticks = 0;
        while (RowsPlayed < target && !SongEnded) {
            MixTick();
            ++ticks;
        }
        return ticks;
    }
};

TEST_F(SequencerTest, NoteStepsByOctave) {
    struct Case {
        uint8_t note;
        uint16_t step;
    };
    // The high nibble of a note is its octave and the low nibble its semitone. The expected shift
    // is (7 - octave) & 15: octave 2 gives 5, octave 7 gives 0, and octave 8 wraps from -1 to 15,
    // which shifts everything out.
    const Case cases[] = {
        {0x20, 256},    // C-2: 8192 >> 5
        {0x01, 67},     // C#0: 8679 >> 7
        {0x3B, 966},    // B-3: 15458 >> 4
        {0x7B, 15458},  // B-7: no shift
        {0x80, 0},      // octave 8: shift 15
        {0xF0, 32},     // octave 15: shift 8, 8192 >> 8
        {0xFB, 60},     // 15458 >> 8
    };
    for (const Case& c : cases) {
        ModuleBuilder b;
        b.RawCell(0, 0, c.note, 0, 0, 0);
        StepTo(b.Get(), 0);
        EXPECT_EQ(Voices[0].step, c.step) << "note " << int{c.note};
    }
}

TEST_F(SequencerTest, EverySemitoneOfOctave7HasItsStep) {
    // The step table, C to B.
    const uint16_t steps[12] = {8192,  8679,  9195,  9728,  10320, 10933,
                                11583, 12271, 13000, 13773, 14591, 15458};
    for (int semitone = 0; semitone < 12; ++semitone) {
        ModuleBuilder b;
        // Octave 7 has shift 0 and shows the table value itself; the same semitone in octave 3 on
        // the next track must be that value shifted by 4.
        b.RawCell(0, 0, static_cast<uint8_t>(0x70 + semitone), 0, 0, 0)
            .RawCell(0, 1, static_cast<uint8_t>(0x30 + semitone), 0, 0, 0);
        StepTo(b.Get(), 0);
        EXPECT_EQ(Voices[0].step, steps[semitone]) << "semitone " << semitone;
        EXPECT_EQ(Voices[1].step, steps[semitone] >> 4) << "octave 3, semitone " << semitone;
    }
}

TEST_F(SequencerTest, EverySlideAmountOfTheRamp) {
    // The slide ramp by parameter 0..64; larger parameters take the last amount.
    // clang-format off
    const uint8_t ramp[65] = {
          0,   3,   7,  10,  13,  17,  20,  23,  27,  30,  33,  37,  40,  43,  47,  50,
         53,  57,  60,  63,  67,  70,  73,  76,  80,  83,  86,  90,  93,  96, 100, 103,
        106, 110, 113, 116, 120, 123, 126, 130, 133, 136, 140, 143, 146, 150, 153, 156,
        160, 163, 166, 170, 173, 176, 180, 183, 186, 190, 193, 196, 200, 203, 206, 210,
        213,
    };
    // clang-format on
    for (int p = 0; p <= 255; p += p < 70 ? 1 : 37) {
        // Parameters run singly up to 70, then in steps of 37 that land exactly on 255, so the cap
        // past 64 is tried both close by and at the largest byte. The ramp is written out because
        // no single rounding of 10p/3 gives it: 5 yields 17, but 23 yields 76.
        ModuleBuilder b;
        b.Cell(0, 0, "C-4", 0, 0x1, p).Cell(0, 1, "C-4", 0, 0x2, p);
        StepTo(b.Get(), 0);
        // C-4 is 8192 >> 3 = 1024, so a parameter of 3 must give 1034 upwards and 1014 downwards.
        const int amount = ramp[std::min(p, 64)];
        EXPECT_EQ(Voices[0].step, 1024 + amount) << "up, parameter " << p;
        EXPECT_EQ(Voices[1].step, 1024 - amount) << "down, parameter " << p;
    }
}

TEST_F(SequencerTest, NoteWithSemitoneAbove11IsIgnored) {
    ModuleBuilder b;
    // 0x2C is octave 2 with semitone 12, one past B. The voice must keep its starting values, a
    // step of 0 and an end of 1, rather than read beyond the twelve table entries.
    b.RawCell(0, 0, 0x2C, 0, 0, 0);
    StepTo(b.Get(), 0);
    EXPECT_EQ(Voices[0].step, 0);
    EXPECT_EQ(Voices[0].end, 1);
}

TEST_F(SequencerTest, NoteWithoutInstrumentReplaysTheSampleAtTheCurrentVolume) {
    ModuleBuilder b;
    b.Sample(1, "one", std::vector<int8_t>(1000, 10), 40);
    b.Cell(0, 0, "C-2", 1).Cell(1, 0, "---", 0, 0xC, 20).Cell(2, 0, "E-2");
    Module& m = b.Get();
    StepTo(m, 1);
    // These values stand for a voice part-way through its sample. The bare note on row 2 must
    // rewind position and fraction and set the end back to the full 1000 bytes, yet keep the
    // volume of 20 from row 1 instead of the sample's own 40.
    Voices[0].position = 300;
    Voices[0].fraction = 7;
    Voices[0].end = 120;
    RowStep();
    EXPECT_EQ(Voices[0].step, 10320 >> 5);
    EXPECT_EQ(Voices[0].position, 0);
    EXPECT_EQ(Voices[0].fraction, 0);
    EXPECT_EQ(Voices[0].end, 1000);
    EXPECT_EQ(Voices[0].volume, 20);
    EXPECT_EQ(Voices[0].sampleSegment, m.instruments[0].sampleSegment);
}

TEST_F(SequencerTest, InstrumentWithoutNoteKeepsTheSoundingPassAndPosition) {
    ModuleBuilder b;
    b.Sample(1, "long", std::vector<int8_t>(1000, 10), 40, 0, 1);
    b.Sample(2, "short", std::vector<int8_t>(500, 20), 20, 100, 50);
    b.Cell(0, 0, "C-3", 1).Cell(1, 0, "---", 2);
    Module& m = b.Get();
    StepTo(m, 0);
    // Position 490 lies inside both samples, and the planted slide shows that the row clears it.
    // The new instrument replaces segment, length, repeat and volume at once, but the pass under
    // way keeps its old end of 1000 and its step, since only a note restarts it.
    Voices[0].position = 490;
    Channels[0].volumeSlide = 5;
    RowStep();
    EXPECT_EQ(Voices[0].end, 1000);
    EXPECT_EQ(Voices[0].position, 490);
    EXPECT_EQ(Voices[0].length, 500);
    EXPECT_EQ(Voices[0].sampleSegment, m.instruments[1].sampleSegment);
    EXPECT_EQ(Voices[0].repeatStart, 100);
    EXPECT_EQ(Voices[0].repeatLength, 50);
    EXPECT_EQ(Voices[0].volume, 20);
    EXPECT_EQ(Voices[0].step, 512);
    EXPECT_EQ(Channels[0].volumeSlide, 0);
}

TEST_F(SequencerTest, InstrumentVolumeIgnoresTheFinetuneByte) {
    struct Case {
        uint16_t word;
        uint8_t volume;
    };
    // Only the low byte of the word counts, capped at 63: 0x0530 gives 48 just as 0x0030 does,
    // 0x0F00 gives 0, and 0x0040 is 64 and becomes 63.
    const Case cases[] = {
        {0x0030, 48}, {0x0530, 48}, {0x0F00, 0}, {0x0040, 63}, {0x0550, 63}, {0x00FF, 63},
    };
    for (const Case& c : cases) {
        ModuleBuilder b;
        b.Sample(3, "x", std::vector<int8_t>(16, 0), c.word);
        b.Cell(0, 2, "---", 3);
        StepTo(b.Get(), 0);
        EXPECT_EQ(Voices[2].volume, c.volume) << "word " << c.word;
    }
}

TEST_F(SequencerTest, InstrumentNumbersAbove31AreIgnored) {
    ModuleBuilder b;
    // 32 is the first number past the last instrument. The voice has to stay at its starting
    // length of 1 and volume of 0.
    b.RawCell(0, 0, 0, 32, 0, 0);
    StepTo(b.Get(), 0);
    EXPECT_EQ(Voices[0].length, 1);
    EXPECT_EQ(Voices[0].volume, 0);
}

TEST_F(SequencerTest, VolumeAndSlideCommands) {
    struct Case {
        int command, param;
        uint8_t volume;
        int16_t slide;
    };
    // For 0xA a nonzero high nibble wins and slides up, so 0x34 gives +3 and its 4 is ignored;
    // otherwise the low nibble slides down. The volume stays 0 in those cases because StepTo runs
    // no tick that would apply the slide.
    const Case cases[] = {
        {0xC, 64, 63, 0},  {0xC, 200, 63, 0},  {0xC, 17, 17, 0},  {0xC, 0, 0, 0},
        {0xA, 0x34, 0, 3}, {0xA, 0x04, 0, -4}, {0xA, 0x00, 0, 0}, {0xA, 0xF0, 0, 15},
    };
    for (const Case& c : cases) {
        ModuleBuilder b;
        b.Cell(0, 1, "---", 0, c.command, c.param);
        StepTo(b.Get(), 0);
        EXPECT_EQ(Voices[1].volume, c.volume) << c.command << " " << c.param;
        EXPECT_EQ(Channels[1].volumeSlide, c.slide) << c.command << " " << c.param;
    }
}

TEST_F(SequencerTest, PitchSlidesOncePerRowAndWrap) {
    struct Case {
        const char* note;
        int command, param;
        uint16_t step;
    };
    // Parameters above 64 take the last amount, 213. The step is an unsigned 16-bit value with no
    // lower limit, so C-1 slid down by 213 wraps: 128 - 213 + 65536 = 65451.
    const Case cases[] = {
        {"C-2", 0x1, 0x80, 256 + 213},         {"C-2", 0x1, 0x05, 256 + 17},    {"C-2", 0x2, 0x40, 256 - 213},
        {"C-1", 0x2, 0x40, 128 - 213 + 65536}, {"B-7", 0x1, 0xFF, 15458 + 213},
    };
    for (const Case& c : cases) {
        ModuleBuilder b;
        b.Cell(0, 0, c.note, 0, c.command, c.param);
        StepTo(b.Get(), 0);
        EXPECT_EQ(Voices[0].step, c.step) << c.note << " " << c.command << " " << c.param;
        // At the starting speed of 6, five more ticks stay just short of the next row.
        for (int i = 0; i < 5; ++i) MixTick();  // the rest of the row: no further slide
        EXPECT_EQ(Voices[0].step, c.step);
    }
}

TEST_F(SequencerTest, SpeedCommand) {
    ModuleBuilder b;
    b.Cell(0, 0, "---", 0, 0xF, 3).Cell(1, 0, "---", 0, 0xF, 0).Cell(2, 0, "---", 0, 0xF, 2);
    Begin(b.Get());
    // The tick that plays a row is also that row's first tick, so each call returns the length of
    // the row before the one it stops on. A speed of 0 makes a row of 256 ticks, not an empty one.
    EXPECT_EQ(TicksForRows(1), 1);    // the first tick plays row 0
    EXPECT_EQ(TicksForRows(1), 3);    // row 0 lasted 3 ticks
    EXPECT_EQ(TicksForRows(1), 256);  // row 1 at speed 0
    EXPECT_EQ(TicksForRows(1), 2);
    EXPECT_EQ(Speed, 2);
}

TEST_F(SequencerTest, StartRowsLastSixTicks) {
    ModuleBuilder b;
    Begin(b.Get());
    EXPECT_EQ(TicksForRows(1), 1);
    EXPECT_EQ(TicksForRows(1), 6);
    // PlayRow names the row to play next, so it is 2 once rows 0 and 1 have been played.
    EXPECT_EQ(PlayRow, 2);
}

TEST_F(SequencerTest, LastWriterOfRowAndSpeedWins) {
    ModuleBuilder b;
    // Tracks are handled from 0 to 3 and each command overwrites what an earlier one set. Speed 5
    // therefore beats 3 and already applies to this row's countdown. The 0xD on track 3 beats the
    // jump to row 10 and sets row 64, which means "pattern finished"; its parameter 0x12 has no
    // effect.
    b.Cell(4, 0, "---", 0, 0xF, 3).Cell(4, 1, "---", 0, 0xB, 10).Cell(4, 2, "---", 0, 0xF, 5);
    b.Cell(4, 3, "---", 0, 0xD, 0x12);
    StepTo(b.Get(), 4);
    EXPECT_EQ(Speed, 5);
    EXPECT_EQ(TickCountdown, 5);
    EXPECT_EQ(PlayRow, 64);
}

TEST_F(SequencerTest, JumpsWithinAndOutOfThePattern) {
    ModuleBuilder b;
    b.Orders({0, 1, 99});
    b.Cell(2, 0, "---", 0, 0xB, 40);
    b.Pattern(1).Cell(0, 0, "---", 0, 0xD, 0x33);
    Module& m = b.Get();
    StepTo(m, 2);
    EXPECT_EQ(PlayRow, 40);
    // Setting row 63 by hand skips the rest of pattern 0: the first step plays that last row, the
    // second moves on to the next order entry.
    PlayRow = 63;
    RowStep();
    RowStep();  // next order position: pattern 1 row 0 jumps on with 0xD
    EXPECT_EQ(PlayPosition, 1);
    EXPECT_EQ(PlayPattern, 1);
    EXPECT_EQ(PlayRow, 64);
    RowStep();  // entry 2 is the end mark
    EXPECT_TRUE(SongEnded);
    // Meeting the end mark leaves the pattern number on the last one played; 99 is not taken as a
    // pattern.
    EXPECT_EQ(PlayPattern, 1);
}

TEST_F(SequencerTest, JumpToRowZeroOnTheLastRowLoopsForever) {
    ModuleBuilder b;
    b.Cell(63, 0, "---", 0, 0xB, 0);
    StepTo(b.Get(), 63);
    EXPECT_EQ(PlayRow, 0);
    // Three full rounds of 64 rows bring the player back to row 0 of the same position. With no
    // pass limit set, such a loop does not end the song.
    for (int i = 0; i < 64 * 3; ++i) RowStep();
    EXPECT_FALSE(SongEnded);
    EXPECT_EQ(PlayPosition, 0);
    EXPECT_EQ(PlayRow, 0);
}

TEST_F(SequencerTest, JumpPastRow63MovesToTheNextPosition) {
    ModuleBuilder b;
    b.Orders({0, 2, 99}).Pattern(2);
    // Row 64 is accepted as a target and acts like the end of the pattern. The next step then
    // enters position 1 and plays its row 0, which leaves PlayRow at 1.
    b.Pattern(0).Cell(0, 0, "---", 0, 0xB, 64);
    StepTo(b.Get(), 0);
    RowStep();
    EXPECT_EQ(PlayPosition, 1);
    EXPECT_EQ(PlayPattern, 2);
    EXPECT_EQ(PlayRow, 1);
}

TEST_F(SequencerTest, EndMarksStopAfterTheLastPattern) {
    for (int mark : {99, 60, 61, 62, 63, 255}) {
        // The previous mark ended the song, so the player is reset before each one.
        InitPlayback();
        ModuleBuilder b;
        // Entry 2 is playable again, so a mark that was merely skipped would let the song run on
        // instead of ending.
        b.Orders({0, mark, 0});
        b.Cell(0, 0, "---", 0, 0xF, 1);
        Begin(b.Get());
        TicksForRows(64);
        EXPECT_FALSE(SongEnded) << mark;
        EXPECT_EQ(TicksForRows(1), 1) << mark;  // the tick that meets the mark
        EXPECT_TRUE(SongEnded) << mark;
        EXPECT_EQ(RowsPlayed, 64u) << mark;
        EXPECT_EQ(PlayPosition, 1) << mark;
    }
}

TEST_F(SequencerTest, EndMarkAtTheStartPlaysNothing) {
    ModuleBuilder b;
    b.Orders({60});
    b.Cell(0, 0, "C-2");
    Begin(b.Get());
    MixTick();
    EXPECT_TRUE(SongEnded);
    EXPECT_EQ(RowsPlayed, 0u);
    EXPECT_EQ(Voices[0].step, 0);
}

TEST_F(SequencerTest, AllEntriesPlayableEndsAfterEntry127) {
    ModuleBuilder b;
    Module& m = b.Get();
    // With no end mark in the table, only its size can stop the song. Speed 1 makes the single
    // MixTick below enough to leave the last row, and PlayPosition ends at 128, one past the last
    // entry.
    m.orders.fill(0);
    b.Cell(0, 0, "---", 0, 0xF, 1);
    Begin(m);
    TicksForRows(128 * 64);
    EXPECT_FALSE(SongEnded);
    EXPECT_EQ(PlayPosition, 127);
    MixTick();
    EXPECT_TRUE(SongEnded);
    EXPECT_EQ(PlayPosition, 128);
    EXPECT_EQ(RowsPlayed, 128u * 64u);
}

TEST_F(SequencerTest, LoopPlayGoesRoundWhereTheSongWouldEnd) {
    // Two one-tick patterns before the end, and all 128 entries playable.
    for (const bool full : {false, true}) {
        // InitPlayback switches LoopPlay off, as the last check of this test shows, so the flag
        // has to be set after it in every round.
        InitPlayback();
        ModuleBuilder b;
        Module& m = b.Get();
        if (full) {
            m.orders.fill(1);
            m.orders[0] = 0;
        } else {
            b.Orders({0, 1, 99});
        }
        b.Pattern(0).Cell(0, 0, "C-2", 0, 0xF, 1).Pattern(1).Cell(0, 1, "---", 0, 0xF, 1);
        const uint32_t rows = full ? 128 * 64 : 2 * 64;
        LoopPlay = true;
        Begin(m);
        TicksForRows(rows);
        // A step of 1 cannot come from C-2, so finding 256 afterwards proves that the note on row
        // 0 was really played a second time.
        Voices[0].step = 1;
        TicksForRows(1);
        EXPECT_FALSE(SongEnded) << full;
        EXPECT_EQ(PlayPosition, 0) << full;
        EXPECT_EQ(PlayPattern, 0) << full;
        EXPECT_EQ(PlayRow, 1) << full;
        EXPECT_EQ(Voices[0].step, 256) << full;  // row 0 played again
        EXPECT_EQ(RowsPlayed, rows + 1) << full;
    }
    // An end mark in entry 0 still ends it.
    ModuleBuilder b;
    // Going round would meet the same mark again without playing a row, so looping has to give way
    // here.
    b.Orders({99});
    LoopPlay = true;
    Begin(b.Get());
    MixTick();
    EXPECT_TRUE(SongEnded);
    InitPlayback();
    EXPECT_FALSE(LoopPlay);
}

TEST_F(SequencerTest, PassLimitEndsTheSongWhereItComesBack) {
    // One-tick rows. Position 0 plays once; position 1 loops on itself with 0xB 0 on its last
    // row, so each pass after the first is its 64 rows.
    ModuleBuilder b;
    b.Orders({0, 1, 99});
    b.Cell(0, 0, "---", 0, 0xF, 1).Pattern(1).Cell(63, 2, "---", 0, 0xB, 0);
    for (uint32_t passes : {1u, 2u, 3u}) {
        InitPlayback();
        EndAfterPasses = passes;
        Begin(b.Get());
        // 100000 rows is only a bound that keeps a failing test finite; the song is expected to
        // end far earlier. With three passes it plays 128 + 2 * 64 = 256 rows in 257 ticks.
        const int ticks = TicksForRows(100000);
        EXPECT_TRUE(SongEnded) << passes;
        EXPECT_EQ(SongPasses, passes);
        EXPECT_EQ(RowsPlayed, 128 + 64 * (passes - 1)) << passes;
        EXPECT_EQ(ticks, static_cast<int>(RowsPlayed) + 1) << "the tick that meets the end";
        EXPECT_EQ(PlayPosition, 1) << passes;
        EXPECT_EQ(PlayRow, 0) << "the row that came back is not played";
    }
}

TEST_F(SequencerTest, PassLimitOnSongsThatDoNotComeBackOrJumpOnEveryRow) {
    struct Case {
        const char* song;
        std::initializer_list<int> orders;
        int jumpCommand;  // on every row of pattern 0, track 1, parameter 0
        uint32_t rows;    // played before the end
        uint32_t passes;
    };
    // Coming back is judged by order position and row, not by pattern: the plain song plays
    // pattern 0 twice and still counts no pass. Breaks play one row at each of three positions and
    // then meet the mark. A jump to row 0 returns to a row already played, so it ends after one
    // row with one pass.
    const Case cases[] = {
        {"plain", {0, 0, 99}, 0, 128, 0},
        {"breaks on every row", {0, 0, 0, 99}, 0xD, 3, 0},
        {"jumps to row 0 on every row", {0, 0, 99}, 0xB, 1, 1},
    };
    for (const Case& c : cases) {
        InitPlayback();
        EndAfterPasses = 1;
        ModuleBuilder b;
        b.Orders(c.orders);
        b.Cell(0, 0, "---", 0, 0xF, 1);
        if (c.jumpCommand != 0)
            for (int row = 0; row < RowsPerPattern; ++row) b.Cell(row, 1, "---", 0, c.jumpCommand, 0);
        Begin(b.Get());
        TicksForRows(100000);
        EXPECT_TRUE(SongEnded) << c.song;
        EXPECT_EQ(RowsPlayed, c.rows) << c.song;
        EXPECT_EQ(SongPasses, c.passes) << c.song;
    }
}

TEST_F(SequencerTest, SongTicksCountsWhatPlayingWouldPlay) {
    ModuleBuilder b;
    b.Orders({0, 1, 99});
    b.Cell(0, 0, "---", 0, 0xF, 2).Pattern(1).Cell(63, 2, "---", 0, 0xB, 0).Cell(10, 0, "---", 0, 0xF, 0);
    Module& m = b.Get();
    // Position 0: 64 rows of 2 ticks. Position 1: rows 0..9 at 2, row 10 on at 256 ticks.
    const uint64_t pass1 = 64 * 2 + 10 * 2 + 54 * 256;
    // The speed carries over into the second pass, so rows 0..9 now last 256 ticks each instead of
    // 2. That gives 13972 ticks for the first pass and 16384 for the second. The tick that meets
    // the end is not included, unlike in TicksForRows.
    const uint64_t pass2 = 10 * 256 + 54 * 256;
    // An unrelated limit is set first to show that SongTicks puts it back after counting with its
    // own.
    EndAfterPasses = 7;
    EXPECT_EQ(SongTicks(m, 1), pass1);
    EXPECT_EQ(SongTicks(m, 0), pass1) << "no fewer than one pass";
    EXPECT_EQ(SongTicks(m, 2), pass1 + pass2);
    EXPECT_EQ(EndAfterPasses, 7u) << "the limit in force is kept";
    b.Orders({99});
    EXPECT_EQ(SongTicks(m, 1), 0u);
}

TEST_F(SequencerTest, PatternBeyondTheCountPlaysItsEmptySlot) {
    ModuleBuilder b;
    // Only the order table names pattern 5; the song has no cells there. The entry must play as a
    // silent pattern and not be taken for an end mark.
    b.Orders({5, 99});
    Begin(b.Get());
    MixTick();
    EXPECT_FALSE(SongEnded);
    EXPECT_EQ(PlayPattern, 5);
    EXPECT_EQ(PlayRow, 1);
}

TEST_F(SequencerTest, RowStepClearsSlidesBeforeTheRow) {
    ModuleBuilder b;
    b.Sample(1, "s", std::vector<int8_t>(60000, 0), 63);
    b.Cell(0, 0, "C-2", 1, 0xA, 0x08).Cell(1, 0, "---");
    Begin(b.Get());
    for (int i = 0; i < 6; ++i) MixTick();
    // The slide also runs on the tick that plays its row, so six ticks take 6 * 8 = 48 from 63 and
    // leave 15. If row 1 cleared the slide only after its own tick, the volume would drop to 7.
    EXPECT_EQ(Voices[0].volume, 63 - 6 * 8);
    MixTick();  // row 1: the slide is gone, the volume stays
    EXPECT_EQ(Voices[0].volume, 63 - 6 * 8);
    EXPECT_EQ(Channels[0].volumeSlide, 0);
}

}  // namespace
