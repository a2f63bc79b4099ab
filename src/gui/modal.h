// Modal screens as scopes: what a screen opens or installs is undone on every way out of it,
// early returns and the headless script's end included.
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

// A popup window for the length of the scope. With wholeScreen the whole picture is also
// taken when the window opens and given back after it closes, for screens that draw beyond
// their window's edges while open.
struct WindowScope {
    WindowScope(int16_t x, int16_t y, int16_t w, int16_t h, std::string_view title, bool wholeScreen = false);
    ~WindowScope();
    WindowScope(const WindowScope&) = delete;
    WindowScope& operator=(const WindowScope&) = delete;

    std::unique_ptr<uint8_t[]> screen;  // the whole picture, with wholeScreen
};

// The raw keyboard handler for the length of the scope.
struct RawKeyboardScope {
    RawKeyboardScope();
    ~RawKeyboardScope();
    RawKeyboardScope(const RawKeyboardScope&) = delete;
    RawKeyboardScope& operator=(const RawKeyboardScope&) = delete;
};
