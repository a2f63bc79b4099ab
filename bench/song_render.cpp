// A whole song rendered through the engine as the render command does it, on a generated
// module of about five minutes; with --write-module PATH [POSITIONS] the program saves that
// module instead (for comparisons with other players).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "module/mod_writer.h"
#include "platform/audio.h"
#include "platform/headless/headless.h"
#include "playback/output.h"
#include "playback/sequencer.h"
#include "support/module_builder.h"

namespace {

constexpr int SongPatterns = 60;
// 38 order positions of 64 rows at speed 6: 296 s at the Covox rate, about five minutes.
constexpr int SongPositions = 38;

std::vector<int8_t> Wave(int length, int shape) {
    std::vector<int8_t> bytes(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i) {
        const double phase = i * 2 * M_PI / 64;
        const double value = shape == 0   ? std::sin(phase)
                             : shape == 1 ? (i % 64) / 32.0 - 1
                             : shape == 2 ? (std::sin(phase) > 0 ? 0.8 : -0.8)
                                          : std::sin(phase) * std::exp(-i / 9000.0);
        bytes[static_cast<size_t>(i)] = static_cast<int8_t>(std::lround(110 * value));
    }
    return bytes;
}

// Four busy tracks over 60 patterns at speed 6, on samples of real size (tens of kilobytes,
// three of them looping), with notes, volumes, volume slides, pitch slides and arpeggios,
// played in turn for the given number of order positions.
ModuleBuilder BenchSong(int positions = SongPositions) {
    ModuleBuilder b;
    b.Name("bench song");
    b.Sample(1, "sine", Wave(24000, 0), 48, 8000, 16000);
    b.Sample(2, "saw", Wave(16000, 1), 40, 4000, 12000);
    b.Sample(3, "square", Wave(8000, 2), 30, 0, 8000);
    b.Sample(4, "pluck", Wave(30000, 3), 64);
    static constexpr const char* Notes[] = {"C-1", "E-1", "G-1", "C-2", "D#2", "G-2", "A#2", "C-3", "F-3"};
    for (int p = 0; p < SongPatterns; ++p) {
        b.Pattern(p);
        for (int row = 0; row < RowsPerPattern; ++row) {
            for (int t = 0; t < TrackCount; ++t) {
                const bool note = (row + t * 3) % (2 + t) == 0;
                const char* name = note ? Notes[(row / 2 + p + t * 2) % 9] : "---";
                const int command = (row % 16 == 8)  ? 0xA
                                    : (row % 8 == 4) ? 0x1 + (t & 1)
                                    : (row % 4 == 2) ? 0x0  // arpeggio in other players
                                                     : 0xC;
                const int param = command == 0xA   ? (row % 32 == 8 ? 0x02 : 0x20)
                                  : command == 0xC ? 20 + (row * 7 + t * 11) % 44
                                  : command == 0x0 ? 0x37
                                                   : 3;
                b.Cell(row, t, name, note ? 1 + t : 0, command, param);
            }
        }
    }
    Module& m = b.Get();
    m.orders.fill(EndOfSong);
    for (int i = 0; i < positions; ++i)
        m.orders[static_cast<size_t>(i)] = static_cast<uint8_t>(i % SongPatterns);
    return b;
}

void BM_SongRender(benchmark::State& state) {
    headless::Reset();
    ModuleBuilder song = BenchSong();
    std::vector<uint8_t> buffer(65536);
    uint64_t samples = 0;
    for (auto _ : state) {
        InitPlayback();
        OutputDevice = DeviceSoundBlaster;
        StartPlayback(song.Get());
        while (Playing != 0) platform::AudioPull(buffer.data(), static_cast<int>(buffer.size()));
        samples += PlayedSamples;
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(samples));
    state.counters["audio_s"] = double(PlayedSamples) * 59 / 1000000;
    headless::Reset();
}
BENCHMARK(BM_SongRender)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "--write-module") == 0) {
        const int positions = argc == 4 ? std::atoi(argv[3]) : SongPositions;
        if (positions < 1 || positions > OrderCount) {
            std::cerr << "song_render: positions must be 1..128\n";
            return 2;
        }
        headless::Reset();
        ModuleBuilder song = BenchSong(positions);
        if (!SaveModuleFile(argv[2], song.Get())) {
            std::cerr << "song_render: cannot write " << argv[2] << "\n";
            return 1;
        }
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
