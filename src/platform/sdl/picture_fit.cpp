/*
 * Places the 320x200 picture in a drawable, then maps points both ways through the resulting
 * rectangle. Both mappings must be given the rectangle the picture was drawn with.
 */
#include "platform/sdl/picture_fit.h"

#include <algorithm>
#include <cstdint>

#include "platform/video.h"

namespace platform::sdl {

PictureRect FitPicture(int drawableWidth, int drawableHeight) {
    const int w = std::max(drawableWidth, 1);
    const int h = std::max(drawableHeight, 1);
    PictureRect r;
    // Division drops the fraction: 1000x700 gives scale 3, a 960x600 picture at 20, 50.
    const int scale = std::min(w / ScreenWidth, h / ScreenHeight);
    if (scale >= 1) {
        r.w = ScreenWidth * scale;
        r.h = ScreenHeight * scale;
    } else if (w * ScreenHeight <= h * ScreenWidth) {
        // Width is the tighter limit: 300x300 gives 300x187, the height rounded down but kept at 1
        // or more.
        r.w = w;
        r.h = std::max(1, w * ScreenHeight / ScreenWidth);
    } else {
        r.h = h;
        r.w = std::max(1, h * ScreenWidth / ScreenHeight);
    }
    r.x = (w - r.w) / 2;
    r.y = (h - r.h) / 2;
    return r;
}

void DrawableToPicture(const PictureRect& rect, int drawableX, int drawableY, int& pictureX, int& pictureY) {
    // 64 bits keep the products below from overflowing; points left of or above the picture become
    // 0 before the division.
    const int64_t dx = int64_t{drawableX} - rect.x;
    const int64_t dy = int64_t{drawableY} - rect.y;
    const int64_t px = dx < 0 ? 0 : dx * ScreenWidth / std::max(rect.w, 1);
    const int64_t py = dy < 0 ? 0 : dy * ScreenHeight / std::max(rect.h, 1);
    pictureX = static_cast<int>(std::min<int64_t>(px, ScreenWidth - 1));
    pictureY = static_cast<int>(std::min<int64_t>(py, ScreenHeight - 1));
}

void PictureToDrawable(const PictureRect& rect, float pictureX, float pictureY, float& drawableX,
                       float& drawableY) {
    drawableX = static_cast<float>(rect.x) + pictureX * static_cast<float>(rect.w) / ScreenWidth;
    drawableY = static_cast<float>(rect.y) + pictureY * static_cast<float>(rect.h) / ScreenHeight;
}

}  // namespace platform::sdl
