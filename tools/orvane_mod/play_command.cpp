// Placeholder until the play command lands.
#include "orvane_mod/subcommands.h"

void AddPlayCommand(CLI::App& app, int& exitCode) {
    auto* cmd = app.add_subcommand("play", "not built yet");
    cmd->callback([&exitCode] { exitCode = 2; });
}
