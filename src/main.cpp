// The program: the editor on the SDL backend.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/install_dirs.h"
#include "platform/platform.h"
#include "shell/start_arguments.h"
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
    // Installed, the program opens the demo song from the user's folder when no module is named.
    std::vector<std::string> notes;
    const std::vector<std::string> startArgs = StartArguments(
        args, platform::InstalledDataDir(platform::ExecutableDir()), platform::UserDataDir(), notes);
    for (const std::string& note : notes) std::fprintf(stderr, "%s\n", note.c_str());

    platform::PlatformInit(options);
    if (!platform::AudioDeviceOpen()) std::fprintf(stderr, "no audio device: playing silently\n");
    // Every way out goes through the platform's exit, which stops its threads first.
    UseSettingsFile = true;
    platform::PlatformExit(RunOrvane(startArgs));
}
