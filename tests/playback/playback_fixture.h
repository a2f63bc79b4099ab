// A machine just switched on with nothing playing, and helpers to drive the engine by hand.
#pragma once
#include <vector>

#include "playback/mixer.h"
#include "playback/output.h"
#include "playback/sequencer.h"
#include "support/headless_test.h"
#include "support/module_builder.h"

class PlaybackTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        InitPlayback();
    }
    void TearDown() override {
        StopPlayback();
        HeadlessTest::TearDown();
    }

    // The start state on m without the audio stream, so ticks can be run one by one.
    static void Begin(Module& m) {
        ResetPlayState(m);
        ReadCursor = 0;
        FillHalf = 0;
        Playing = 1;
    }

    // One tick, returning the half it mixed.
    static std::vector<uint8_t> Tick() {
        const int half = FillHalf;
        MixTick();
        return {MixBuffer.begin() + half * HalfSamples, MixBuffer.begin() + (half + 1) * HalfSamples};
    }

    // Puts a voice on a block of its own: sounding, at position 0, no repeat unless given.
    static void SetVoice(int t, uint16_t segment, uint16_t length, uint16_t step, uint8_t volume,
                         uint16_t repeatStart = 0, uint16_t repeatLength = 1) {
        Voice& v = Voices[t];
        v.sampleSegment = segment;
        v.length = length;
        v.end = length;
        v.step = step;
        v.volume = volume;
        v.position = 0;
        v.fraction = 0;
        v.repeatStart = repeatStart;
        v.repeatLength = repeatLength;
        v.silent = false;
    }

    // A block holding bytes, freed by the machine reset.
    static uint16_t Block(const std::vector<int8_t>& bytes) {
        const uint16_t segment = platform::BlockAllocate(static_cast<uint32_t>((bytes.size() + 15) / 16));
        std::copy(bytes.begin(), bytes.end(), SampleBytes(segment));
        return segment;
    }
};
