// The settings file: read at the start, written when a setting changes, on the headless
// backend and a folder of the benchmark's own (the safe-write path's temporary and rename).
//
//   BM_ReadSettings: LoadSettings of a whole file, as the program's start does.
//   BM_WriteChangedSettings: one setting changed, SaveSettingsIfChanged writes the file.
//   BM_NothingChanged: SaveSettingsIfChanged with nothing changed (after every command).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "module/editor_state.h"
#include "platform/headless/headless.h"
#include "shell/settings.h"

namespace {

// Removed at the end; a plain string, so it outlives the removal.
char FolderToRemove[4096];

std::filesystem::path Folder() {
    static const std::filesystem::path folder = [] {
        auto dir =
            std::filesystem::temp_directory_path() / ("orvane-bench-settings-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir / "orvane");
        ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
        std::snprintf(FolderToRemove, sizeof FolderToRemove, "%s", dir.c_str());
        std::atexit([] { std::filesystem::remove_all(FolderToRemove); });
        headless::Reset();
        ResetEditorState();
        std::ofstream(dir / "orvane" / "settings.json")
            << R"({"noteEntry":"piano","baseOctave":3,"notePreview":true,"editStep":1,"engine":"design",)"
               R"("midi":true,"midiPort":"","velocityAsVolume":false,"windowWidth":960,"windowHeight":600,)"
               R"("fullScreen":false,"lastFolder":"/home/user/modules"})";
        return dir;
    }();
    return folder;
}

void BM_ReadSettings(benchmark::State& state) {
    Folder();
    for (auto _ : state) {
        LoadSettings(true);
        ApplySettings();
    }
}
BENCHMARK(BM_ReadSettings)->Unit(benchmark::kMicrosecond);

void BM_WriteChangedSettings(benchmark::State& state) {
    Folder();
    LoadSettings(true);
    ApplySettings();
    for (auto _ : state) {
        EditStep = static_cast<uint8_t>(EditStep == 1 ? 2 : 1);
        SaveSettingsIfChanged();
    }
}
BENCHMARK(BM_WriteChangedSettings)->Unit(benchmark::kMicrosecond);

void BM_NothingChanged(benchmark::State& state) {
    Folder();
    LoadSettings(true);
    ApplySettings();
    for (auto _ : state) SaveSettingsIfChanged();
}
BENCHMARK(BM_NothingChanged)->Unit(benchmark::kMicrosecond);

}  // namespace
