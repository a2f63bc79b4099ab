// orvane-mod: look at, convert, render and play modules from the command line.
#include "common/tool_arguments.h"
#include "orvane_mod/subcommands.h"

int main(int argc, char** argv) {
    CLI::App app{"orvane-mod: module information, conversion, WAV export and playing"};
    app.require_subcommand(1);
    int exitCode = 0;
    AddInfoCommand(app, exitCode);
    AddConvertCommand(app, exitCode);
    AddRenderCommand(app, exitCode);
    AddPlayCommand(app, exitCode);
    const int parsed = ParseCommandLine(app, "orvane-mod", {"info", "convert", "render", "play"}, argc, argv);
    return parsed >= 0 ? parsed : exitCode;
}
