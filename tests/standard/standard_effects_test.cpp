// The standard engine's finer rules on small songs built in the test: the interpolated samples
// of the mono mix, at a repeat's end and in repeats shorter than one output step; the ramp-down
// wave of vibrato and tremolo; breaks to the last row; tone portamento downwards and glissando;
// a note delay of 0; a song started part-way through.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "playback/standard/standard_player.h"
#include "support/headless_test.h"
#include "support/module_builder.h"

namespace {

using standard::PlayerOptions;
using standard::StandardPlayer;

class StandardEffectsTest : public HeadlessTest {};

// Every player of these tests is made here, mono unless asked.
StandardPlayer MakePlayer(const Module& m, uint32_t rateHz = standard::DefaultRateHz) {
    PlayerOptions options;
    options.rateHz = rateHz;
    return StandardPlayer(m, options);
}

void Ticks(StandardPlayer& p, int n) {
    for (int i = 0; i < n; ++i) p.StepTick();
}

// A sample heard by the rules: byte k of the sample, where after a repeat's last byte comes
// its first; a sample without a repeat is silent past its end.
struct HeardSample {
    std::vector<int8_t> bytes;
    size_t repeatStart = 0, repeatEnd = 0;  // bytes; repeatEnd 0 = no repeat

    double At(size_t k) const {
        if (repeatEnd != 0 && k >= repeatEnd) k = repeatStart + (k - repeatEnd) % (repeatEnd - repeatStart);
        return k < bytes.size() ? bytes[k] : 0;
    }
    // The value at a position in samples: the straight line between its two neighbours.
    double Value(double x) const {
        if (repeatEnd != 0 && x >= double(repeatEnd))
            x = double(repeatStart) + std::fmod(x - double(repeatEnd), double(repeatEnd - repeatStart));
        const auto k = static_cast<size_t>(x);
        return At(k) + (At(k + 1) - At(k)) * (x - double(k));
    }
};

// The first frames of a note played on track 0, mono at rateHz, against the sample as the
// rules hear it at the note's pitch: a byte at full volume is 64 output steps when it sounds
// alone on one of the four tracks (a quarter of the scale).
void ExpectInterpolated(const HeardSample& heard, int repeatStartWords, int repeatWords, const char* note,
                        uint32_t rateHz, size_t frames) {
    ModuleBuilder b;
    b.Sample(1, "s", heard.bytes, 64, repeatStartWords, repeatWords).Cell(0, 0, note, 1);
    StandardPlayer p = MakePlayer(b.Get(), rateHz);
    std::vector<int16_t> out(frames);
    ASSERT_EQ(p.Render(out.data(), frames), frames);
    const double step = p.ChannelHz(0) / rateHz;  // samples a frame
    for (size_t i = 0; i < frames; ++i)
        ASSERT_NEAR(out[i], 64 * heard.Value(double(i) * step), 1.5) << note << " frame " << i;
}

TEST_F(StandardEffectsTest, TheMonoMixInterpolatesBetweenSamples) {
    // C-1 at 48 kHz goes 0.086 of a sample a frame: most frames fall between two bytes.
    HeardSample heard;
    for (int k = 0; k < 1000; ++k) heard.bytes.push_back(static_cast<int8_t>((k * 37) % 200 - 100));
    ExpectInterpolated(heard, 0, 1, "C-1", 48000, 2000);
}

TEST_F(StandardEffectsTest, AfterARepeatsLastSampleComesItsFirst) {
    // Bytes 2..5 repeat: between byte 5 (100) and the repeat's first (-100) the line falls.
    HeardSample heard{{0, 0, -100, 20, 40, 100}, 2, 6};
    ExpectInterpolated(heard, 1, 2, "C-1", 48000, 3000);
    // A repeat of six bytes, shorter than the 7.8 samples B-4 moves in a frame at 8 kHz: every
    // frame lands somewhere else in it.
    HeardSample tiny{{50, 50, 100, -100, 60, -60, 30, -30}, 2, 8};
    ExpectInterpolated(tiny, 1, 3, "B-4", 8000, 4000);
}

TEST_F(StandardEffectsTest, AnInstrumentWithoutANoteTakesOverAtTheEndOfTheRepeat) {
    // Instrument 1 (100s) repeats its 32 bytes; row 1 gives instrument 2 alone: 16 bytes of 20,
    // then -50s, repeated from byte 16 (or not at all). At C-2, 0.1726 bytes a frame at 48 kHz,
    // row 1 starts at frame 5,760 with 29.7 bytes of instrument 1's repeat to go, so instrument
    // 1 is heard to frame 5,932; then instrument 2 from the start of its repeat, or nothing
    // when it has none.
    struct Case {
        const char* what;
        int repeatWords;  // of instrument 2
        int after;        // heard at frame 6,010
    };
    const Case cases[] = {{"a repeat", 24, 64 * -50}, {"no repeat", 1, 0}};
    for (const Case& c : cases) {
        std::vector<int8_t> two(64, -50);
        std::fill(two.begin(), two.begin() + 16, int8_t{20});
        ModuleBuilder b;
        b.Sample(1, "one", std::vector<int8_t>(32, 100), 64, 0, 16)
            .Sample(2, "two", two, 64, 8, c.repeatWords)
            .Cell(0, 0, "C-2", 1)
            .Cell(1, 0, "---", 2);
        StandardPlayer p = MakePlayer(b.Get(), 48000);
        std::vector<int16_t> out(6010 + 1);
        ASSERT_EQ(p.Render(out.data(), out.size()), out.size());
        EXPECT_EQ(out[5760 - 1], 64 * 100) << c.what;
        EXPECT_EQ(out[5920], 64 * 100) << c.what;  // the repeat runs on
        EXPECT_EQ(out[6010], c.after) << c.what;
        EXPECT_EQ(p.Channel(0).instrument, 2) << c.what;
        EXPECT_EQ(p.Channel(0).active, c.repeatWords > 1) << c.what;
    }
}

TEST_F(StandardEffectsTest, TheRampDownWaveOfVibratoAndTremolo) {
    // E41 / E71 on row 0 choose the ramp: +255 at phase 0, 8 less each phase step to the half
    // way, then from -255 up. Speed 8 moves 8 phase steps a tick; the row of C-2 (428, volume
    // 40) with the effect is row 1, whose ticks 1..5 are at phases 0, 8, 16, 24, 32.
    struct Case {
        const char* what;
        int waveCommand, effect, param;
        std::vector<int> periods, volumes;  // on ticks 0..5 of row 1
    };
    const Case cases[] = {
        {"vibrato 8F: 15 / 128 of the wave",
         0x41,
         0x4,
         0x8F,
         {428, 428 + 29, 428 + 22, 428 + 14, 428 + 7, 428 - 29},
         {40, 40, 40, 40, 40, 40}},
        {"tremolo 84: 4 / 64 of the wave",
         0x71,
         0x7,
         0x84,
         {428, 428, 428, 428, 428, 428},
         {40, 40 + 15, 40 + 11, 40 + 7, 40 + 3, 40 - 15}},
    };
    for (const Case& c : cases) {
        ModuleBuilder b;
        b.Sample(1, "s", std::vector<int8_t>(30000, 50), 40)
            .Cell(0, 0, "---", 0, 0xE, c.waveCommand)
            .Cell(1, 0, "C-2", 1, c.effect, c.param);
        StandardPlayer p = MakePlayer(b.Get());
        Ticks(p, 6);
        for (int t = 0; t < 6; ++t) {
            p.StepTick();
            EXPECT_EQ(p.Channel(0).outputPeriod, c.periods[static_cast<size_t>(t)])
                << c.what << " tick " << t;
            EXPECT_EQ(p.Channel(0).outputVolume, c.volumes[static_cast<size_t>(t)])
                << c.what << " tick " << t;
        }
    }
}

TEST_F(StandardEffectsTest, ABreakReachesTheLastRowAndNoFurther) {
    // D on row 0 of position 0; an EA0 in pattern 2 makes it a song of the later trackers.
    struct Case {
        int param;
        uint64_t rows;  // the one row, then the rows of position 1 from the row broken to
    };
    const Case cases[] = {{0x62, 1 + 2}, {0x63, 1 + 1}, {0x64, 1 + 64}};
    for (const Case& c : cases) {
        ModuleBuilder b;
        b.Cell(0, 0, "---", 0, 0xD, c.param).Pattern(2).Cell(63, 3, "---", 0, 0xE, 0xA0).PatternCount(3);
        b.Orders({0, 1});
        EXPECT_EQ(standard::StandardSongLength(b.Get()).ticks, c.rows * 6) << std::hex << c.param;
    }
}

TEST_F(StandardEffectsTest, TonePortamentoGoesDownToItsNoteAndGlissandoLandsOnSemitones) {
    // Row 0: the first note, with E3x (glissando on or off); row 1: the target with 3xx. The
    // periods of C-2, C#-2 and D-2 are 428, 404 and 381.
    struct Case {
        const char* what;
        const char* from;
        const char* to;
        int glissando, speed, ticks;  // later ticks of row 1 played
        int period, heard;
    };
    const Case cases[] = {
        {"down: on its way", "D-2", "C-2", 0, 0x02, 5, 381 + 10, 381 + 10},
        {"down: lands on the note", "D-2", "C-2", 0, 0x10, 3, 428, 428},  // 381 + 3 * 16 is past it
        {"down: stays on the note", "D-2", "C-2", 0, 0x10, 5, 428, 428},
        {"up without glissando: the pitch as it slides", "C-2", "D-2", 0, 0x0A, 1, 418, 418},
        {"glissando: the semitone at the slide's period or above it", "C-2", "D-2", 1, 0x0A, 1, 418, 404},
        {"glissando: a period on a semitone is that semitone", "C-2", "D-2", 1, 0x18, 1, 404, 404},
        {"glissando downwards", "D-2", "C-2", 1, 0x0A, 1, 391, 381},
    };
    for (const Case& c : cases) {
        ModuleBuilder b;
        b.Sample(1, "s", std::vector<int8_t>(30000, 50))
            .Cell(0, 0, c.from, 1, 0xE, 0x30 + c.glissando)
            .Cell(1, 0, c.to, 0, 0x3, c.speed);
        StandardPlayer p = MakePlayer(b.Get());
        Ticks(p, 6 + 1 + c.ticks);
        EXPECT_EQ(p.Channel(0).period, c.period) << c.what;
        EXPECT_EQ(p.Channel(0).outputPeriod, c.heard) << c.what;
    }
}

TEST_F(StandardEffectsTest, ANoteDelayOfNoTicksPlaysTheNoteAtOnce) {
    ModuleBuilder b;
    b.Sample(1, "s", std::vector<int8_t>(1000, 50))
        .Cell(0, 0, "D-2", 1, 0xE, 0xD0)
        .Cell(0, 1, "D-2", 1, 0xE, 0xD1);
    StandardPlayer p = MakePlayer(b.Get());
    Ticks(p, 1);
    EXPECT_TRUE(p.Channel(0).active);
    EXPECT_EQ(p.Channel(0).period, 381);
    EXPECT_FALSE(p.Channel(1).active);  // ED1 waits for tick 1
    Ticks(p, 1);
    EXPECT_TRUE(p.Channel(1).active);
}

TEST_F(StandardEffectsTest, ASongStartedPartWayThroughEndsAtItsEnd) {
    // Three positions; started at position 1 it plays 1 and 2 and ends there, and again when
    // started once more after its end.
    ModuleBuilder b;
    b.PatternCount(3).Orders({0, 1, 2});
    StandardPlayer p = MakePlayer(b.Get());
    for (const int position : {1, 2}) {
        p.Restart(position, 0);
        int ticks = 0;
        while (p.StepTick() && ticks < 100000) ++ticks;
        EXPECT_TRUE(p.Ended()) << position;
        EXPECT_EQ(ticks, (3 - position) * 64 * 6) << position;
    }
}

}  // namespace
