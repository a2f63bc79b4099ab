// The standard engine rendering a whole generated song of about five minutes, 48 kHz stereo,
// as orvane-mod render --engine standard --stereo does it (without the file).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/headless/headless.h"
#include "playback/standard/standard_player.h"
#include "support/module_builder.h"

namespace {

// Four tracks over 40 patterns at speed 6 (about five minutes): notes on every other row,
// with arpeggios, slides, vibrato and volume slides, on four samples, three of them repeating.
ModuleBuilder Song() {
    ModuleBuilder b;
    for (int s = 1; s <= 4; ++s) {
        std::vector<int8_t> bytes(static_cast<size_t>(4000 * s));
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<int8_t>(std::lround(100 * std::sin(double(i) * 2 * M_PI * s / 64)));
        b.Sample(s, "wave", bytes, 64, s == 4 ? 0 : 500 * s, s == 4 ? 1 : 1000 * s);
    }
    static constexpr const char* Notes[] = {"C-1", "E-1", "G-1", "C-2", "D#2", "G-2", "A#2", "C-3"};
    static constexpr int Commands[][2] = {{0x0, 0x37}, {0x1, 0x02}, {0x4, 0x46}, {0xA, 0x02}, {0xC, 0x30}};
    for (int p = 0; p < 40; ++p) {
        b.Pattern(p);
        for (int row = 0; row < RowsPerPattern; ++row)
            for (int t = 0; t < TrackCount; ++t) {
                const bool note = (row + t) % 2 == 0;
                const auto& fx = Commands[(row + p + t) % 5];
                b.Cell(row, t, note ? Notes[(row + p * 3 + t) % 8] : "---", note ? 1 + t : 0, fx[0], fx[1]);
            }
    }
    Module& m = b.Get();
    m.orders.fill(EndOfSong);
    for (int i = 0; i < 40; ++i) m.orders[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    return b;
}

void BM_StandardSongRender(benchmark::State& state) {
    headless::Reset();
    ModuleBuilder song = Song();
    std::vector<int16_t> buffer(2 * 16384);
    uint64_t frames = 0;
    for (auto _ : state) {
        standard::PlayerOptions options;
        options.stereo = true;
        standard::StandardPlayer player(song.Get(), options);
        while (player.Render(buffer.data(), 16384) == 16384) {
        }
        frames = player.FramesPlayed();
        benchmark::DoNotOptimize(buffer.data());
    }
    state.counters["audio_s"] = double(frames) / standard::DefaultRateHz;
    state.SetItemsProcessed(static_cast<int64_t>(frames) * static_cast<int64_t>(state.iterations()));
    headless::Reset();
}
BENCHMARK(BM_StandardSongRender)->Unit(benchmark::kMillisecond);

}  // namespace
