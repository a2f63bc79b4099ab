// orvane-replay: runs the editor on the headless backend, fed by an input script, and keeps the
// sound the run produced.
#include <sndfile.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>
#include <vector>

#include "orvane_replay/wav_export.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "shell/startup.h"

namespace {

// The program's own exit code, or 0 when the script ran out first.
int RunProgram(const std::vector<std::string>& programArgs) {
    std::vector<std::string> args{"orvane"};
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
    app.add_option("args", programArgs, "the program's command line, after --");
    CLI11_PARSE(app, argc, argv);

    headless::Reset();
    headless::ScriptError error;
    if (!headless::LoadScriptFile(scriptPath, error)) {
        std::fprintf(stderr, "%s:%d: %s\n", scriptPath.c_str(), error.line, error.message.c_str());
        return 2;
    }
    platform::PlatformInit();
    const int code = RunProgram(programArgs);
    std::fflush(stdout);

    if (!wavPath.empty() && !WriteCapturedWav(wavPath)) {
        std::fprintf(stderr, "%s: cannot write the WAV file\n", wavPath.c_str());
        return code != 0 ? code : 1;
    }
    return code;
}
