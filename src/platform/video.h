// The picture: a 320x204 byte frame buffer (rows 200..203 stored, never shown), a 256-entry
// palette of 6-bit components, and the 70 Hz picture clock.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

constexpr int ScreenWidth = 320;
constexpr int ScreenHeight = 200;
constexpr int FrameRows = 204;
constexpr int FrameBytes = ScreenWidth * FrameRows;
constexpr int PicturesPerSecond = 70;

constexpr uint8_t PictureMode = 0x13;  // 320x200, 256 colours
constexpr uint8_t TextMode = 0x03;     // the mode found at start

// Sets the display mode (the video BIOS service). Entering PictureMode clears the frame
// buffer, loads the standard default palette and shows the window; any other mode hides it.
void VideoSetMode(uint8_t mode);

// The BIOS data-area byte that holds the current video mode (TextMode at start).
uint8_t BiosVideoModeByte();
void SetBiosVideoModeByte(uint8_t mode);

// The frame buffer, FrameBytes long; pixel (x, y) is byte y * 320 + x.
uint8_t* VideoFrameBuffer();

// The palette DAC, components 0..63 (higher bits are dropped as the DAC does).
void VideoSetPaletteEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);
void VideoGetPaletteEntry(uint8_t index, uint8_t& red, uint8_t& green, uint8_t& blue);
// The whole palette, 768 bytes of red, green, blue.
const uint8_t* VideoPalette();

// The window the picture is shown in, on a desktop: its size in the host's window units (the
// size it comes back to from full screen) and whether it fills the screen.
struct WindowGeometry {
    int width = 0;
    int height = 0;
    bool fullScreen = false;
};
// false where the host has no window of its own (the browser's page, the headless backend).
bool VideoGetWindowGeometry(WindowGeometry& geometry);
// The window to open (before the picture mode is set), or the open one changed; a size
// smaller than the picture is not taken.
void VideoSetWindowGeometry(const WindowGeometry& geometry);

// The song the program holds, for a host that shows it beside the picture (the page's title)
// or warns before it is lost (the page's warning when it is closed): its name, and whether it
// differs from the file it was last saved in. Called as the main screen waits for a command.
void ShowSongState(const std::string& name, bool unsaved);

// Waits for the next picture (70 per second) and shows the frame buffer with the palette
// as it stands now, so a palette change shows on the whole picture at once.
void VideoWaitRetrace();

// The 8-bit value a 6-bit DAC component is shown as.
constexpr uint8_t Scale6To8(uint8_t c) {
    return static_cast<uint8_t>(((c & 63) << 2) | ((c & 63) >> 4));
}

}  // namespace platform
