// The mouse driver's position and range, in driver units, as both backends keep them.
// Internal to the platform layer.
#pragma once
#include <algorithm>

#include "platform/video.h"

namespace platform::detail {

struct MouseDriver {
    int x = 0;
    int y = 0;
    // The range after a reset: columns 0..639, twice the screen's width, and rows 0..199.
    int minX = 0, maxX = 639, minY = 0, maxY = 199;

    static int Clamp(int v, int lo, int hi) { return std::max(lo, std::min(v, hi)); }

    void ResetRange() { *this = MouseDriver{x, y}; }
    void SetPosition(int newX, int newY) {
        x = Clamp(newX, minX, maxX);
        y = Clamp(newY, minY, maxY);
    }
    void SetRangeX(int a, int b) {
        minX = std::min(a, b);
        maxX = std::max(a, b);
        x = Clamp(x, minX, maxX);
    }
    void SetRangeY(int a, int b) {
        minY = std::min(a, b);
        maxY = std::max(a, b);
        y = Clamp(y, minY, maxY);
    }
    // The host pointer over screen pixel (sx, sy) spreads over the range like the PC's mouse.
    void SetFromScreen(int sx, int sy) {
        sx = Clamp(sx, 0, ScreenWidth - 1);
        sy = Clamp(sy, 0, ScreenHeight - 1);
        x = Clamp(minX + sx * (maxX - minX + 1) / ScreenWidth, minX, maxX);
        y = Clamp(minY + sy * (maxY - minY + 1) / ScreenHeight, minY, maxY);
    }
    // The middle of the screen pixel under the driver's position.
    float ScreenX() const {
        return (static_cast<float>(x - minX) + 0.5f) * ScreenWidth / static_cast<float>(maxX - minX + 1);
    }
    float ScreenY() const {
        return (static_cast<float>(y - minY) + 0.5f) * ScreenHeight / static_cast<float>(maxY - minY + 1);
    }
};

}  // namespace platform::detail
