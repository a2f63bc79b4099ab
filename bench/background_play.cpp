// What composing while the song plays costs the sound: each command's changes go into the
// player's own song under the audio lock, so that time is how long the sound device may be
// held up. A burst of 1,000 cell edits, pastes of a whole pattern, and 64 KB sample loads, on
// both engines; and one picture of follow (the mark and the view moved, the pattern repainted).
#include "shell/background_play.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "busy_song.h"
#include "module/edit_path.h"
#include "module/editor_state.h"
#include "platform/headless/headless.h"
#include "playback/output.h"
#include "playback/sequencer.h"
#include "playback/standard/standard_output.h"

namespace {

constexpr uint16_t SampleLength = 65534;

// The busy song, its instruments repeating whole, the pattern playing in the background.
void StartSong(bool standard) {
    StartBusySong();
    InitPlayback();
    for (InstrumentRecord& inst : TheModule->instruments) inst.repeatLength = inst.length;
    UseStandardEngine = standard;
    OutputDevice = DeviceSoundBlaster;
    BackgroundPlayKey(true);
}

void EndSong() {
    StopBackgroundPlay();
    UseStandardEngine = false;
}

// The command as the main loop runs it; the time of what comes after it, the copy into the
// player's song, is what the sound may wait for.
template <typename Edit>
double TimedCommand(Edit edit) {
    BeginCommand();
    edit();
    EndCommand();
    const auto start = std::chrono::steady_clock::now();
    AfterCommandWhilePlaying();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

// Bursts of count commands, each made by edit(i) (what it does before the copy is not timed).
template <typename Edit>
void Burst(benchmark::State& state, int count, Edit edit) {
    StartSong(state.range(0) != 0);
    double longest = 0;
    double total = 0;
    int n = 0;
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            const double us = TimedCommand([&] { edit(i); });
            longest = std::max(longest, us);
            total += us;
            ++n;
        }
        headless::AdvanceTime(headless::UnitsPerPicture);  // the song goes on between bursts
    }
    state.counters["longest_us"] = longest;
    state.counters["mean_us"] = total / n;
    EndSong();
}

void BM_CellEdits(benchmark::State& state) {
    Burst(state, 1000, [](int i) {
        TheModule->patterns[i % 20][i % 64][i % 4].note = static_cast<uint8_t>(0x20 + i % 12);
    });
}
BENCHMARK(BM_CellEdits)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PatternPastes(benchmark::State& state) {
    Burst(state, 1000, [](int i) {
        std::memcpy(TheModule->patterns[i % 20], TheModule->patterns[(i + 7) % 20], sizeof(Pattern));
        TheModule->patterns[i % 20][0][0].effectParam = static_cast<uint8_t>(i);
    });
}
BENCHMARK(BM_PatternPastes)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

// A 64 KB sample put in place of an instrument's, a new block each time (the old one let go),
// as the sample commands do; the standard engine prepares it anew under the lock.
void BM_SampleLoads64K(benchmark::State& state) {
    Burst(state, 100, [](int i) {
        InstrumentRecord& inst = Instrument(*TheModule, 1 + i % InstrumentCount);
        uint16_t block = 0;
        AllocateBlock(block, ParagraphsFor(SampleLength));
        std::memset(SampleBytes(block), i, SampleLength);
        FreeBlock(inst.sampleSegment);
        inst.sampleSegment = block;
        inst.length = SampleLength;
        inst.repeatLength = SampleLength;
    });
}
BENCHMARK(BM_SampleLoads64K)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

// One picture of follow: the song moved on a row, the view goes with it and is repainted.
void BM_FollowPicture(benchmark::State& state) {
    StartSong(false);
    headless::SetAudioCapture(false);
    for (auto _ : state) {
        headless::AdvanceTime(9 * headless::UnitsPerPicture);  // a row and more
        const auto start = std::chrono::steady_clock::now();
        AfterCommandWhilePlaying();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    EndSong();
}
BENCHMARK(BM_FollowPicture)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
