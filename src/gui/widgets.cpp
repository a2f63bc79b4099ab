// Bevelled boxes, captioned buttons, popup windows that give back what they covered, and
// scroll bars.
#include "gui/widgets.h"

#include <memory>

#include "gui/font.h"
#include "gui/framebuffer.h"

namespace {

constexpr uint8_t Black = 0;

struct BevelColours {
    uint8_t face;
    uint8_t topLeft;
    uint8_t bottomRight;
};

BevelColours ColoursFor(bool sunken) {
    return sunken ? BevelColours{Black, BevelDark, BevelLight}
                  : BevelColours{BevelFace, BevelLight, BevelDark};
}

// One open window: its rectangle and the pixels it covered, linked to the window opened
// before it.
struct SavedWindow {
    int16_t x;
    int16_t y;
    int16_t w;
    int16_t h;
    std::unique_ptr<uint8_t[]> pixels;
    std::unique_ptr<SavedWindow> next;
};

std::unique_ptr<SavedWindow> WindowStack;

void DrawBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, const BevelColours& colours) {
    // A box one pixel thin has no face; filling its inverted interior would paint beside it.
    if (x2 - x1 >= 2 && y2 - y1 >= 2) {
        FillRect(static_cast<int16_t>(x1 + 1), static_cast<int16_t>(y1 + 1), static_cast<int16_t>(x2 - 1),
                 static_cast<int16_t>(y2 - 1), colours.face);
    }
    // Edges in this order: the top-right corner goes to the light edge, the bottom-left to
    // the dark one.
    VLine(x1, y1, y2, colours.topLeft);
    VLine(x2, y1, y2, colours.bottomRight);
    HLine(x1, y1, x2, colours.topLeft);
    HLine(x1, y2, x2, colours.bottomRight);
}

}  // namespace

void DrawBevel(int16_t x1, int16_t y1, int16_t x2, int16_t y2, bool sunken) {
    DrawBox(x1, y1, x2, y2, ColoursFor(sunken));
}

void DrawButton(int16_t x, int16_t y, int16_t w, int16_t h, bool sunken, std::string_view caption) {
    const BevelColours colours = ColoursFor(sunken);
    const uint8_t savedFore = TextFore;
    const uint8_t savedBack = TextBack;
    TextFore = colours.bottomRight;
    TextBack = colours.face;
    DrawBox(x, y, static_cast<int16_t>(x + w - 1), static_cast<int16_t>(y + h - 1), colours);
    const int n = static_cast<int>(caption.size());
    const int captionX = x + w / 2 + 1 - (FontMetrics.cellWidth / 2) * n;
    DrawText(static_cast<int16_t>(captionX), static_cast<int16_t>(y + 2), caption);
    TextFore = savedFore;
    TextBack = savedBack;
}

void OpenWindow(int16_t x, int16_t y, int16_t w, int16_t h, std::string_view title) {
    auto window = std::make_unique<SavedWindow>();
    window->x = x;
    window->y = y;
    window->w = w;
    window->h = h;
    const int area = w > 0 && h > 0 ? w * h : 0;
    window->pixels = std::make_unique<uint8_t[]>(static_cast<size_t>(area));
    if (area > 0) SaveRect(window->pixels.get(), x, y, w, h);
    window->next = std::move(WindowStack);
    WindowStack = std::move(window);
    DrawButton(x, y, w, h, false, title);
}

void CloseWindow() {
    if (!WindowStack) return;
    std::unique_ptr<SavedWindow> window = std::move(WindowStack);
    if (window->w > 0 && window->h > 0)
        RestoreRect(window->pixels.get(), window->x, window->y, window->w, window->h);
    WindowStack = std::move(window->next);
}

int OpenWindowCount() {
    int count = 0;
    for (const SavedWindow* window = WindowStack.get(); window; window = window->next.get()) ++count;
    return count;
}

void ResetWindowStack() {
    // Unlinked one by one so a deep stack does not recurse through its destructors.
    while (WindowStack) WindowStack = std::move(WindowStack->next);
}

void DrawScrollBar(int16_t x, int16_t y, int16_t w, int16_t h, int32_t position, int32_t maximum) {
    const auto at = [](int value) { return static_cast<int16_t>(value); };
    FillChecker(at(x + 1), at(y + 1), at(x + w - 2), at(y + h - 2), BevelDark, BevelFace);
    VLine(x, y, at(y + h - 1), BevelDark);
    VLine(at(x + w - 1), y, at(y + h - 1), BevelLight);
    HLine(x, y, at(x + w - 1), BevelDark);
    HLine(x, at(y + h - 1), at(x + w - 1), BevelLight);

    if (position > maximum) position = maximum;
    // Signed 32-bit arithmetic as the scale was designed, wrapping rather than overflowing;
    // a divisor of zero (maximum -1) leaves the thumb at the start.
    const int32_t travel = w > h ? w - h : h - w;
    const auto product = static_cast<int32_t>(static_cast<int64_t>(travel) * position);
    const auto divisor = static_cast<int32_t>(static_cast<uint32_t>(maximum) + 1u);
    int32_t t = 0;
    if (divisor != 0 && !(divisor == -1 && product == INT32_MIN)) t = product / divisor;
    if (w > h) {
        DrawBevel(at(x + t + 1), at(y + 1), at(x + t + h - 1), at(y + h - 2), false);
    } else {
        DrawBevel(at(x + 1), at(y + t + 1), at(x + w - 2), at(y + t + w - 1), false);
    }
}
