// One mixer tick with four sounding voices: 336 samples x 4 voices.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/headless/headless.h"
#include "platform/memory.h"
#include "playback/mixer.h"
#include "playback/output.h"
#include "playback/sequencer.h"

namespace {

constexpr uint16_t SampleLength = 8192;

// Argument 1: with the processor's vector extensions where it has them; 0: plain loops.
void BM_MixTick(benchmark::State& state) {
    headless::Reset();
    InitPlayback();
    UseProcessorExtensions(state.range(0) != 0);
    const uint16_t block = platform::BlockAllocate(SampleLength / 16);
    int8_t* bytes = reinterpret_cast<int8_t*>(platform::BlockData(block));
    for (int i = 0; i < SampleLength; ++i)
        bytes[i] = static_cast<int8_t>(std::lround(100 * std::sin(i * 0.05)));
    // Four voices at different pitches and volumes, repeating the second half of the sample
    // so that the passes end and restart inside the measured ticks.
    const uint16_t steps[] = {256, 683, 1024, 2891};
    const uint8_t volumes[] = {63, 40, 22, 9};
    for (int t = 0; t < VoiceCount; ++t) {
        Voice& v = Voices[t];
        v.sampleSegment = block;
        v.length = SampleLength;
        v.end = SampleLength;
        v.step = steps[t];
        v.volume = volumes[t];
        v.repeatStart = SampleLength / 2;
        v.repeatLength = SampleLength / 2;
    }
    for (auto _ : state) {
        TickCountdown = 100;  // no row step: the tick is the mixer's work alone
        MixTick();
        benchmark::DoNotOptimize(MixBuffer.data());
    }
    state.SetItemsProcessed(state.iterations() * HalfSamples);
    headless::Reset();
}
BENCHMARK(BM_MixTick)->ArgName("extensions")->Arg(1)->Arg(0);

}  // namespace
