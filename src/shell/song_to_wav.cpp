#include "shell/song_to_wav.h"

#include <algorithm>
#include <string_view>

#include "gui/dialogs.h"
#include "gui/event_codes.h"
#include "gui/file_selector.h"
#include "gui/font.h"
#include "gui/framebuffer.h"
#include "gui/modal.h"
#include "gui/widgets.h"
#include "module/editor_state.h"
#include "platform/audio.h"
#include "platform/directory.h"
#include "platform/input.h"
#include "playback/output.h"
#include "playback/sequencer.h"
#include "playback/song_render.h"
#include "playback/standard/standard_output.h"
#include "playback/standard/standard_player.h"

namespace {

constexpr double LongestSeconds = 86400;  // as the render command: a day at most
constexpr double MomentSeconds = 10;      // songs up to this long are written without a window

standard::PlayerOptions MonoAt(uint32_t rateHz) {
    standard::PlayerOptions options;
    options.rateHz = rateHz;
    return options;
}
constexpr int PiecesPerSecond = 2;        // the progress window looks for Esc this often
constexpr int PumpMs = 1;

// clang-format off
constexpr int16_t WindowX = 100, WindowY = 76, WindowW = 120, WindowH = 40;
constexpr int16_t BarX1 = 108, BarY1 = 96, BarX2 = 211, BarY2 = 104;
// clang-format on
constexpr uint8_t BarColour = 9;

// The progress window: its bar filled to done / total.
void DrawProgress(uint64_t done, uint64_t total) {
    const int inside = BarX2 - BarX1 - 1;
    const auto filled =
        static_cast<int>(total == 0 ? inside : std::min<uint64_t>(done, total) * inside / total);
    if (filled > 0)
        FillRect(BarX1 + 1, BarY1 + 1, static_cast<int16_t>(BarX1 + filled), BarY2 - 1, BarColour);
}

// Gives the render up on every way out that did not finish it.
struct RenderScope {
    SongRender render;
    bool open = false;
    ~RenderScope() {
        if (open) AbortSongRender(render);
    }
};

// Esc waiting in the keyboard buffer (other keys are dropped).
bool EscPressed() {
    bool esc = false;
    while (platform::KeyPressed()) {
        const uint8_t key = platform::ReadKey();
        if (key == 0)
            platform::ReadKey();
        else if (key == KeyEsc)
            esc = true;
    }
    return esc;
}

}  // namespace

std::string WavNameFor(const std::string& moduleFileName) {
    const size_t part = moduleFileName.find_last_of("\\/:");
    const size_t dot = moduleFileName.rfind('.');
    const bool hasExtension = dot != std::string::npos && (part == std::string::npos || dot > part);
    return moduleFileName.substr(0, hasExtension ? dot : std::string::npos) + ".WAV";
}

void SongToWav() {
    const std::string name = SelectFile("SONG TO WAV", "*.WAV", WavNameFor(ModuleFileName));
    if (name.empty()) return;

    // The sound the user hears: the design's engine through the output device, or the
    // standard engine at the audio device's rate (its length taken from the design's count).
    const uint8_t device = OutputDevice;
    const DeviceRate ticks = TickRate(device);
    const double songSeconds = double(SongTicks(*TheModule, 1)) * ticks.denominator / ticks.numerator;
    const DeviceRate rate =
        UseStandardEngine
            ? DeviceRate{std::clamp(platform::AudioDeviceRateHz(), standard::MinRateHz, standard::MaxRateHz),
                         1}
            : OutputRate(device);
    const auto totalSamples =
        static_cast<uint64_t>(std::min(songSeconds, LongestSeconds) * rate.numerator / rate.denominator);
    const auto piece = static_cast<uint64_t>(rate.numerator / rate.denominator / PiecesPerSecond);

    const std::string path = platform::HostPath(name);
    if (platform::SameFile(path, ModuleFilePath)) {
        // The song's own file is never written over with its sound.
        ErrorBox("CANNOT WRITE " + name, "it is the module itself");
        return;
    }
    if (!MayReplaceFile(name)) return;
    RenderScope scope;
    const bool started = UseStandardEngine
                             ? StartStandardSongRender(scope.render, *TheModule, MonoAt(rate.numerator), 1,
                                                       LongestSeconds, TheSongExtras, &TheSongChannels, path)
                             : StartSongRender(scope.render, *TheModule, device, 1, LongestSeconds, path);
    if (!started) {
        ErrorBox("CANNOT WRITE " + name, WavErrorText(scope.render.wav));
        return;
    }
    scope.open = true;
    if (songSeconds <= MomentSeconds) {
        while (RenderSongPiece(scope.render, piece)) {
        }
    } else {
        WindowScope window(WindowX, WindowY, WindowW, WindowH, "SONG TO WAV");
        DrawText(WindowX + 8, WindowY + 12, "ESC STOPS");
        DrawBevel(BarX1, BarY1, BarX2, BarY2, true);
        bool more = true;
        while (more) {
            more = RenderSongPiece(scope.render, piece);
            DrawProgress(scope.render.written, totalSamples);
            // Each piece gives the platform a moment to show the picture and take keys.
            platform::WaitForInput(PumpMs);
            if (EscPressed()) return;  // the scope gives the render up
        }
    }
    scope.open = false;
    if (!FinishSongRender(scope.render)) ErrorBox("CANNOT WRITE " + name, WavErrorText(scope.render.wav));
}
