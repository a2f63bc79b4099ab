// orvane-mod render: plays a module through the engine as fast as the machine allows and
// writes the output device's stream as an 8-bit unsigned mono WAV file, once through the song
// (or --loops times), cut at --seconds.
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "common/tool_arguments.h"
#include "common/tool_module.h"
#include "module/module.h"
#include "orvane_mod/subcommands.h"
#include "platform/audio.h"
#include "platform/directory.h"
#include "platform/platform.h"
#include "playback/output.h"
#include "playback/sequencer.h"
#include "playback/song_render.h"
#include "playback/standard/standard_player.h"
#include "playback/wav_file.h"

namespace {

// Renders one module to one WAV file through either of two engines, from options that the command
// line fills in as text. The subcommand's callback calls Render, which loads the song, settles the
// output path and picks a route. The standard engine's route returns early, without starting the
// platform here. The design engine's route starts the platform and playback, pulls pieces until
// none is left, and shuts the platform down on both its failure and success paths. Totals go to
// standard output, errors and progress to standard error.
struct RenderOptions {
    std::string file;
    std::string out;
    std::string device = "sb";
    std::string pattern;
    std::string loops = "1";
    std::string seconds;
    std::string engine = "design";
    // Empty means not given, which a plain number could not say: Render then picks 48000 for the
    // standard engine, and refuses a given rate with the design engine.
    std::string rate;
    bool stereo = false;
    std::string separation;
};

// The size asked for in one piece. Progress is looked at between pieces, so a larger value
// refreshes it less often.
constexpr int PullSamples = 1 << 17;
constexpr double ProgressAfterSeconds = 1;
constexpr double ProgressEverySeconds = 0.1;

// "M:SS", or "H:MM:SS" from an hour on, for a number of seconds.
std::string Clock(double seconds) {
    // The fraction is cut, not rounded: 3725.9 becomes 3725 and gives 1:02:05, while 59.9 gives
    // 0:59.
    const auto whole = static_cast<long>(seconds);
    char text[40];
    if (whole >= 3600)
        std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", whole / 3600, whole / 60 % 60, whole % 60);
    else
        std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

// The progress line on a terminal's standard error: shown once a render has taken a second,
// then refreshed a few times a second, and wiped at the end.
struct Progress {
    bool enabled = false;
    double totalSeconds = 0;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    // Seconds from start to the last showing; negative until the line has been shown, which is how
    // Wipe knows there is nothing to clear.
    double shownAt = -1;

    void Show(double doneSeconds) {
        if (!enabled) return;
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (elapsed < ProgressAfterSeconds || elapsed - shownAt < ProgressEverySeconds) return;
        shownAt = elapsed;
        // A total of zero shows 0% instead of dividing by it; 30 of 120 seconds gives 25%.
        const int percent = totalSeconds > 0 ? static_cast<int>(100 * doneSeconds / totalSeconds) : 0;
        std::fprintf(stderr, "\rorvane-mod render: %s of %s (%d%%) ", Clock(doneSeconds).c_str(),
                     Clock(totalSeconds).c_str(), percent);
        std::fflush(stderr);
    }
    void Wipe() {
        if (enabled && shownAt >= 0) std::fprintf(stderr, "\r%60s\r", "");
    }
};

// The standard engine's render: 16-bit PCM at any rate, mono or stereo, through the render
// loop the program's song export uses too.
int RenderStandard(const Module& m, const SongExtras& extras, const SongChannels& channels,
                   const standard::PlayerOptions& player, int loops, double seconds, const std::string& out) {
    SongRender render;
    // Captures by reference, so the text is the error render.wav holds at the moment of the call,
    // after a failed start or a failed finish.
    const auto failed = [&] {
        std::cerr << "orvane-mod render: cannot write " << out << ": " << WavErrorText(render.wav) << "\n";
        return 1;
    };
    // The extras are copied into shared ownership, while the channels go in as a pointer to the
    // caller's object, which lives until this function returns.
    if (!StartStandardSongRender(render, m, player, static_cast<uint32_t>(loops), seconds,
                                 std::make_shared<const SongExtras>(extras), &channels, out))
        return failed();
    constexpr uint64_t PieceFrames = 1 << 14;
    while (RenderSongPiece(render, PieceFrames)) {
    }
    const uint64_t ticks = render.player->TicksPlayed();
    if (!FinishSongRender(render)) return failed();
    // The count is in frames, since it is divided by the rate alone: 96000 at 48000 Hz is 2 s in
    // mono and stereo alike.
    std::cout << "samples written: " << render.written << "\n"
              << "duration: " << double(render.written) / player.rateHz << " s at " << player.rateHz << " Hz"
              << (player.stereo ? " stereo" : " mono") << ", 16 bits\n"
              << "ticks: " << ticks << "\n";
    return 0;
}

int Render(const RenderOptions& options) {
    int exitCode = 0;
    const int pattern = ParsedPattern(options.pattern);
    SongExtras extras;
    SongChannels channels;
    const ModulePtr m = LoadSongToPlay("render", options.file, pattern, exitCode, &extras, &channels);
    if (!m) return exitCode;

    const uint8_t device = DeviceByName(options.device);
    const DeviceRate rate = OutputRate(device);
    const int loops = ParsedLoops(options.loops);
    const double seconds = ParsedSeconds(options.seconds);
    // Only for the printed text; the duration uses the exact fraction. A rate of 1000000/45 would
    // print as 22222 Hz.
    const auto rateHz = static_cast<uint32_t>(std::lround(double(rate.numerator) / rate.denominator));
    const std::string out = options.out.empty()
                                ? std::filesystem::path(options.file).replace_extension(".wav").string()
                                : options.out;

    // Checked before either engine opens the output, which could otherwise overwrite the song. The
    // default name can meet this too, when the module's own name ends in .wav.
    if (platform::SameFile(ModuleHostPath(options.file), out)) {
        std::cerr << "orvane-mod render: the output " << out << " is the module itself\n";
        return 2;
    }
    if (options.engine == "standard") {
        standard::PlayerOptions player;
        player.rateHz = options.rate.empty() ? 48000u : static_cast<uint32_t>(std::stoul(options.rate));
        player.stereo = options.stereo;
        player.separationPercent = options.separation.empty() ? 100 : std::stoi(options.separation);
        return RenderStandard(*m, extras, channels, player, loops, seconds, out);
    }
    if (!options.rate.empty() || options.stereo || !options.separation.empty()) {
        std::cerr << "orvane-mod render: --rate, --stereo and --separation need --engine standard\n";
        return 2;
    }

    Progress progress;
    progress.enabled = ::isatty(STDERR_FILENO) != 0;
    if (progress.enabled) {
        const DeviceRate ticks = TickRate(device);
        // Ticks divided by ticks per second: 3000 ticks at 50/1 give 60 s. The song's length is
        // worked out only when a terminal will show it.
        const double songSeconds =
            double(SongTicks(*m, static_cast<uint32_t>(loops))) * ticks.denominator / ticks.numerator;
        progress.totalSeconds = std::min(songSeconds, seconds);
    }

    platform::PlatformInit({.audioDevice = false, .manualAudio = true});
    InitPlayback();
    SongRender render;
    if (!StartSongRender(render, *m, device, static_cast<uint32_t>(loops), seconds, out)) {
        std::cerr << "orvane-mod render: cannot write " << out << ": " << WavErrorText(render.wav) << "\n";
        platform::PlatformShutdown();
        return 1;
    }
    // The device's output as fast as it comes; the part after the end of the song is not written.
    while (RenderSongPiece(render, PullSamples))
        progress.Show(double(render.written) * rate.denominator / rate.numerator);
    // Finished before the platform shuts down, but the result is examined only afterwards, so that
    // failure and success share one shutdown and one wipe of the progress line.
    const bool committed = FinishSongRender(render);
    const uint64_t written = render.written;
    const uint32_t rows = RowsPlayed;
    // The tick that met the end of the song was mixed but never heard.
    const uint32_t ticks = TicksMixed - (render.ended ? 1 : 0);
    platform::PlatformShutdown();
    progress.Wipe();
    if (!committed) {
        std::cerr << "orvane-mod render: cannot write " << out << ": " << WavErrorText(render.wav) << "\n";
        return 1;
    }

    std::cout << "samples written: " << written << "\n"
              << "duration: " << double(written) * rate.denominator / rate.numerator << " s at " << rateHz
              << " Hz\n"
              << "rows: " << rows << "\n"
              << "ticks: " << ticks << "\n";
    return 0;
}

}  // namespace

void AddRenderCommand(CLI::App& app, int& exitCode) {
    // CLI11 keeps references to these strings and fills them in during parsing, after this
    // function has returned. The callback's copy of the pointer keeps them alive until then;
    // exitCode is held by reference too and must outlive the parsing.
    auto options = std::make_shared<RenderOptions>();
    auto* cmd = app.add_subcommand("render",
                                   "Play a module without an audio device and write its sound as a WAV file");
    AddSongOptions(*cmd, options->file, options->device, "output device whose stream is written (default sb)",
                   options->pattern, options->loops);
    cmd->add_option("-o,--output", options->out, "WAV file to write (default: FILE with \".wav\")")
        ->check(NameCheck());
    cmd->add_option("--seconds", options->seconds, "stop after this much audio (at most 86400, a day)")
        ->check(SecondsCheck());
    cmd->add_option("--engine", options->engine,
                    "design (the default: the output device's stream) or standard (16-bit PCM)")
        ->check(EngineCheck());
    cmd->add_option("--rate", options->rate,
                    "with --engine standard: samples per second, 8000..96000 (default 48000)")
        ->check(CLI::Range(8000, 96000));
    cmd->add_flag("--stereo", options->stereo,
                  "with --engine standard: stereo, channels 1 and 4 left, 2 and 3 right");
    cmd->add_option("--separation", options->separation,
                    "with --engine standard and --stereo: stereo separation in percent (default 100)")
        ->check(CLI::Range(0, 100));
    cmd->callback([&exitCode, options] { exitCode = Render(*options); });
}
