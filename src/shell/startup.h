// The program's start: the layers brought up in order, the command line read, the first
// load, and the main loop.
#pragma once
#include <string>
#include <vector>

// The command line as the program received it, its path first.
extern std::vector<std::string> CommandLine;

// The module file named by the command line: its first argument ("NONAME" when absent),
// with ".MOD" appended when it holds no "." anywhere.
std::string ModuleFileNameFrom(const std::vector<std::string>& args);
// The output option of the last argument: the device it selects, or -1 when it names none.
int OutputOptionFrom(const std::vector<std::string>& args);

// The program's own options, which the design's rules never see: "--engine design|standard"
// (also "--engine=..."), "--keys piano|letters", "--no-settings", "--midi" anywhere after the
// program's path, "--help" and "--version".
struct ProgramOptions {
    bool standardEngine = false;
    bool engineGiven = false;
    bool pianoKeys = false;   // --keys piano (--keys letters: the default)
    bool noSettings = false;  // --no-settings: the defaults, and nothing written
    bool midi = false;        // --midi: listen to every MIDI port from the start
    bool help = false;
    bool version = false;
    std::string bad;  // what is wrong with them, empty when nothing is
};
// args without those options, which go into options.
std::vector<std::string> TakeProgramOptions(const std::vector<std::string>& args, ProgramOptions& options);
// For --help, --version or options that are wrong: prints the usage (to stderr with what is
// wrong) or the version and gives the exit code, 0 or 2.
int PrintProgramUsage(const ProgramOptions& options);

// Whether RunOrvane reads and writes the settings file (the program does; the tests and the
// replay tool, unless asked, keep to the defaults). --no-settings turns it off for a run.
extern bool UseSettingsFile;

// The palette start-up loads over the mode's own: the level bars' ramp (the icons use it too).
void LoadStartupPalette();
// Graphics, palette, editor state (the Shift state with it), file name, first load, output option.
void StartEditor();
// The whole program on args (args[0] the program's path); ends only through the quit command.
int RunOrvane(const std::vector<std::string>& args);
