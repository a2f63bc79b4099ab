#include "shell/startup.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "gui/framebuffer.h"
#include "gui/input_events.h"
#include "module/edit_path.h"
#include "module/editor_state.h"
#include "module/mod_reader.h"
#include "orvane_version.h"
#include "pattern/track_clipboard.h"
#include "platform/console.h"
#include "platform/directory.h"
#include "platform/safe_file.h"
#include "playback/output.h"
#include "playback/sound_driver.h"
#include "playback/standard/standard_output.h"
#include "shell/main_loop.h"
#include "shell/module_commands.h"
#include "shell/settings.h"

std::vector<std::string> CommandLine;
bool UseSettingsFile = false;

std::string ModuleFileNameFrom(const std::vector<std::string>& args) {
    const std::string name = args.size() > 1 ? args[1] : std::string();
    // A "." anywhere counts, in a directory part too.
    return WithModExtension(name.empty() ? "NONAME" : name);
}

int OutputOptionFrom(const std::vector<std::string>& args) {
    // Without arguments the last one is the program's own path, which names no option.
    if (args.empty()) return -1;
    const std::string& last = args.back();
    if (last == "/S" || last == "/s") return DeviceSpeaker;
    if (last == "/C" || last == "/c") return DeviceCovox;
    return -1;
}

namespace {

// An option of a value, "--name VALUE" or "--name=VALUE", at args[i] (i moves past the value):
// true with its value when args[i] is that option.
bool TakeValueOption(const std::vector<std::string>& args, size_t& i, const std::string& name,
                     std::string& value) {
    const std::string& a = args[i];
    if (a == name) {
        value = i + 1 < args.size() ? args[++i] : std::string();
        return true;
    }
    if (a.rfind(name + "=", 0) != 0) return false;
    value = a.substr(name.size() + 1);
    return true;
}

}  // namespace

std::vector<std::string> TakeProgramOptions(const std::vector<std::string>& args, ProgramOptions& options) {
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string value;
        if (i > 0 && a == "--help") {
            options.help = true;
        } else if (i > 0 && a == "--version") {
            options.version = true;
        } else if (i > 0 && TakeValueOption(args, i, "--engine", value)) {
            if (value == "standard" || value == "design") {
                options.standardEngine = value == "standard";
                options.engineGiven = true;
            } else {
                options.bad = "--engine takes design or standard, not '" + value + "'";
            }
        } else if (i > 0 && TakeValueOption(args, i, "--keys", value)) {
            if (value == "piano" || value == "letters")
                options.pianoKeys = value == "piano";
            else
                options.bad = "--keys takes piano or letters, not '" + value + "'";
        } else if (i > 0 && a == "--no-settings") {
            options.noSettings = true;
        } else if (i > 0 && a == "--midi") {
            options.midi = true;
        } else {
            rest.push_back(a);
        }
    }
    return rest;
}

namespace {

constexpr const char* UsageText =
    "Usage: orvane [MODULE] [/S | /C] [--engine design|standard] [--keys piano|letters]\n"
    "              [--midi] [--no-settings]\n"
    "  MODULE             the module to open (\".MOD\" is added to a name without a \".\")\n"
    "  /S                 sound as the PC speaker does\n"
    "  /C                 sound as a Covox on LPT1 does\n"
    "  --engine standard  play through the standard engine: every effect command, tempo, finetune,\n"
    "                     16-bit sound at the audio device's rate, as other players play modules\n"
    "  --engine design    play as the program always has (the default)\n"
    "  --keys piano       start with the piano keys on (Alt-K turns them on and off)\n"
    "  --midi             listen to every MIDI port from the start (Alt-D chooses)\n"
    "  --no-settings      start with the default settings and write none\n"
    "  --help             print this and exit\n"
    "  --version          print the version and exit\n";

}  // namespace

int PrintProgramUsage(const ProgramOptions& options) {
    if (!options.bad.empty()) {
        std::fprintf(stderr, "orvane: %s\n%s", options.bad.c_str(), UsageText);
        return 2;
    }
    if (options.help)
        std::fputs(UsageText, stdout);
    else
        std::printf("orvane %s\n", ORVANE_VERSION);
    return 0;
}

namespace {

bool ModuleNamedOnCommandLine(const std::vector<std::string>& args) {
    if (args.size() < 2 || args[1].empty()) return false;
    // A lone option is also tried as a file name, silently.
    return !(args.size() == 2 && OutputOptionFrom(args) >= 0);
}

void NoteUnreadModule(const std::string& name) {
    const std::string problem = platform::ReadProblem(platform::HostPath(name));
    std::fprintf(stderr, "cannot load %s: %s\n", name.c_str(),
                 problem.empty() ? "not a module, or a damaged one" : problem.c_str());
}

}  // namespace

void LoadStartupPalette() {
    // Entries 32..63: red through yellow to green, for the play screen's level bars.
    SetPaletteEntry(32, 63, 0, 7);
    SetPaletteEntry(56, 63, 63, 0);
    PaletteRamp(32, 56);
    SetPaletteEntry(63, 0, 63, 0);
    PaletteRamp(56, 63);
}

void StartEditor() {
    InitGraphics();
    platform::SetBreakCheck(false);

    LoadStartupPalette();

    InitEditorState();
    ClearTrackClipboard();
    std::memset(static_cast<void*>(TheModule), 0, sizeof(Module));
    // A first load that fails leaves the song empty.
    ClearModule(*TheModule);

    ModuleFileName = ModuleFileNameFrom(CommandLine);
    ModuleFilePath = ModulePathOf(ModuleFileName);
    // The first load shows nothing on the screen when it fails; the terminal gets one line
    // that says why.
    if (!LoadModuleCommand(false) && ModuleNamedOnCommandLine(CommandLine)) NoteUnreadModule(ModuleFileName);
    // The song as the first load left it is the saved one, with nothing to undo.
    BeginEditPath();

    const int device = OutputOptionFrom(CommandLine);
    if (device >= 0) OutputDevice = static_cast<uint8_t>(device);
}

int RunOrvane(const std::vector<std::string>& args) {
    ProgramOptions options;
    CommandLine = TakeProgramOptions(args, options);
    if (options.help || options.version || !options.bad.empty()) return PrintProgramUsage(options);
    UseStandardEngine = options.standardEngine;
    LoadSettings(UseSettingsFile && !options.noSettings);
    SetSettingsOverrides({options.engineGiven, options.standardEngine, options.pianoKeys, options.midi});
    InitInput();
    InitToolkit();
    InitSoundDriver();
    InitPlayback();

    try {
        AllocateModule();
    } catch (const std::bad_alloc&) {
        // Before the picture mode: the report goes to the console.
        std::fprintf(stderr, "Not enough memory for the module\n");
        return 1;
    }
    // Without a module named, the file dialogs open where the last module was.
    const std::string lastFolder = CurrentSettings().lastFolder;
    if (!ModuleNamedOnCommandLine(CommandLine) && !lastFolder.empty()) platform::SetCurrentDir(lastFolder);
    StartDirectory = platform::GetCurrentDir();
    InitMouse();

    StartEditor();
    ApplySettings();
    MainLoop();
}
