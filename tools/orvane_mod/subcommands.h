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

