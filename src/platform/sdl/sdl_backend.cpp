// The SDL2 backend: a window for the picture, the keyboard and mouse, an audio device.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <thread>
#include <utility>

#include "platform/audio.h"
#include "platform/common/audio_core.h"
#include "platform/common/bios.h"
#include "platform/common/mouse_driver.h"
#include "platform/common/picture.h"
#include "platform/console.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/video.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto PicturePeriod = std::chrono::nanoseconds(1'000'000'000 / PicturesPerSecond);
constexpr int StartScale = 3;
constexpr int DeviceRateHz = 48000;
constexpr int SilentTimerStepMs = 20;
constexpr auto IdleWait = std::chrono::milliseconds(250);
constexpr auto MinClick = 3 * PicturePeriod;

struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    bool dirty = true;  // the window needs a present even if the picture did not change
};

struct Machine {
    uint8_t shownFrame[ScreenWidth * ScreenHeight] = {};
    uint8_t shownPalette[768] = {};
    Window win;
    Clock::time_point nextPicture = Clock::now();

    std::deque<std::pair<uint8_t, uint8_t>> keyBuffer;
    int pendingScan = -1;
    int textScan = -1;         // scan code of the key whose text event is due
    bool swallowText = false;  // a Ctrl/Alt key already gave its code; drop its text event
    RawKeyHandler rawHandler = nullptr;

    uint8_t shiftKeys = 0;  // bit 0 left, bit 1 right Shift, as the events taken so far say

    uint8_t buttons = 0;
    Clock::time_point releaseNotBefore[3];  // by button bit
    detail::MouseDriver mouse;

    SDL_AudioDeviceID device = 0;
    int deviceRate = DeviceRateHz;
    std::thread silentTimer;
    std::atomic<bool> silentTimerRun{false};
    bool sdlStarted = false;
};

Machine M;

// --- audio ---------------------------------------------------------------------------------

// Audio thread only: the stream's samples, held for as long as each lasts at the stream's
// rate (the DAC holds its level between samples).
struct Resampler {
    uint8_t buffer[256] = {};
    int count = 0;
    int index = 0;
    uint64_t accumulator = 0;
} Resample;

uint8_t NextStreamSample() {
    if (Resample.index >= Resample.count) {
        Resample.count = static_cast<int>(sizeof Resample.buffer);
        detail::AudioCorePull(Resample.buffer, Resample.count);
        Resample.index = 0;
    }
    return Resample.buffer[Resample.index];
}

void AudioCallback(void*, Uint8* stream, int lengthBytes) {
    auto* out = reinterpret_cast<int16_t*>(stream);
    const int count = lengthBytes / static_cast<int>(sizeof(int16_t));
    const uint64_t num = AudioRateNumerator();
    const uint64_t threshold =
        static_cast<uint64_t>(AudioRateDenominator()) * static_cast<uint64_t>(M.deviceRate);
    for (int i = 0; i < count; ++i) {
        const uint8_t sample = NextStreamSample();
        out[i] = static_cast<int16_t>((static_cast<int>(sample) - 128) * 200);
        Resample.accumulator += num;
        while (Resample.accumulator >= threshold) {
            Resample.accumulator -= threshold;
            ++Resample.index;
            if (Resample.index >= Resample.count) NextStreamSample();
        }
    }
}

// Without a device the song still runs, on a timer at the stream's rate, and is not heard.
void SilentTimerLoop() {
    uint8_t scratch[4096];
    auto last = Clock::now();
    double owed = 0;
    while (M.silentTimerRun.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(SilentTimerStepMs));
        const auto now = Clock::now();
        const double seconds = std::chrono::duration<double>(now - last).count();
        last = now;
        owed += seconds * AudioRateNumerator() / AudioRateDenominator();
        while (owed >= 1) {
            const int chunk = static_cast<int>(std::min<double>(owed, sizeof scratch));
            detail::AudioCorePull(scratch, chunk);
            owed -= chunk;
        }
    }
}

// --- video ---------------------------------------------------------------------------------

void OpenWindow() {
    if (M.win.window) return;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        SDL_Log("ORVANE: no display: %s", SDL_GetError());
        std::exit(1);
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    M.win.window =
        SDL_CreateWindow("ORVANE", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ScreenWidth * StartScale,
                         ScreenHeight * StartScale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!M.win.window) {
        SDL_Log("ORVANE: cannot open the window: %s", SDL_GetError());
        std::exit(1);
    }
    M.win.renderer = SDL_CreateRenderer(M.win.window, -1, 0);
    if (!M.win.renderer) M.win.renderer = SDL_CreateRenderer(M.win.window, -1, SDL_RENDERER_SOFTWARE);
    SDL_RenderSetLogicalSize(M.win.renderer, ScreenWidth, ScreenHeight);
    SDL_RenderSetIntegerScale(M.win.renderer, SDL_TRUE);
    M.win.texture = SDL_CreateTexture(M.win.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                      ScreenWidth, ScreenHeight);
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
    M.win.dirty = true;
}

void CloseWindow() {
    if (!M.win.window) return;
    SDL_DestroyTexture(M.win.texture);
    SDL_DestroyRenderer(M.win.renderer);
    SDL_DestroyWindow(M.win.window);
    M.win = Window{};
}

bool PictureShown() {
    return !M.win.window ||
           (!M.win.dirty && std::memcmp(M.shownFrame, VideoFrameBuffer(), sizeof M.shownFrame) == 0 &&
            std::memcmp(M.shownPalette, VideoPalette(), sizeof M.shownPalette) == 0);
}

void Present() {
    if (!M.win.window || PictureShown()) return;
    std::memcpy(M.shownFrame, VideoFrameBuffer(), sizeof M.shownFrame);
    std::memcpy(M.shownPalette, VideoPalette(), sizeof M.shownPalette);
    uint32_t colours[256];
    for (int i = 0; i < 256; ++i)
        colours[i] = 0xFF000000u | (uint32_t{Scale6To8(VideoPalette()[3 * i])} << 16) |
                     (uint32_t{Scale6To8(VideoPalette()[3 * i + 1])} << 8) |
                     Scale6To8(VideoPalette()[3 * i + 2]);
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(M.win.texture, nullptr, &pixels, &pitch) == 0) {
        for (int y = 0; y < ScreenHeight; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + y * pitch);
            const uint8_t* src = VideoFrameBuffer() + y * ScreenWidth;
            for (int x = 0; x < ScreenWidth; ++x) row[x] = colours[src[x]];
        }
        SDL_UnlockTexture(M.win.texture);
    }
    SDL_SetRenderDrawColor(M.win.renderer, 0, 0, 0, 255);
    SDL_RenderClear(M.win.renderer);
    SDL_RenderCopy(M.win.renderer, M.win.texture, nullptr, nullptr);
    SDL_RenderPresent(M.win.renderer);
    M.win.dirty = false;
}

// Shows a picture when one is due; true when it did.
bool PresentIfDue() {
    const auto now = Clock::now();
    if (now < M.nextPicture) return false;
    Present();
    M.nextPicture += PicturePeriod;
    if (M.nextPicture < now) M.nextPicture = now + PicturePeriod;  // fell behind: start again from now
    return true;
}

// --- input ---------------------------------------------------------------------------------

void SendRaw(uint8_t make, bool extended, bool release) {
    if (!M.rawHandler || make == 0) return;
    if (extended) M.rawHandler(0xE0);
    M.rawHandler(static_cast<uint8_t>(release ? make | 0x80 : make));
}

void PushKey(uint8_t character, uint8_t scan) {
    M.keyBuffer.emplace_back(character, scan);
}

void PushText(const char* utf8) {
    if (M.swallowText) {
        M.swallowText = false;
        return;
    }
    for (const char* p = utf8; *p; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c >= 32 && c < 127) {
            const uint8_t scan =
                M.textScan >= 0 ? static_cast<uint8_t>(M.textScan) : detail::ScanCodeOfChar(*p);
            PushKey(c, scan);
        }
        M.textScan = -1;
    }
}

void SetMouseFromScreen(int x, int y) {
    M.mouse.SetFromScreen(x, y);
}

uint8_t ButtonBit(uint8_t sdlButton) {
    if (sdlButton == SDL_BUTTON_LEFT) return 1;
    if (sdlButton == SDL_BUTTON_RIGHT) return 2;
    return 0;
}

// Handles one event; true when the keyboard or mouse changed.
bool HandleEvent(const SDL_Event& ev) {
    switch (ev.type) {
        case SDL_QUIT:
            PushKey(0, 45);  // closing the window asks to quit as Alt-X does
            return true;
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_CLOSE) {
                PushKey(0, 45);
                return true;
            }
            M.win.dirty = true;
            return false;
        case SDL_KEYDOWN: {
            const SDL_Keysym& k = ev.key.keysym;
            if (k.scancode == SDL_SCANCODE_LSHIFT) M.shiftKeys |= 1;
            if (k.scancode == SDL_SCANCODE_RSHIFT) M.shiftKeys |= 2;
            if (k.scancode == SDL_SCANCODE_RETURN && (k.mod & KMOD_ALT)) {
                if (!ev.key.repeat && M.win.window) {
                    const bool full = SDL_GetWindowFlags(M.win.window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                    SDL_SetWindowFullscreen(M.win.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                    M.win.dirty = true;
                }
                M.swallowText = true;
                return false;
            }
            if (M.rawHandler) {
                const sdl::PcKey pc = sdl::PcKeyOf(k.scancode);
                SendRaw(pc.make, pc.extended, false);
                return true;
            }
            const sdl::BiosKey bios = sdl::BiosKeyOf(k.scancode, k.sym, k.mod);
            M.swallowText = false;
            if (bios.kind == sdl::BiosKey::Code) {
                PushKey(bios.character, bios.scanCode);
                M.swallowText = (k.mod & (KMOD_CTRL | KMOD_ALT)) != 0;
            } else if (bios.kind == sdl::BiosKey::FromText) {
                M.textScan = bios.scanCode;
            }
            return true;
        }
        case SDL_KEYUP:
            if (ev.key.keysym.scancode == SDL_SCANCODE_LSHIFT) M.shiftKeys &= static_cast<uint8_t>(~1);
            if (ev.key.keysym.scancode == SDL_SCANCODE_RSHIFT) M.shiftKeys &= static_cast<uint8_t>(~2);
            if (M.rawHandler) {
                const sdl::PcKey pc = sdl::PcKeyOf(ev.key.keysym.scancode);
                SendRaw(pc.make, pc.extended, true);
            }
            return true;
        case SDL_TEXTINPUT:
            if (!M.rawHandler) PushText(ev.text.text);
            return true;
        case SDL_MOUSEMOTION:
            SetMouseFromScreen(ev.motion.x, ev.motion.y);
            return true;
        case SDL_MOUSEBUTTONDOWN:
            M.buttons |= ButtonBit(ev.button.button);
            M.releaseNotBefore[ButtonBit(ev.button.button)] = Clock::now() + MinClick;
            SetMouseFromScreen(ev.button.x, ev.button.y);
            return true;
        case SDL_MOUSEBUTTONUP:
            M.buttons &= static_cast<uint8_t>(~ButtonBit(ev.button.button));
            return true;
        default:
            return false;
    }
}

bool KeyWaiting() {
    return !M.rawHandler && (!M.keyBuffer.empty() || M.pendingScan >= 0);
}

// A button let go sooner than a click lasts (a tap on a touchpad, a scripted click) stays
// queued until then, so that the program, which polls the buttons, sees the click.
bool ReleaseHeldBack() {
    SDL_Event ev;
    if (SDL_PeepEvents(&ev, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1) return false;
    if (ev.type != SDL_MOUSEBUTTONUP) return false;
    const uint8_t bit = ButtonBit(ev.button.button);
    return bit != 0 && Clock::now() < M.releaseNotBefore[bit];
}

// Takes the window's events in order. While a key waits in the buffer the rest stay queued,
// so what follows it (Shift let go, a click) happens after the program took the key, as it
// did on the PC where each key was read as it came.
bool PumpPending() {
    if (!M.win.window) return false;
    bool input = false;
    SDL_Event ev;
    SDL_PumpEvents();
    while (!KeyWaiting() && !ReleaseHeldBack() && SDL_PollEvent(&ev)) input |= HandleEvent(ev);
    return input;
}

// Waits until the deadline, showing pictures when due; returns early on input if asked.
void WaitUntil(Clock::time_point deadline, bool returnOnInput) {
    for (;;) {
        const bool input = PumpPending();
        PresentIfDue();
        if ((input || KeyWaiting()) && returnOnInput) return;
        const auto now = Clock::now();
        if (now >= deadline) return;
        const auto until = PictureShown() ? deadline : std::min(deadline, M.nextPicture);
        const int ms = static_cast<int>(
            std::max<int64_t>(0, std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count()));
        if (M.win.window && !KeyWaiting() && !ReleaseHeldBack()) {
            SDL_WaitEventTimeout(nullptr, std::max(ms, 1));  // leaves the event for PumpPending
        } else {
            std::this_thread::sleep_until(std::min(until, Clock::now() + MinClick));
        }
    }
}

}  // namespace

// --- the platform services ------------------------------------------------------------------

void PlatformInit(const PlatformOptions& options) {
    detail::ResetPicture();
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_Init(0) == 0) M.sdlStarted = true;
    if (options.manualAudio) return;
    if (options.audioDevice && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        SDL_AudioSpec want{};
        SDL_AudioSpec have{};
        want.freq = DeviceRateHz;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = 1024;
        want.callback = AudioCallback;
        M.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (M.device != 0) {
            M.deviceRate = have.freq;
            detail::AudioCoreSetDeviceOpen(true);
            SDL_PauseAudioDevice(M.device, 0);
            return;
        }
    }
    M.silentTimerRun.store(true);
    M.silentTimer = std::thread(SilentTimerLoop);
}

void PlatformShutdown() {
    AudioSetHandler(nullptr);
    if (M.device != 0) {
        SDL_CloseAudioDevice(M.device);
        M.device = 0;
        detail::AudioCoreSetDeviceOpen(false);
    }
    if (M.silentTimer.joinable()) {
        M.silentTimerRun.store(false);
        M.silentTimer.join();
    }
    CloseWindow();
    if (M.sdlStarted) SDL_Quit();
    M.sdlStarted = false;
}

void PlatformExit(int code) {
    PlatformShutdown();
    std::exit(code);
}

void VideoSetMode(uint8_t mode) {
    SetBiosVideoModeByte(mode);
    if (mode == PictureMode) {
        detail::ResetPicture();
        OpenWindow();
        Present();
    } else {
        CloseWindow();
    }
}
void VideoWaitRetrace() {
    WaitUntil(M.nextPicture, false);
    PresentIfDue();
}

bool KeyPressed() {
    PumpPending();
    return KeyWaiting();
}

uint8_t ReadKey() {
    if (M.pendingScan >= 0) {
        const auto scan = static_cast<uint8_t>(M.pendingScan);
        M.pendingScan = -1;
        return scan;
    }
    while (M.rawHandler || M.keyBuffer.empty()) WaitForInput(UntilNextPicture);
    const auto [character, scan] = M.keyBuffer.front();
    M.keyBuffer.pop_front();
    if (character == 0) M.pendingScan = scan;
    return character;
}

bool ShiftState() {
    return M.shiftKeys != 0;
}

void SetRawKeyHandler(RawKeyHandler handler) {
    M.rawHandler = handler;
}
RawKeyHandler GetRawKeyHandler() {
    return M.rawHandler;
}

int MouseReset() {
    M.mouse.ResetRange();
    return 2;
}
uint8_t MouseButtons() {
    PumpPending();
    return M.buttons;
}
int MouseRawX() {
    return M.mouse.x;
}
int MouseRawY() {
    return M.mouse.y;
}
void MouseSetRawPos(int x, int y) {
    M.mouse.SetPosition(x, y);
    if (M.win.window && (SDL_GetWindowFlags(M.win.window) & SDL_WINDOW_INPUT_FOCUS)) {
        // Move the host's pointer too, so the next motion continues from here.
        int windowX = 0, windowY = 0;
        SDL_RenderLogicalToWindow(M.win.renderer, M.mouse.ScreenX(), M.mouse.ScreenY(), &windowX, &windowY);
        SDL_WarpMouseInWindow(M.win.window, windowX, windowY);
        SDL_FlushEvent(SDL_MOUSEMOTION);
    }
}
void MouseSetRangeX(int minX, int maxX) {
    M.mouse.SetRangeX(minX, maxX);
}
void MouseSetRangeY(int minY, int maxY) {
    M.mouse.SetRangeY(minY, maxY);
}

void WaitForInput(int timeoutMs) {
    auto deadline = timeoutMs < 0 ? M.nextPicture : Clock::now() + std::chrono::milliseconds(timeoutMs);
    // Nobody draws while the program waits for input: once the picture is shown, sleep
    // until input comes instead of waking for every picture.
    if (timeoutMs < 0 && PictureShown()) deadline = Clock::now() + IdleWait;
    WaitUntil(deadline, true);
}

void Delay(int ms) {
    if (ms <= 0) return;
    WaitUntil(Clock::now() + std::chrono::milliseconds(ms), false);
}

void ToneOn(int frequencyHz) {
    detail::AudioCoreSetTone(frequencyHz);
}
void ToneOff() {
    detail::AudioCoreSetTone(0);
}

}  // namespace platform
