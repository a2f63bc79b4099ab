// orvane-mod play: plays a module in real time through the audio device, showing the
// position on one terminal line, until the song ends (where it comes back to a row it played,
// after --loops passes) or Ctrl-C. It is its own program,
// orvane-mod-play, the only one of the tool that needs the audio device's libraries;
// orvane-mod hands "play" over to it.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

#include "common/tool_arguments.h"
#include "common/tool_module.h"
#include "module/editor_state.h"
#include "module/module.h"
#include "orvane_mod/subcommands.h"
#include "platform/audio.h"
#include "platform/console.h"
#include "platform/platform.h"
#include "playback/output.h"
#include "playback/sequencer.h"
#include "playback/sound_driver.h"
#include "playback/standard/standard_output.h"

namespace {

struct PlayOptions {
    std::string file;
    std::string device = "sb";
    std::string pattern;
    std::string loops = "1";
    std::string engine = "design";
};

constexpr int RefreshMs = 40;

volatile std::sig_atomic_t Interrupted = 0;

void OnInterrupt(int) {
    Interrupted = 1;
}

int Play(const PlayOptions& options) {
    int exitCode = 0;
    const int pattern = ParsedPattern(options.pattern);
    SongExtras extras;
    const ModulePtr m = LoadSongToPlay("play", options.file, pattern, exitCode, &extras, &TheSongChannels);
    if (!m) return exitCode;
    // Played as the program plays its song: with what the file held beyond the module.
    TheModule = m.get();
    TheSongExtras = std::make_shared<const SongExtras>(std::move(extras));

    platform::PlatformInit();
    InitSoundDriver();
    InitPlayback();
    if (!platform::AudioDeviceOpen()) std::cerr << "orvane-mod play: no audio device, playing silently\n";
    OutputDevice = DeviceByName(options.device);
    EndAfterPasses = static_cast<uint32_t>(ParsedLoops(options.loops));
    // The design's engine plays four channels; any other count plays through the standard one.
    UseStandardEngine = options.engine == "standard" || TheSongChannels.count != TrackCount;
    Interrupted = 0;
    std::signal(SIGINT, OnInterrupt);
    StartPlayback(*m);
    while (Playing != 0 && Interrupted == 0) {
        const unsigned row = PlayRow;  // the row after the one sounding
        std::printf("\rposition %3u  pattern %2u  row %2u ", unsigned{PlayPosition}, unsigned{PlayPattern},
                    row == 0 ? 0u : std::min(row - 1, 63u));
        std::fflush(stdout);
        platform::Delay(RefreshMs);
    }
    StopPlayback();
    std::signal(SIGINT, SIG_DFL);
    std::printf("\n");
    platform::PlatformShutdown();
    return 0;
}

}  // namespace

void AddPlayCommand(CLI::App& app, int& exitCode) {
    auto options = std::make_shared<PlayOptions>();
    auto* cmd = app.add_subcommand("play", "Play a module through the audio device until its end or Ctrl-C");
    AddSongOptions(*cmd, options->file, options->device, "output device to sound like (default sb)",
                   options->pattern, options->loops);
    cmd->add_option(
           "--engine", options->engine,
           "design (the default) or standard: every effect command, 16-bit sound at the device's rate")
        ->check(EngineCheck());
    cmd->callback([&exitCode, options] { exitCode = Play(*options); });
}
