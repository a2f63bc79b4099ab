/*
 * Keeps the one SDL window that shows the 320x200 picture, and ends the program with a message
 * when no display can be had. W holds everything tied to the open window and goes back to its
 * defaults on closing; Wanted holds the size and full-screen state asked for and outlives the
 * window. PresentPicture saves the frame and palette it draws, and PictureShown compares the live
 * ones with those copies, so an unchanged picture is not drawn again. Each drawing also stores the
 * rectangle it used, on which both pointer conversions rely.
 */
#include "platform/sdl/sdl_window.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "platform/sdl/picture_fit.h"
#include "platform/sdl/quiet_stderr.h"
#include "platform/video.h"

namespace platform::sdl {
namespace {

using Clock = std::chrono::steady_clock;
// The largest scale a window starts with: 960 x 600 for the picture.
constexpr int StartScale = 3;
// After the window changed (or was asked to), its real size is checked at every picture for
// this long: a window manager answers a full-screen request, or ignores it, in its own time.
constexpr auto SizeWatch = std::chrono::seconds(1);

struct WindowState {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    // Starts true, so the first PresentPicture draws even if the frame buffer equals the zeroed
    // copies below.
    bool dirty = true;
    Clock::time_point watchSizeUntil{};
    PictureRect rect;  // where the picture was last shown, in drawable pixels
    int shownWidth = 0;
    int shownHeight = 0;
    // Holds 64000 of the frame buffer's 65280 bytes: a change in the hidden rows 200..203 causes
    // no redraw.
    uint8_t shownFrame[ScreenWidth * ScreenHeight] = {};
    uint8_t shownPalette[768] = {};
#if defined(SDL_VIDEO_DRIVER_X11) && defined(ORVANE_X11)
    // Borrowed from SDL, which closes the connection itself; null when the window is not an X11
    // one.
    Display* x11Display = nullptr;
    ::Window x11Window = 0;
#endif
};

WindowState W;

// SDL's stand-ins that show nothing: a window there is no window at all.
bool IsStandIn(const char* driver) {
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
                      std::strcmp(driver, "evdev") == 0);
}

// SDL_VIDEODRIVER may be a list such as "x11,dummy", hence the search within it rather than a
// comparison.
bool AskedFor(const char* driver) {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return asked && driver && std::strstr(asked, driver) != nullptr;
}

// A variable set to nothing counts as unset. With both set, only DISPLAY is named, as in "cannot
// reach DISPLAY=:0".
std::string NoWindowSystem() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = SDL_getenv(name); value && *value)
            return std::string("cannot reach ") + name + "=" + value;
    return "neither DISPLAY nor WAYLAND_DISPLAY is set";
}

[[noreturn]] void NoDisplay(const std::string& why) {
    std::fprintf(stderr, "no display: %s\n", why.c_str());
    PlatformExit(1);
}

// The size the window's drawable really has. SDL takes a full-screen request as granted; under
// X a window manager may refuse it (or there may be none), and then the window keeps its size.
void DrawableSize(int& width, int& height) {
    // Zeroed first, so a failed query reads as 0 x 0 and not as leftover values.
    width = height = 0;
    SDL_GetRendererOutputSize(W.renderer, &width, &height);
#if defined(SDL_VIDEO_DRIVER_X11) && defined(ORVANE_X11)
    if (W.x11Display) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(W.x11Display, W.x11Window, &attributes)) {
            // After a refused full-screen request SDL may report 1920 x 1080 while X still has 960
            // x 600; the smaller size is the one that can be seen.
            width = std::min(width, attributes.width);
            height = std::min(height, attributes.height);
        }
    }
#endif
}

int StartScaleForDisplay() {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return StartScale;
    // A usable area of 800 x 600 gives min(784 / 320, 552 / 200) = 2. An area too small for the
    // picture gives 0, which the clamp raises to 1.
    const int fits = std::min((usable.w - 16) / ScreenWidth, (usable.h - 48) / ScreenHeight);
    return std::clamp(fits, 1, StartScale);
}

// The 256 colours are converted once and then looked up for each of the 64000 pixels. A full
// component of 63 becomes 255, so white is fully white.
void Convert(uint32_t* pixels, int pitchBytes) {
    const uint8_t* palette = VideoPalette();
    uint32_t colours[256];
    for (int i = 0; i < 256; ++i)
        colours[i] = 0xFF000000u | (uint32_t{Scale6To8(palette[3 * i])} << 16) |
                     (uint32_t{Scale6To8(palette[3 * i + 1])} << 8) | Scale6To8(palette[3 * i + 2]);
    for (int y = 0; y < ScreenHeight; ++y) {
        // The pitch counts bytes and may be more than the 1280 a row needs, so rows are stepped
        // through a byte pointer.
        auto* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(pixels) + y * pitchBytes);
        const uint8_t* source = VideoFrameBuffer() + y * ScreenWidth;
        for (int x = 0; x < ScreenWidth; ++x) row[x] = colours[source[x]];
    }
}

// Asks for the real size only while the watch runs; afterwards it answers true without a query,
// which spares a round trip to the window system at every check.
bool SameSizeAsShown() {
    if (Clock::now() >= W.watchSizeUntil) return true;
    int width = 0, height = 0;
    DrawableSize(width, height);
    return width == W.shownWidth && height == W.shownHeight;
}

// The window's size in SDL's window coordinates and its renderer's output in pixels (they
// differ on a high-density screen); 1 by 1 each while there is no window.
struct WindowScale {
    int windowWidth = 1, windowHeight = 1, outputWidth = 1, outputHeight = 1;
};

WindowScale CurrentWindowScale() {
    WindowScale s;
    if (W.window) {
        SDL_GetWindowSize(W.window, &s.windowWidth, &s.windowHeight);
        SDL_GetRendererOutputSize(W.renderer, &s.outputWidth, &s.outputHeight);
    }
    return s;
}

bool OpenDisplay(std::string& why) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    // The picture is small: drawing it on the processor shows it sooner than starting a 3-D
    // driver would, and scales it exactly. A user's SDL_RENDER_DRIVER still wins.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    // Keeps SDL from putting a 3-D driver behind the window surface that the software renderer
    // draws to.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Nearest-pixel scaling, for hard pixel edges. SDL reads this hint when a texture is created,
    // so it must be set before OpenPictureWindow makes one.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    {
        // Lives only in this block, so the line NoDisplay prints later falls outside it.
        const QuietStderr quiet;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            why = SDL_GetError();
            return false;
        }
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (IsStandIn(driver) && !AskedFor(driver)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        why = NoWindowSystem();
        return false;
    }
    return true;
}

}  // namespace

namespace {

// The window asked for by the settings; 0 x 0 lets the display choose.
WindowGeometry Wanted;

}  // namespace

void RequireDisplay() {
    std::string why;
    if (!OpenDisplay(why)) NoDisplay(why);
}

void OpenPictureWindow() {
    if (W.window) return;
    RequireDisplay();
    {
        const QuietStderr quiet;
        const int scale = StartScaleForDisplay();
        const bool asked = Wanted.width >= ScreenWidth && Wanted.height >= ScreenHeight;
        W.window = SDL_CreateWindow("ORVANE", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    asked ? Wanted.width : ScreenWidth * scale,
                                    asked ? Wanted.height : ScreenHeight * scale,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        // The window is created at its normal size first, which gives it a size to come back to
        // from full screen.
        if (W.window && Wanted.fullScreen) SDL_SetWindowFullscreen(W.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        if (W.window) {
            W.renderer = SDL_CreateRenderer(W.window, -1, 0);
            // A second try that asks for the software renderer outright, in case the one SDL chose
            // by itself failed.
            if (!W.renderer) W.renderer = SDL_CreateRenderer(W.window, -1, SDL_RENDERER_SOFTWARE);
        }
        if (W.renderer)
            W.texture = SDL_CreateTexture(W.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                          ScreenWidth, ScreenHeight);
    }
    // One test covers all three steps, as each is tried only when the one before it succeeded.
    if (!W.texture) {
        // The error text is taken before closing, whose SDL calls could replace it.
        const std::string why = std::string("cannot open the window: ") + SDL_GetError();
        ClosePictureWindow();
        NoDisplay(why);
    }
    SDL_SetWindowMinimumSize(W.window, ScreenWidth, ScreenHeight);
#if defined(SDL_VIDEO_DRIVER_X11) && defined(ORVANE_X11)
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo needs the version filled in beforehand and fails without it.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(W.window, &info) && info.subsystem == SDL_SYSWM_X11) {
        W.x11Display = info.info.x11.display;
        W.x11Window = info.info.x11.window;
    }
#endif
    SDL_ShowCursor(SDL_DISABLE);
    // Text input must be on for the SDL_TEXTINPUT events that carry typed characters.
    SDL_StartTextInput();
    MarkWindowDirty();
}

// Copes with a half-opened window and with a second call. The texture goes first, because
// destroying a renderer frees its textures too.
void ClosePictureWindow() {
    if (W.texture) SDL_DestroyTexture(W.texture);
    if (W.renderer) SDL_DestroyRenderer(W.renderer);
    if (W.window) SDL_DestroyWindow(W.window);
    W = WindowState{};
}

bool PictureWindowOpen() {
    return W.window != nullptr;
}

bool PictureWindowFocused() {
    return W.window && (SDL_GetWindowFlags(W.window) & SDL_WINDOW_INPUT_FOCUS);
}

void MarkWindowDirty() {
    W.dirty = true;
    W.watchSizeUntil = Clock::now() + SizeWatch;
}

// True without a window, as there is nothing to draw. The tests run from cheapest to dearest, with
// the size query last.
bool PictureShown() {
    return !W.window ||
           (!W.dirty && std::memcmp(W.shownFrame, VideoFrameBuffer(), sizeof W.shownFrame) == 0 &&
            std::memcmp(W.shownPalette, VideoPalette(), sizeof W.shownPalette) == 0 && SameSizeAsShown());
}

void PresentPicture() {
    if (!W.window || PictureShown()) return;
    std::memcpy(W.shownFrame, VideoFrameBuffer(), sizeof W.shownFrame);
    std::memcpy(W.shownPalette, VideoPalette(), sizeof W.shownPalette);
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(W.texture, nullptr, &pixels, &pitch) == 0) {
        Convert(static_cast<uint32_t*>(pixels), pitch);
        SDL_UnlockTexture(W.texture);
    }
    // The size recorded here is what SameSizeAsShown compares with: if the window manager answers
    // late, the sizes differ and the picture is fitted again.
    DrawableSize(W.shownWidth, W.shownHeight);
    W.rect = FitPicture(W.shownWidth, W.shownHeight);
    const SDL_Rect target{W.rect.x, W.rect.y, W.rect.w, W.rect.h};
    SDL_SetRenderDrawColor(W.renderer, 0, 0, 0, 255);
    // The clearing paints the black border around the picture.
    SDL_RenderClear(W.renderer);
    SDL_RenderCopy(W.renderer, W.texture, nullptr, &target);
    SDL_RenderPresent(W.renderer);
    W.dirty = false;
}

bool GetWindowGeometry(WindowGeometry& geometry) {
    if (!W.window) {
        geometry = Wanted;
        return Wanted.width > 0;
    }
    // SDL_WINDOW_FULLSCREEN_DESKTOP is made of more than one bit, so the whole mask is compared.
    const bool full =
        (SDL_GetWindowFlags(W.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Skipped in full screen, where Wanted keeps the last windowed size it was given.
    if (!full) SDL_GetWindowSize(W.window, &Wanted.width, &Wanted.height);
    Wanted.fullScreen = full;
    geometry = Wanted;
    return true;
}

void SetWindowGeometry(const WindowGeometry& geometry) {
    // A size too small in either direction leaves the earlier one standing, while the full-screen
    // choice below is still taken.
    if (geometry.width >= ScreenWidth && geometry.height >= ScreenHeight) {
        Wanted.width = geometry.width;
        Wanted.height = geometry.height;
    }
    Wanted.fullScreen = geometry.fullScreen;
    if (!W.window) return;
    // Full screen is left before the size is set, since a new size does not show on a full-screen
    // window.
    SDL_SetWindowFullscreen(W.window, Wanted.fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!Wanted.fullScreen && Wanted.width > 0) SDL_SetWindowSize(W.window, Wanted.width, Wanted.height);
    MarkWindowDirty();
}

void ToggleFullScreen() {
    if (!W.window) return;
    const bool full =
        (SDL_GetWindowFlags(W.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(W.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    MarkWindowDirty();
}

void WindowToPicture(int windowX, int windowY, int& pictureX, int& pictureY) {
    // In a 960 x 600 window with 1920 x 1200 pixels of output, position (480, 300) becomes
    // drawable pixel (960, 600). The 64-bit products cannot overflow.
    const WindowScale s = CurrentWindowScale();
    // Window coordinates to drawable pixels.
    const int64_t x = int64_t{windowX} * s.outputWidth / std::max(s.windowWidth, 1);
    const int64_t y = int64_t{windowY} * s.outputHeight / std::max(s.windowHeight, 1);
    DrawableToPicture(W.rect, static_cast<int>(x), static_cast<int>(y), pictureX, pictureY);
}

// The way back from WindowToPicture: picture to drawable pixels, then to window units, with
// fractions cut off at the end.
void WarpToPicture(float pictureX, float pictureY) {
    if (!W.window) return;
    const WindowScale s = CurrentWindowScale();
    float x = 0, y = 0;
    PictureToDrawable(W.rect, pictureX, pictureY, x, y);
    const float toWindowX =
        static_cast<float>(s.windowWidth) / static_cast<float>(std::max(s.outputWidth, 1));
    const float toWindowY =
        static_cast<float>(s.windowHeight) / static_cast<float>(std::max(s.outputHeight, 1));
    SDL_WarpMouseInWindow(W.window, static_cast<int>(x * toWindowX), static_cast<int>(y * toWindowY));
}

}  // namespace platform::sdl
