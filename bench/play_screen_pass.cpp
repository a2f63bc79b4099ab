// The play screen's pass without its wait: a pass that finds a new row (sequence display,
// flashes, four instrument names, the following view, the bands) and the fade and bars that
// every pass draws, against the 14.3 ms of a picture.
#include <benchmark/benchmark.h>

#include <cstring>

#include "gui/framebuffer.h"
#include "gui/input_events.h"
#include "module/editor_state.h"
#include "platform/headless/headless.h"
#include "playback/output.h"
#include "playback/sequencer.h"
#include "playscreen/analyzer.h"
#include "playscreen/play_screen.h"

namespace {

// Every cell of patterns 0 and 1 holds a note, a named instrument and a command, so each row
// flashes all four blocks and writes all four names.
void FillModule(Module& m) {
    std::memset(static_cast<void*>(&m), 0, sizeof(Module));
    m.patternCount = 2;
    m.orders.fill(EndOfSong);
    m.orders[0] = 0;
    m.orders[1] = 1;
    for (int i = 1; i <= InstrumentCount; ++i)
        std::memcpy(Instrument(m, i).name, "INSTRUMENT NAME NUMBER", 22);
    for (int p = 0; p < 2; ++p)
        for (int r = 0; r < RowsPerPattern; ++r)
            for (int t = 0; t < TrackCount; ++t)
                m.patterns[p][r][t] = PatternCell{static_cast<uint8_t>(0x20 + (r + t) % 12), 0x30, 0xC,
                                                  static_cast<uint8_t>(1 + (r + t) % 15)};
}

void BM_PlayScreenPass(benchmark::State& state) {
    headless::Reset();
    InitInput();
    InitToolkit();
    InitGraphics();
    InitPlayback();
    InitEditorState();
    FillModule(AllocateModule());
    ResetAnalyzer();
    const uint16_t steps[] = {214, 683, 1024, 2891};
    for (int t = 0; t < VoiceCount; ++t) {
        Voices[t].step = steps[t];
        Voices[t].volume = static_cast<uint8_t>(63 - 12 * t);
    }
    int row = 0;
    for (auto _ : state) {
        // Each pass a new row, and a new order position every row, so the sequence display is
        // drawn too.
        PlayPosition = static_cast<uint16_t>(row & 1);
        PlayPattern = static_cast<uint16_t>(row & 1);
        CurrentRow = static_cast<uint8_t>(row % RowsPerPattern);
        ShowPlayedRow();
        FadeChannels();
        DrawBars();
        benchmark::DoNotOptimize(FrameBuffer());
        ++row;
    }
    headless::Reset();
}
BENCHMARK(BM_PlayScreenPass);

// The pass of a picture with no new row: the fade and the bars alone.
void BM_PlayScreenQuietPass(benchmark::State& state) {
    headless::Reset();
    InitToolkit();
    InitGraphics();
    ResetAnalyzer();
    SpectrumBand.fill(20);
    for (auto _ : state) {
        FadeChannels();
        DrawBars();
        benchmark::DoNotOptimize(FrameBuffer());
    }
    headless::Reset();
}
BENCHMARK(BM_PlayScreenQuietPass);

}  // namespace
