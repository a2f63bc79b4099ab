// What the edit path costs a command: BeginCommand and EndCommand around a cursor move (no
// change), a cell edit, and a 64 KB sample put in place of another one.
#include "module/edit_path.h"

#include <benchmark/benchmark.h>

#include <cstring>

#include "busy_song.h"
#include "module/editor_state.h"
#include "platform/headless/headless.h"

namespace {

constexpr uint16_t SampleLength = 65534;

void StartSong() {
    StartBusySong();
}

void BM_NoChange(benchmark::State& state) {
    StartSong();
    for (auto _ : state) {
        BeginCommand();
        CurrentRow = static_cast<uint8_t>((CurrentRow + 1) & 63);
        benchmark::DoNotOptimize(EndCommand());
    }
}
BENCHMARK(BM_NoChange);

void BM_CellEdit(benchmark::State& state) {
    StartSong();
    uint8_t note = 0x10;
    for (auto _ : state) {
        BeginCommand();
        note = note == 0x10 ? 0x20 : 0x10;
        TheModule->patterns[7][CurrentRow][2].note = note;
        benchmark::DoNotOptimize(EndCommand());
    }
    state.counters["steps"] = static_cast<double>(UndoSteps());
}
BENCHMARK(BM_CellEdit);

// The worst case for the comparison: the new sample differs from the old one in its last byte.
void BM_SampleLoad64K(benchmark::State& state) {
    StartSong();
    InstrumentRecord& inst = Instrument(*TheModule, 5);
    int8_t last = 0;
    for (auto _ : state) {
        state.PauseTiming();
        uint16_t block = 0;
        if (!AllocateBlock(block, ParagraphsFor(SampleLength))) {
            state.SkipWithError("no memory");
            break;
        }
        std::memset(SampleBytes(block), 3, SampleLength);
        SampleBytes(block)[SampleLength - 1] = ++last;
        state.ResumeTiming();
        BeginCommand();
        FreeBlock(inst.sampleSegment);
        inst.sampleSegment = block;
        inst.length = SampleLength;
        benchmark::DoNotOptimize(EndCommand());
    }
    state.counters["steps"] = static_cast<double>(UndoSteps());
    state.counters["historyMB"] = static_cast<double>(HistoryBytes()) / (1 << 20);
}
BENCHMARK(BM_SampleLoad64K);

void BM_UndoRedoCellEdit(benchmark::State& state) {
    StartSong();
    BeginCommand();
    TheModule->patterns[7][5][2].note = 0x31;
    EndCommand();
    for (auto _ : state) {
        UndoChange();
        RedoChange();
    }
}
BENCHMARK(BM_UndoRedoCellEdit);

}  // namespace
