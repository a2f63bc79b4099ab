// Placeholder until the convert command lands.
#include "orvane_mod/subcommands.h"

void AddConvertCommand(CLI::App& app, int& exitCode) {
    auto* cmd = app.add_subcommand("convert", "not built yet");
    cmd->callback([&exitCode] { exitCode = 2; });
}
