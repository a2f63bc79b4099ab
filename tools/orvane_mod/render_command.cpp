// Placeholder until the render command lands.
#include "orvane_mod/subcommands.h"

void AddRenderCommand(CLI::App& app, int& exitCode) {
    auto* cmd = app.add_subcommand("render", "not built yet");
    cmd->callback([&exitCode] { exitCode = 2; });
}
