// orvane-mod-play: the "play" command of orvane-mod, which starts it. It is a program of its
// own because only it needs the audio device's libraries.
#include "common/tool_arguments.h"
#include "orvane_mod/subcommands.h"

int main(int argc, char** argv) {
    CLI::App app{"orvane-mod: module information, conversion, WAV export and playing"};
    app.name("orvane-mod");
    app.require_subcommand(1);
    int exitCode = 0;
    AddPlayCommand(app, exitCode);
    const int parsed = ParseCommandLine(app, "orvane-mod", {"play"}, argc, argv);
    return parsed >= 0 ? parsed : exitCode;
}
