// orvane-mod render: plays a module through the engine as fast as the machine allows and
// writes the output device's stream as an 8-bit unsigned mono WAV file.
#include <sndfile.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "common/tool_module.h"
#include "module/module.h"
#include "orvane_mod/subcommands.h"
#include "platform/audio.h"
#include "platform/platform.h"
#include "playback/output.h"
#include "playback/sequencer.h"

namespace {

struct RenderOptions {
    std::string file;
    std::string out;
    std::string device = "sb";
    int pattern = -1;
    double seconds = 600;
};

constexpr int PullSamples = 65536;

int Render(const RenderOptions& options) {
    int exitCode = 0;
    const ModulePtr m = LoadSongToPlay("render", options.file, options.pattern, exitCode);
    if (!m) return exitCode;

    const uint8_t device = DeviceByName(options.device);
    const DeviceRate rate = OutputRate(device);
    const auto rateHz = static_cast<int>(std::lround(double(rate.numerator) / rate.denominator));
    const auto maxSamples =
        static_cast<uint64_t>(std::floor(options.seconds * rate.numerator / rate.denominator));
    const std::string out = options.out.empty()
                                ? std::filesystem::path(options.file).replace_extension(".wav").string()
                                : options.out;

    SF_INFO info{};
    info.samplerate = rateHz;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_U8;
    SNDFILE* wav = sf_open(out.c_str(), SFM_WRITE, &info);
    if (wav == nullptr) {
        std::cerr << "orvane-mod render: cannot write " << out << ": " << sf_strerror(nullptr) << "\n";
        return 1;
    }

    platform::PlatformInit({.audioDevice = false, .manualAudio = true});
    InitPlayback();
    OutputDevice = device;
    StartPlayback(*m);
    // Pull the stream as the device would; the part after the end of the song is not written.
    std::vector<uint8_t> buffer(PullSamples);
    uint64_t written = 0;
    bool ended = Playing == 0;
    bool failed = false;
    while (!ended && written < maxSamples && !failed) {
        const int want = static_cast<int>(std::min<uint64_t>(PullSamples, maxSamples - written));
        platform::AudioPull(buffer.data(), want);
        ended = Playing == 0;
        const auto keep = static_cast<sf_count_t>(ended ? PlayedSamples - written : want);
        failed = sf_write_raw(wav, buffer.data(), keep) != keep;
        written += static_cast<uint64_t>(keep);
    }
    StopPlayback();
    const uint32_t rows = RowsPlayed;
    // The tick that met the end of the song was mixed but never heard.
    const uint32_t ticks = TicksMixed - (ended ? 1 : 0);
    platform::PlatformShutdown();
    if (sf_close(wav) != 0 || failed) {
        std::cerr << "orvane-mod render: cannot write " << out << "\n";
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
    auto options = std::make_shared<RenderOptions>();
    auto* cmd = app.add_subcommand("render",
                                   "Play a module without an audio device and write its sound as a WAV file");
    cmd->add_option("FILE", options->file, "module to play (\".MOD\" is appended when the name has no \".\")")
        ->required();
    cmd->add_option("-o,--output", options->out, "WAV file to write (default: FILE with \".wav\")");
    cmd->add_option("--device", options->device, "output device whose stream is written (default sb)")
        ->check(CLI::IsMember({"speaker", "covox", "sb"}));
    cmd->add_option("--pattern", options->pattern, "play only this pattern, once")->check(CLI::Range(0, 59));
    cmd->add_option("--seconds", options->seconds, "stop after this much audio (default 600)")
        ->check(CLI::PositiveNumber);
    cmd->callback([&exitCode, options] { exitCode = Render(*options); });
}
