// The program: the editor on the SDL backend.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/platform.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv, argv + argc);
    // --help and --version need no window.
    ProgramOptions programOptions;
    TakeProgramOptions(args, programOptions);
    if (programOptions.help || programOptions.version || !programOptions.bad.empty())
        return PrintProgramUsage(programOptions);

    platform::PlatformOptions options;
    options.display = true;
    platform::PlatformInit(options);
    if (!platform::AudioDeviceOpen()) std::fprintf(stderr, "no audio device: playing silently\n");
    // Every way out goes through the platform's exit, which stops its threads first.
    platform::PlatformExit(RunOrvane(args));
}
