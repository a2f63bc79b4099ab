// orvane-replay: runs the editor on the headless backend, fed by an input script, and keeps the
// sound the run produced.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>
#include <vector>

#include "orvane_replay/wav_export.h"
#include "orvane_version.h"
#include "platform/headless/headless.h"
#include "platform/midi.h"
#include "platform/platform.h"
#include "shell/startup.h"

namespace {

constexpr int UsageError = 2;

// The program's own exit code, or 0 when the script ran out first.
int RunProgram(const std::vector<std::string>& programArgs, bool settings, bool midi) {
    std::vector<std::string> args{"orvane"};
    // The user's settings stay out of a replay unless it asks for them.
    UseSettingsFile = settings;
    if (midi) args.push_back("--midi");
    args.insert(args.end(), programArgs.begin(), programArgs.end());
    try {
        return RunOrvane(args);
    } catch (const headless::ScriptEnded&) {
        return 0;
    } catch (const headless::ProgramExited& e) {
        return e.code;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Runs ORVANE on a scripted keyboard and mouse, without a window."};
    std::string scriptPath;
    std::string wavPath;
    std::vector<std::string> programArgs;
    app.add_option("script", scriptPath, "input script (see docs/scripts.md)")->required();
    app.add_option("--wav", wavPath, "write all sound of the run to this WAV file");
    bool settings = false, midi = false;
    app.add_flag("--settings", settings, "read and write the settings file as the program does");
    app.add_flag("--midi", midi, "listen to every MIDI port, as the program does with --midi");
    app.add_option("args", programArgs, "the program's command line, after --");
    app.set_version_flag("--version", std::string("orvane-replay ") + ORVANE_VERSION,
                         "print the version and exit");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) return app.exit(e);  // --help, --version
        std::fprintf(stderr, "orvane-replay: %s (--help tells more)\n", e.what());
        return UsageError;
    }

    headless::Reset();
    // Without --wav the sound is let go as it is pulled.
    headless::SetAudioCapture(!wavPath.empty());
    headless::ScriptError error;
    if (!headless::LoadScriptFile(scriptPath, error)) {
        if (error.line == 0)
            std::fprintf(stderr, "orvane-replay: %s\n", error.message.c_str());
        else
            std::fprintf(stderr, "%s:%d: %s\n", scriptPath.c_str(), error.line, error.message.c_str());
        return UsageError;
    }
    platform::PlatformInit();
    // The program's own default: the Sound Blaster, unless /S or /C asks for another device.
    headless::SetAudioDeviceOpen(true);
    int code = RunProgram(programArgs, settings, midi);
    platform::MidiClose();
    std::fflush(stdout);

    if (!headless::ScriptFailure().empty()) {
        std::fprintf(stderr, "orvane-replay: %s\n", headless::ScriptFailure().c_str());
        code = 1;
    }
    std::string why;
    if (!wavPath.empty() && !WriteCapturedWav(wavPath, why)) {
        std::fprintf(stderr, "orvane-replay: cannot write %s: %s\n", wavPath.c_str(), why.c_str());
        if (code == 0) code = 1;
    }
    return code;
}
