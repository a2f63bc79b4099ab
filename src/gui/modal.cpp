/*
 * Constructors open a window or install the keyboard handler and destructors reverse it;
 * CloseWindow closes whichever window opened last, so window scopes must nest.
 */
#include "gui/modal.h"

#include "gui/framebuffer.h"
#include "gui/input_events.h"
#include "gui/widgets.h"

WindowScope::WindowScope(int16_t x, int16_t y, int16_t w, int16_t h, std::string_view title,
                         bool wholeScreen) {
    // Taken before OpenWindow draws, so the copy holds the picture without the window.
    if (wholeScreen) {
        screen = std::make_unique<uint8_t[]>(static_cast<size_t>(FrameWidth) * FrameHeight);
        SaveRect(screen.get(), 0, 0, FrameWidth, FrameHeight);
    }
    OpenWindow(x, y, w, h, title);
}

WindowScope::~WindowScope() {
    CloseWindow();
    if (screen) RestoreRect(screen.get(), 0, 0, FrameWidth, FrameHeight);
}

RawKeyboardScope::RawKeyboardScope() {
    InstallKeyboard();
}

RawKeyboardScope::~RawKeyboardScope() {
    RemoveKeyboard();
}
