// Placeholder until the info command lands.
#include "orvane_mod/subcommands.h"

void AddInfoCommand(CLI::App& app, int& exitCode) {
    auto* cmd = app.add_subcommand("info", "not built yet");
    cmd->callback([&exitCode] { exitCode = 2; });
}
