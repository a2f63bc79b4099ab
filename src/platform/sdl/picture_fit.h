// Where the 320x200 picture goes in the window: pure arithmetic, kept apart from SDL so the
// tests can check it without a display.
#pragma once

namespace platform::sdl {

// A rectangle of drawable pixels.
struct PictureRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

// The largest whole multiple of the picture that fits a drawable of this size, centred. A
// drawable smaller than the picture (a window manager that ignores the minimum size) gets the
// picture shrunk to fit, its proportions kept, so it is always seen whole.
PictureRect FitPicture(int drawableWidth, int drawableHeight);

// The picture pixel under a drawable pixel, clamped to the picture.
void DrawableToPicture(const PictureRect& rect, int drawableX, int drawableY, int& pictureX, int& pictureY);
// The drawable position of a picture position (fractions allowed, 0.5 is a pixel's middle).
void PictureToDrawable(const PictureRect& rect, float pictureX, float pictureY, float& drawableX,
                       float& drawableY);

}  // namespace platform::sdl
