// orvane-mod-play: the "play" command of orvane-mod, which starts it. It is a program of its
// own because only it needs the audio device's libraries.
#include "orvane_mod/subcommands.h"

int main(int argc, char** argv) {
    CLI::App app{"orvane-mod: module information, conversion, WAV export and playing"};
    app.name("orvane-mod");
    app.require_subcommand(1);
    int exitCode = 0;
    AddPlayCommand(app, exitCode);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        return code == 0 ? 0 : 2;  // usage errors are exit code 2
    }
    return exitCode;
}
