// The subcommands of orvane-mod, one file each.
#pragma once
#include <CLI/CLI.hpp>
#include <cstdint>
#include <string>

#include "module/module.h"
#include "module/song_channels.h"
#include "module/song_extras.h"

// Each adds its subcommand to the app; the subcommand's callback sets exitCode.
void AddInfoCommand(CLI::App& app, int& exitCode);
void AddConvertCommand(CLI::App& app, int& exitCode);
void AddRenderCommand(CLI::App& app, int& exitCode);
void AddPlayCommand(CLI::App& app, int& exitCode);

// A render through the standard engine: file names the module (for what its file holds beside
// the module in memory), out the WAV file.
struct StandardRender {
    std::string file;
    std::string out;
    uint32_t rateHz;
    bool stereo;
    int separationPercent;
    int loops;
    double seconds;
};
int RenderStandard(const StandardRender& render, const Module& m, const SongExtras& extras,
                   const SongChannels& songChannels);
