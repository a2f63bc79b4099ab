// The SDL backend's window: the display it needs, the window that shows the picture scaled
// by the largest whole factor that fits and centred, full screen on Alt-Enter, and where the
// host pointer falls on the picture. Internal to the SDL backend.
#pragma once
#include "platform/video.h"

namespace platform::sdl {

// Starts the video side of SDL. With no display to show a window on (no window system
// reached; SDL's stand-ins without a screen count only when asked for by name in
// SDL_VIDEODRIVER) the program ends with one line and exit code 1.
void RequireDisplay();

// Opens the window (once); with no display the program ends with one line and exit code 1.
void OpenPictureWindow();
void ClosePictureWindow();
bool PictureWindowOpen();
bool PictureWindowFocused();

// The window needs showing again although the picture did not change.
void MarkWindowDirty();
// The frame buffer and palette as they stand are what the window shows.
bool PictureShown();
// Shows the frame buffer with the palette now (nothing when it is already shown).
void PresentPicture();

// The window's size and full screen, as VideoGetWindowGeometry and VideoSetWindowGeometry give them.
bool GetWindowGeometry(WindowGeometry& geometry);
void SetWindowGeometry(const WindowGeometry& geometry);

// Alt-Enter: full screen on the whole desktop, or back to the window. A window manager that
// refuses leaves the window as it was, and the picture is fitted to what it really is.
void ToggleFullScreen();

// The picture pixel under a window position (in SDL's window coordinates), clamped.
void WindowToPicture(int windowX, int windowY, int& pictureX, int& pictureY);
// Moves the host pointer over a picture position (fractions allowed).
void WarpToPicture(float pictureX, float pictureY);

}  // namespace platform::sdl
