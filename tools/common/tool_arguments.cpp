/*
 * Turns command-line text into checked values and reports a bad command line in one line on
 * stderr. Values stay strings at first: a validator accepts the text or returns a message quoting
 * it, and a Parsed function or DeviceByName converts it later with the same Number helper or
 * device table. ParseCommandLine deals with a missing or unknown first word itself, then hands
 * over to CLI11, which runs the checks and the chosen subcommand's callback inside parse.
 */
#include "common/tool_arguments.h"

#include <array>
#include <charconv>
#include <cmath>
#include <iostream>

#include "module/module.h"
#include "orvane_version.h"
#include "playback/output.h"

namespace {

// The whole text as one number (int: a whole number); value is left as it was when it is not.
template <typename T>
bool Number(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    // from_chars stops without an error at the first character that does not fit, so the end must
    // be reached too: "12x" stops at the x and is refused, as "1.5" is for an int.
    return error == std::errc{} && at == end && !text.empty();
}

// DeviceCheck and DeviceByName both search this table, but DeviceCheck's message and type text
// list the names by hand, so a new row needs those changed too.
struct NamedDevice {
    const char* name;
    uint8_t device;
};
constexpr std::array<NamedDevice, 3> DeviceNames = {{
    {"speaker", DeviceSpeaker},
    {"covox", DeviceCovox},
    {"sb", DeviceSoundBlaster},
}};

}  // namespace

CLI::Validator LoopsCheck() {
    // An empty result tells CLI11 that the text is accepted; anything else is the error message.
    return CLI::Validator(
        [](std::string& text) -> std::string {
            int loops = 0;
            if (Number(text, loops) && loops >= 1 && loops <= MaxLoops) return {};
            return "must be a whole number from 1 to " + std::to_string(MaxLoops) + ", not '" + text + "'";
        },
        "1.." + std::to_string(MaxLoops));
}

CLI::Validator SecondsCheck() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            double seconds = 0;
            // from_chars reads "inf" and "nan" as numbers, hence the isfinite test; "0.5" and
            // "1e3" pass.
            if (Number(text, seconds) && std::isfinite(seconds) && seconds > 0 && seconds <= MaxSeconds)
                return {};
            return "must be a number of seconds above 0 and at most 86400 (a day), not '" + text + "'";
        },
        "SECONDS");
}

CLI::Validator PatternCheck() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            int pattern = 0;
            if (Number(text, pattern) && pattern >= 0 && pattern < MaxPatterns) return {};
            return "must be a pattern number from 0 to " + std::to_string(MaxPatterns - 1) + ", not '" +
                   text + "'";
        },
        "0.." + std::to_string(MaxPatterns - 1));
}

CLI::Validator EngineCheck() {
    return CLI::IsMember({"design", "standard"});
}

CLI::Validator NameCheck() {
    return CLI::Validator(
        [](std::string& text) -> std::string { return text.empty() ? "must name a file, not be empty" : ""; },
        "NAME");
}

CLI::Validator DeviceCheck() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            for (const NamedDevice& d : DeviceNames)
                if (text == d.name) return {};
            return "must be speaker, covox or sb, not '" + text + "'";
        },
        "speaker|covox|sb");
}

uint8_t DeviceByName(const std::string& name) {
    for (const NamedDevice& d : DeviceNames)
        if (name == d.name) return d.device;
    // Reached by a name outside the table, which DeviceCheck would have refused.
    return DeviceSoundBlaster;
}

int ParsedPattern(const std::string& text) {
    // Empty text makes Number fail and keeps the preset -1, which LoadSongToPlay takes as no
    // single pattern.
    int pattern = -1;
    Number(text, pattern);
    return pattern;
}

int ParsedLoops(const std::string& text) {
    int loops = 1;
    Number(text, loops);
    return loops;
}

double ParsedSeconds(const std::string& text) {
    double seconds = MaxSeconds;
    Number(text, seconds);
    return seconds;
}

int ParseCommandLine(CLI::App& app, const std::string& program,
                     std::initializer_list<const char*> subcommands, int argc, char** argv) {
    std::string names;
    size_t index = 0;
    for (const char* name : subcommands) {
        // Three names come out as "a, b or c", two as "a or b".
        names += index == 0 ? "" : index + 1 == subcommands.size() ? " or " : ", ";
        names += name;
        ++index;
    }
    if (argc < 2) {
        std::cerr << program << ": say what to do: " << names << " (--help tells more)\n";
        return 2;
    }
    const std::string first = argv[1];
    bool known = false;
    for (const char* name : subcommands) known = known || first == name;
    // rfind from position 0 can match only there, so this asks whether the word starts with '-';
    // options such as --help go on to the parser.
    if (!known && first.rfind('-', 0) != 0) {
        std::cerr << program << ": unknown subcommand '" << first << "': it is one of " << names << "\n";
        return 2;
    }
    app.set_version_flag("--version", program + " " + ORVANE_VERSION, "print the version and exit");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) return app.exit(e);  // --help, --version
        std::string where = program;
        // Adds the subcommand the parser had reached, so the message says whose option was wrong.
        for (const CLI::App* sub : app.get_subcommands()) where += " " + sub->get_name();
        std::cerr << where << ": " << e.what() << " (--help tells more)\n";
        return 2;
    }
    // The callback has already run inside parse; its own result is in the exit code it captured,
    // not in this value.
    return -1;
}

void AddSongOptions(CLI::App& cmd, std::string& file, std::string& device, const char* deviceHelp,
                    std::string& pattern, std::string& loops) {
    // The options keep references to the caller's strings, which must therefore outlive the parse.
    cmd.add_option("FILE", file, "module to play (\".MOD\" is appended when the name has no \".\")")
        ->required()
        ->check(NameCheck());
    cmd.add_option("--device", device, deviceHelp)->check(DeviceCheck());
    cmd.add_option("--pattern", pattern, "play only this pattern, once")->check(PatternCheck());
    cmd.add_option(
           "--loops", loops,
           "play the song this many times; it ends where it comes back to a row it played (default 1)")
        ->check(LoopsCheck());
}
