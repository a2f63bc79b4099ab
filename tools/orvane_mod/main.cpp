// orvane-mod: look at, convert, render and play modules from the command line.
#include "orvane_mod/subcommands.h"

int main(int argc, char** argv) {
    CLI::App app{"orvane-mod: module information, conversion, WAV export and playing"};
    app.require_subcommand(1);
    int exitCode = 0;
    AddInfoCommand(app, exitCode);
    AddConvertCommand(app, exitCode);
    AddRenderCommand(app, exitCode);
    AddPlayCommand(app, exitCode);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        return code == 0 ? 0 : 2;  // usage errors are exit code 2
    }
    return exitCode;
}
