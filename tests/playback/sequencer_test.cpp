// The sequencer's row steps: instruments, notes, commands and the end of the song.
#include <gtest/gtest.h>

#include "playback_fixture.h"

namespace {

class SequencerTest : public PlaybackTest {
protected:
    // Plays the rows of the test module up to and including row `row` of the first pattern.
    void StepTo(Module& m, int row) {
        Begin(m);
        for (int r = 0; r <= row; ++r) RowStep();
    }

    // Ticks until the sequencer has played `rows` more rows, counting the ticks it took.
    static int TicksForRows(uint32_t rows) {
        const uint32_t target = RowsPlayed + rows;
        int ticks = 0;
        while (RowsPlayed < target && Playing != 0) {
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

TEST_F(SequencerTest, NoteWithSemitoneAbove11IsIgnored) {
    ModuleBuilder b;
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
    const Case cases[] = {
        {"C-2", 0x1, 0x80, 256 + 213},         {"C-2", 0x1, 0x05, 256 + 17},    {"C-2", 0x2, 0x40, 256 - 213},
        {"C-1", 0x2, 0x40, 128 - 213 + 65536}, {"B-7", 0x1, 0xFF, 15458 + 213},
    };
    for (const Case& c : cases) {
        ModuleBuilder b;
        b.Cell(0, 0, c.note, 0, c.command, c.param);
        StepTo(b.Get(), 0);
        EXPECT_EQ(Voices[0].step, c.step) << c.note << " " << c.command << " " << c.param;
        for (int i = 0; i < 5; ++i) MixTick();  // the rest of the row: no further slide
        EXPECT_EQ(Voices[0].step, c.step);
    }
}

TEST_F(SequencerTest, SpeedCommand) {
    ModuleBuilder b;
    b.Cell(0, 0, "---", 0, 0xF, 3).Cell(1, 0, "---", 0, 0xF, 0).Cell(2, 0, "---", 0, 0xF, 2);
    Begin(b.Get());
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
    EXPECT_EQ(PlayRow, 2);
}

TEST_F(SequencerTest, LastWriterOfRowAndSpeedWins) {
    ModuleBuilder b;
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
    PlayRow = 63;
    RowStep();
    RowStep();  // next order position: pattern 1 row 0 jumps on with 0xD
    EXPECT_EQ(PlayPosition, 1);
    EXPECT_EQ(PlayPattern, 1);
    EXPECT_EQ(PlayRow, 64);
    RowStep();  // entry 2 is the end mark
    EXPECT_EQ(Playing, 0);
    EXPECT_EQ(PlayPattern, 1);
}

TEST_F(SequencerTest, JumpToRowZeroOnTheLastRowLoopsForever) {
    ModuleBuilder b;
    b.Cell(63, 0, "---", 0, 0xB, 0);
    StepTo(b.Get(), 63);
    EXPECT_EQ(PlayRow, 0);
    for (int i = 0; i < 64 * 3; ++i) RowStep();
    EXPECT_EQ(Playing, 1);
    EXPECT_EQ(PlayPosition, 0);
    EXPECT_EQ(PlayRow, 0);
}

TEST_F(SequencerTest, JumpPastRow63MovesToTheNextPosition) {
    ModuleBuilder b;
    b.Orders({0, 2, 99}).Pattern(2);
    b.Pattern(0).Cell(0, 0, "---", 0, 0xB, 64);
    StepTo(b.Get(), 0);
    RowStep();
    EXPECT_EQ(PlayPosition, 1);
    EXPECT_EQ(PlayPattern, 2);
    EXPECT_EQ(PlayRow, 1);
}

TEST_F(SequencerTest, EndMarksStopAfterTheLastPattern) {
    for (int mark : {99, 60, 61, 62, 63, 255}) {
        InitPlayback();
        ModuleBuilder b;
        b.Orders({0, mark, 0});
        b.Cell(0, 0, "---", 0, 0xF, 1);
        Begin(b.Get());
        TicksForRows(64);
        EXPECT_EQ(Playing, 1) << mark;
        EXPECT_EQ(TicksForRows(1), 1) << mark;  // the tick that meets the mark
        EXPECT_EQ(Playing, 0) << mark;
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
    EXPECT_EQ(Playing, 0);
    EXPECT_EQ(RowsPlayed, 0u);
    EXPECT_EQ(Voices[0].step, 0);
}

TEST_F(SequencerTest, AllEntriesPlayableEndsAfterEntry127) {
    ModuleBuilder b;
    Module& m = b.Get();
    m.orders.fill(0);
    b.Cell(0, 0, "---", 0, 0xF, 1);
    Begin(m);
    TicksForRows(128 * 64);
    EXPECT_EQ(Playing, 1);
    EXPECT_EQ(PlayPosition, 127);
    MixTick();
    EXPECT_EQ(Playing, 0);
    EXPECT_EQ(PlayPosition, 128);
    EXPECT_EQ(RowsPlayed, 128u * 64u);
}

TEST_F(SequencerTest, PatternBeyondTheCountPlaysItsEmptySlot) {
    ModuleBuilder b;
    b.Orders({5, 99});
    Begin(b.Get());
    MixTick();
    EXPECT_EQ(Playing, 1);
    EXPECT_EQ(PlayPattern, 5);
    EXPECT_EQ(PlayRow, 1);
}

TEST_F(SequencerTest, RowStepClearsSlidesBeforeTheRow) {
    ModuleBuilder b;
    b.Sample(1, "s", std::vector<int8_t>(60000, 0), 63);
    b.Cell(0, 0, "C-2", 1, 0xA, 0x08).Cell(1, 0, "---");
    Begin(b.Get());
    for (int i = 0; i < 6; ++i) MixTick();
    EXPECT_EQ(Voices[0].volume, 63 - 6 * 8);
    MixTick();  // row 1: the slide is gone, the volume stays
    EXPECT_EQ(Voices[0].volume, 63 - 6 * 8);
    EXPECT_EQ(Channels[0].volumeSlide, 0);
}

}  // namespace
