// The engine against a slow model written straight from its rules: one output sample at a
// time, one voice at a time, every position test made where the rules make it, with tables of
// its own. Random voices and random modules must give the same bytes and the same state after
// every tick, whether the mixer uses the processor's vector extensions or plain loops.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "playback_fixture.h"

namespace {

// clang-format off
constexpr uint16_t ModelSemitoneSteps[12] = {
    8192, 8679, 9195, 9728, 10320, 10933, 11583, 12271, 13000, 13773, 14591, 15458,
};
// Indexed by the parameter of commands 0x1 and 0x2 after capping it at 64, hence 65 entries: a
// parameter of 200 reads the last one, 213.
constexpr uint8_t ModelSlideRamp[65] = {
      0,   3,   7,  10,  13,  17,  20,  23,  27,  30,  33,  37,  40,  43,  47,  50,
     53,  57,  60,  63,  67,  70,  73,  76,  80,  83,  86,  90,  93,  96, 100, 103,
    106, 110, 113, 116, 120, 123, 126, 130, 133, 136, 140, 143, 146, 150, 153, 156,
    160, 163, 166, 170, 173, 176, 180, 183, 186, 190, 193, 196, 200, 203, 206, 210,
    213,
};
// clang-format on

struct ModelVoice {
    // Start fills this struct by position, so reordering the fields changes the start state
    // without a compile error.
    uint16_t end, step;
    uint8_t volume, fraction;
    uint16_t position, segment, repeatStart, repeatLength, length;
    bool silent;
};

// The contribution of sample s at gain level k, as the gain table lists it.
int ModelGain(int k, int s) {
    // Levels run from 0 to 16. The shifts round each term down, so results differ from a plain
    // multiplication: at level 3, sample 5 gives 1 - 0 = 1, and at level 0 sample -1 still gives
    // -1. Merging terms would change bytes.
    switch (k) {
        case 0:
            return s >> 6;
        case 1:
            return s >> 4;
        case 2:
            return s >> 3;
        case 3:
            return (s >> 2) - (s >> 4);
        case 4:
            return s >> 2;
        case 5:
            return (s >> 2) + (s >> 4);
        case 6:
            return (s >> 1) - (s >> 3);
        case 7:
            return (s >> 1) - (s >> 4);
        case 8:
            return s >> 1;
        case 9:
            return (s >> 1) + (s >> 4);
        case 10:
            return (s >> 1) + (s >> 3);
        case 11:
        case 12:
            return s - (s >> 2);
        case 13:
        case 14:
            return s - (s >> 3);
        case 15:
            return s - (s >> 4);
        default:
            return s;
    }
}

// Tick drives everything: it counts down to the next row, lets RowStep change voices, slides and
// speed, then mixes one half of the buffer. The defaults stand in for Start when a test sets the
// voices itself, and then m stays null, so no row may come due.
struct Model {
    const Module* m = nullptr;
    uint16_t row = 0, pattern = 0, position = 0;
    uint8_t speed = 6, countdown = 1;
    bool playing = false;
    ModelVoice v[4]{};
    int16_t slide[4]{};
    uint16_t mask[4]{};
    uint8_t buffer[672]{};
    int fillHalf = 0;

    void Start(const Module& module) {
        m = &module;
        // The first Tick brings this to 0 and so plays row 0 at once.
        countdown = 1;
        row = 0;
        position = 0;
        pattern = module.orders[0];
        speed = 6;
        playing = true;
        fillHalf = 0;
        for (int t = 0; t < 4; ++t) {
            // Voices rest on byte 0 of the first instrument with step 0 and volume 0. They are not
            // silent: level 0 still lets through the sample shifted right by 6.
            v[t] = {1, 0, 0, 0, 0, module.instruments[0].sampleSegment, 0, 1, 1, false};
            slide[t] = 0;
            mask[t] = 63;
        }
    }

    void RowStep() {
        // Loaded before the cells are read, so that command 0xF can replace it for this same row.
        countdown = speed;
        if (row > 63) {
            ++position;
            row = 0;
            // The test for 128 comes first and keeps the order table from being read past its last
            // entry. On this exit position has already moved on and row is 0, while pattern keeps
            // its old value; the comparison with the engine sees all three.
            if (position == 128 || m->orders[position] >= 60) {
                playing = false;
                return;
            }
            pattern = m->orders[position];
        }
        // Catches a first order entry of 60 or more, which Start takes over without a test.
        if (pattern >= 60) {
            playing = false;
            return;
        }
        // Holds the row before the one to play next, since 1 is added after the last track. When
        // several tracks jump, the highest-numbered one wins.
        uint16_t next = row;
        for (int t = 0; t < 4; ++t) {
            const PatternCell& c = m->patterns[pattern][row][t];
            ModelVoice& w = v[t];
            // An instrument without a note swaps the sample under a sounding voice: step, position
            // and end stay as they were. That is why the mixer tests the position against both end
            // and length.
            if (c.instrument >= 1 && c.instrument <= 31) {
                const InstrumentRecord& in = m->instruments[c.instrument - 1];
                w.length = in.length;
                w.segment = in.sampleSegment;
                w.repeatStart = in.repeatStart;
                w.repeatLength = in.repeatLength;
                // Just the low byte counts: a word of 0x0540 gives 64, capped to 63.
                w.volume = static_cast<uint8_t>(std::min(in.volume & 0xFF, 63));
                slide[t] = 0;
            }
            if (c.note != 0 && c.note % 16 < 12) {
                // The high digit of the note picks the octave. Note 0x30 gives 0x4F >> 4 = 4, so
                // the step is 8192 >> 4 = 512. Notes from 0x80 up wrap to shifts of 15 down to 8.
                const int shift = ((0x7F - c.note) & 0xFF) >> 4;
                w.step = static_cast<uint16_t>(ModelSemitoneSteps[c.note % 16] >> shift);
                w.end = w.length;
                w.fraction = 0;
                w.position = 0;
                w.silent = false;
                slide[t] = 0;
            }
            const int p = c.effectParam;
            switch (c.effectCommand) {
                case 0x1:
                    // Applied once per row, after a note in the same cell has set its step. The
                    // result wraps at 16 bits in both directions.
                    w.step = static_cast<uint16_t>(w.step + ModelSlideRamp[std::min(p, 64)]);
                    break;
                case 0x2:
                    w.step = static_cast<uint16_t>(w.step - ModelSlideRamp[std::min(p, 64)]);
                    break;
                case 0xA:
                    // From 16 up the high digit raises the volume and the low digit is ignored:
                    // 0x35 gives +3. Below 16 the volume falls: 0x05 gives -5.
                    slide[t] = static_cast<int16_t>(p >= 16 ? p >> 4 : -p);
                    break;
                case 0xB:
                    // Jumps to row p of the same pattern. For p = 0 this wraps to 65535 and the
                    // later + 1 brings it back to 0; a p above 63 moves on to the next position at
                    // the next row step.
                    next = static_cast<uint16_t>(p - 1);
                    break;
                case 0xC:
                    w.volume = static_cast<uint8_t>(std::min(p, 63));
                    break;
                case 0xD:
                    // Makes row 64, which the next row step turns into row 0 of the next position.
                    next = 63;
                    break;
                case 0xF:
                    speed = static_cast<uint8_t>(p);
                    // Set as well as speed so that the current row already has the new length.
                    // With 0 the next decrement wraps to 255, and the next row comes 256 ticks
                    // later.
                    countdown = static_cast<uint8_t>(p);
                    break;
                default:
                    break;
            }
        }
        row = static_cast<uint16_t>(next + 1);
    }

    void Tick() {
        --countdown;
        if (countdown == 0) {
            // A volume slide lasts for its own row, so it is dropped before the new cells are
            // read.
            for (int16_t& s : slide) s = 0;
            RowStep();
        }
        uint8_t* out = buffer + fillHalf * 336;
        fillHalf ^= 1;
        int k[4], d[4];
        for (int t = 0; t < 4; ++t) {
            // The level is fixed for the whole tick. Volume 63 gives 66 >> 2 = 16, full gain; a
            // mask of 0 gives level 0, which is very quiet but not nothing.
            k[t] = ((v[t].volume & mask[t]) + 3) >> 2;
            // An advance in 1/256 of a sample: step 512 gives 256, one sample byte per output
            // byte.
            d[t] = v[t].step >> 1;
        }
        for (int i = 0; i < 336; ++i) {
            int sum = 0;
            for (int t = 0; t < 4; ++t) {
                ModelVoice& w = v[t];
                if (w.segment == 0 || w.silent) continue;
                // Tested before the read, so a position that starts past the end never reaches the
                // sample. A length of 0 ends here as silent, because no repeat start is below it.
                if (w.position >= w.end || w.position >= w.length) {
                    if (w.repeatLength >= 2 && w.repeatStart < w.length) {
                        // The overshoot past the end is dropped, fraction included. The byte at
                        // repeatStart is read without another test, which is why repeatStart has
                        // to be below length.
                        w.position = w.repeatStart;
                        w.fraction = 0;
                        // The sum wraps at 16 bits: 60000 + 10000 gives 4464.
                        w.end = static_cast<uint16_t>(w.repeatStart + w.repeatLength);
                    } else {
                        w.silent = true;
                        // Step and end are compared with the engine even for a silent voice, so
                        // these values are part of the rules.
                        w.step = 0;
                        w.end = 65535;
                        continue;
                    }
                }
                sum += ModelGain(k[t], SampleBytes(w.segment)[w.position]);
                // Position and fraction form one 16.8 number, and a carry out of the top is lost.
                // In a sample of 65535 bytes, position 65500 with an advance of 127 goes to 91 and
                // the voice plays on from there.
                const uint32_t at = ((uint32_t{w.position} << 8) | w.fraction) + static_cast<uint32_t>(d[t]);
                w.fraction = static_cast<uint8_t>(at);
                w.position = static_cast<uint16_t>(at >> 8);
            }
            // Needs no clamp: four voices sum to between -512 and 508, which maps to 0 through
            // 255. A sum of 0 gives 128.
            out[i] = static_cast<uint8_t>((sum + 512) >> 2);
        }
        // Runs after mixing, so a slide is first heard one tick after its row starts. Silent
        // voices slide too.
        for (int t = 0; t < 4; ++t)
            v[t].volume = static_cast<uint8_t>(std::clamp(v[t].volume + slide[t], 0, 63));
    }
};

class ReferenceEngineTest : public PlaybackTest, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        PlaybackTest::SetUp();
        UseProcessorExtensions(GetParam());
    }
    void TearDown() override {
        // Turned back on so that the plain-loop run does not carry over into later tests.
        UseProcessorExtensions(true);
        PlaybackTest::TearDown();
    }

    // The engine's state against the model's after one tick each.
    static void ExpectSameTick(Model& model, int tick) {
        // Read before either side ticks, because the model flips its half while ticking. The same
        // index serves both buffers, so the two must start on the same half.
        const int half = FillHalf;
        model.Tick();
        MixTick();
        for (int i = 0; i < HalfSamples; ++i)
            ASSERT_EQ(MixBuffer[half * HalfSamples + i], model.buffer[half * HalfSamples + i])
                << "tick " << tick << " sample " << i;
        ASSERT_EQ(!SongEnded, model.playing) << "tick " << tick;
        ASSERT_EQ(PlayRow, model.row) << "tick " << tick;
        ASSERT_EQ(PlayPosition, model.position) << "tick " << tick;
        ASSERT_EQ(PlayPattern, model.pattern) << "tick " << tick;
        ASSERT_EQ(Speed, model.speed) << "tick " << tick;
        ASSERT_EQ(TickCountdown, model.countdown) << "tick " << tick;
        for (int t = 0; t < VoiceCount; ++t) {
            const Voice& v = Voices[t];
            const ModelVoice& w = model.v[t];
            ASSERT_EQ(v.step, w.step) << "tick " << tick << " voice " << t;
            ASSERT_EQ(v.end, w.end) << "tick " << tick << " voice " << t;
            ASSERT_EQ(v.volume, w.volume) << "tick " << tick << " voice " << t;
            ASSERT_EQ(v.sampleSegment, w.segment) << "tick " << tick << " voice " << t;
            ASSERT_EQ(v.length, w.length) << "tick " << tick << " voice " << t;
            if (!w.silent) {  // where a silent voice rests is nobody's business
                ASSERT_EQ(v.position, w.position) << "tick " << tick << " voice " << t;
                ASSERT_EQ(v.fraction, w.fraction) << "tick " << tick << " voice " << t;
            }
        }
    }

    // A fixed seed in a fixture built anew for each test: a failing round can be repeated, and
    // both mixer variants get the same input.
    std::mt19937 random_{20261222};
    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    std::vector<int8_t> Noise(int n) {
        std::vector<int8_t> bytes(static_cast<size_t>(n));
        for (int8_t& b : bytes) b = static_cast<int8_t>(Uniform(-128, 127));
        return bytes;
    }
};

TEST_P(ReferenceEngineTest, RandomVoicesMixAsTheRulesSay) {
    for (int round = 0; round < 300; ++round) {
        InitPlayback();
        UseProcessorExtensions(GetParam());
        Model model;
        // Far more than the six ticks run below, so no row comes due and the null module in the
        // model is never read.
        TickCountdown = 250;
        model.countdown = 250;
        model.playing = !SongEnded;
        for (int t = 0; t < VoiceCount; ++t) {
            // Short and long samples, the longest reaching the top of the 16-bit position.
            const int size = Uniform(0, 5) == 0 ? 65535 : Uniform(1, 3000);
            // About one voice in ten gets segment 0, which must add nothing and not move.
            const uint16_t block = Uniform(0, 9) == 0 ? uint16_t{0} : Block(Noise(size));
            ModelVoice w{};
            w.segment = block;
            w.length = static_cast<uint16_t>(Uniform(0, 3) == 0 ? Uniform(0, size) : size);
            const int choice = Uniform(0, 3);
            // Half the ends fall within the length, a quarter are equal to it and a quarter lie
            // anywhere, so either limit may be met first.
            w.end = static_cast<uint16_t>(choice == 0   ? w.length
                                          : choice == 1 ? Uniform(0, 65535)
                                                        : Uniform(0, w.length));
            w.position = static_cast<uint16_t>(Uniform(0, 1) ? Uniform(0, w.length) : Uniform(0, 65535));
            w.fraction = static_cast<uint8_t>(Uniform(0, 255));
            const int pitch = Uniform(0, 4);
            // Steps 0 and 1 halve to an advance of 0, so the voice stands still; the full range
            // brings in the largest jumps.
            w.step = static_cast<uint16_t>(pitch == 0   ? Uniform(0, 3)
                                           : pitch == 1 ? Uniform(0, 65535)
                                                        : Uniform(100, 4000));
            w.volume = static_cast<uint8_t>(Uniform(0, 63));
            w.repeatStart = static_cast<uint16_t>(Uniform(0, 2) ? Uniform(0, w.length) : Uniform(0, 65535));
            const int repeat = Uniform(0, 4);
            // Lengths 0 to 2 straddle the limit of 2 below which nothing repeats. Those up to 400
            // can wrap several times within one half.
            w.repeatLength = static_cast<uint16_t>(repeat == 0   ? Uniform(0, 2)
                                                   : repeat == 1 ? Uniform(0, 65535)
                                                                 : Uniform(2, 400));
            w.silent = false;
            model.v[t] = w;
            // The range that command 0xA can produce.
            model.slide[t] = static_cast<int16_t>(Uniform(-15, 15));
            model.mask[t] = Uniform(0, 3) == 0 ? 0 : 63;

            Voice& v = Voices[t];
            v.end = w.end;
            v.step = w.step;
            v.volume = w.volume;
            v.fraction = w.fraction;
            v.position = w.position;
            v.sampleSegment = w.segment;
            v.repeatStart = w.repeatStart;
            v.repeatLength = w.repeatLength;
            v.length = w.length;
            v.silent = false;
            Channels[t].volumeSlide = model.slide[t];
            Channels[t].volumeMask = model.mask[t];
        }
        for (int tick = 0; tick < 6; ++tick) {
            ExpectSameTick(model, tick);
            // A failed ASSERT leaves just ExpectSameTick, so the loop has to look for it and stop
            // here.
            if (HasFatalFailure()) {
                ADD_FAILURE() << "round " << round;
                return;
            }
        }
        // No row step has replaced the segments, so they are still this round's blocks. Keeping
        // them would pile up as much as 256 KB per round.
        for (const ModelVoice& w : model.v) platform::BlockFree(w.segment);
    }
}

TEST_P(ReferenceEngineTest, RandomModulesPlayAsTheRulesSay) {
    // Mostly plain notes, with every command, note byte and instrument number mixed in; the
    // instrument volume words carry a finetune in their high byte.
    for (int round = 0; round < 25; ++round) {
        InitPlayback();
        UseProcessorExtensions(GetParam());
        ModuleBuilder b;
        for (int n = 1; n <= 12; ++n) {
            const int length = Uniform(0, 4) == 0 ? Uniform(1, 20) : Uniform(100, 6000);
            // One start in four may lie at or past the length, which turns the repeat off.
            const int start = Uniform(0, 3) == 0 ? Uniform(0, length + 50) : Uniform(0, length - 1);
            // The max keeps the range valid when the sample is a single byte. Start plus repeat
            // may run past the length, where the length test ends the pass first.
            const int repeat = Uniform(0, 2) == 0 ? Uniform(0, 1) : Uniform(2, std::max(2, length));
            // Volumes up to 70 exercise the cap at 63.
            b.Sample(n, "noise", Noise(length), Uniform(0, 15) * 256 + Uniform(0, 70), start, repeat);
        }
        const int patterns = Uniform(1, 4);
        for (int p = 0; p < patterns; ++p) {
            b.Pattern(p);
            for (int row = 0; row < RowsPerPattern; ++row)
                for (int track = 0; track < VoiceCount; ++track) {
                    if (Uniform(0, 2) == 0) continue;
                    const uint8_t note = static_cast<uint8_t>(
                        Uniform(0, 5) == 0 ? Uniform(0, 255) : Uniform(1, 3) * 16 + Uniform(0, 11));
                    // Covers 0 for no instrument, 13 for one that was given no sample, and numbers
                    // above 31, which are ignored.
                    const int instrument = Uniform(0, 4) == 0 ? Uniform(0, 40) : Uniform(0, 13);
                    int command = Uniform(0, 15);
                    int param = Uniform(0, 255);
                    // Jumps are kept about once in 21 and otherwise become volume slides. Left
                    // alone, they would turn up in nearly three rows out of ten and skip much of
                    // each pattern.
                    if (command == 0xB || command == 0xD) command = Uniform(0, 20) == 0 ? command : 0xA;
                    if (command == 0xF) param = Uniform(0, 7);  // speed 0 plays one row for 256 ticks
                    b.RawCell(row, track, note, instrument, command, param);
                }
        }
        std::vector<int> orders(static_cast<size_t>(Uniform(1, 6)));
        for (int& o : orders) o = Uniform(0, patterns - 1);
        Module& m = b.Get();
        m.orders.fill(EndOfSong);
        std::copy(orders.begin(), orders.end(), m.orders.begin());
        // Any entry from 60 up ends the song, so the end mark is sometimes swapped for another
        // such value.
        if (Uniform(0, 3) == 0) m.orders[orders.size()] = static_cast<uint8_t>(Uniform(60, 63));

        Begin(m);
        Model model;
        model.Start(m);
        // A jump can loop forever, hence the limit. The tick on which the song ends is still
        // compared, since playing is tested before the next one.
        for (int tick = 0; tick < 3000 && model.playing; ++tick) {
            ExpectSameTick(model, tick);
            if (HasFatalFailure()) {
                ADD_FAILURE() << "round " << round;
                return;
            }
        }
        // Playback stops first because the voices still point into the sample blocks freed next.
        StopPlayback();
        FreeAllSamples(m);
    }
}

INSTANTIATE_TEST_SUITE_P(ReadingSamples, ReferenceEngineTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                             // Becomes the end of the test name, as in
                             // RandomVoicesMixAsTheRulesSay/PlainLoops.
                             return info.param ? "VectorExtensions" : "PlainLoops";
                         });

}  // namespace
