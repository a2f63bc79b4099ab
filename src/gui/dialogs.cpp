// Choice bars, the question box and the error box.
#include "gui/dialogs.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "gui/font.h"
#include "gui/framebuffer.h"
#include "gui/input_events.h"
#include "gui/modal.h"
#include "gui/widgets.h"
#include "platform/console.h"

namespace {

constexpr size_t MaxStringLength = 255;
// The widest box, 78 cells of text, still fits on the screen.
constexpr size_t MaxMessageLength = 76;
constexpr int ButtonHeight = 9;
constexpr int ButtonPadding = 8;  // four pixels of face each side of the caption
constexpr int ButtonGap = 12;
constexpr int ReasonLineHeight = 8;  // a font row and two pixels between the lines

// The items between the "|"s; a "|" at the very end closes the last item rather than
// opening an empty one.
std::vector<std::string_view> SplitItems(std::string_view items) {
    items = items.substr(0, MaxStringLength);
    std::vector<std::string_view> pieces;
    size_t start = 0;
    while (start < items.size()) {
        const size_t bar = items.find('|', start);
        if (bar == std::string_view::npos) {
            pieces.push_back(items.substr(start));
            break;
        }
        pieces.push_back(items.substr(start, bar - start));
        start = bar + 1;
    }
    return pieces;
}

int ButtonWidth(std::string_view item) {
    return static_cast<int>(item.size()) * FontMetrics.cellWidth + ButtonPadding;
}

}  // namespace

uint8_t HotLetter(std::string_view item) {
    for (const char c : item) {
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) return static_cast<uint8_t>(c);
    }
    return 0;
}

uint8_t DrawChoiceBar(int16_t x, int16_t y, uint8_t selected, std::string_view items) {
    const std::vector<std::string_view> pieces = SplitItems(items);
    int left = x;
    for (size_t k = 0; k < pieces.size(); ++k) {
        const int width = ButtonWidth(pieces[k]);
        DrawButton(static_cast<int16_t>(left), y, static_cast<int16_t>(width), ButtonHeight,
                   k + 1 == selected, pieces[k]);
        left += width + ButtonGap;
    }
    return static_cast<uint8_t>(pieces.size());
}

uint8_t ChooseFromBar(int16_t x, int16_t y, std::string_view items) {
    const std::vector<std::string_view> pieces = SplitItems(items);
    if (pieces.empty()) return 0;
    uint8_t selected = 1;
    for (;;) {
        const uint8_t n = DrawChoiceBar(x, y, selected, items);
        const EventCode ev = PollEvent();
        if (ev == KeyEnter) return selected;
        if (ev == KeyEsc) return n;  // the last item of every bar is its refusal or exit
        if (ev == KeyLeft) {
            selected = selected == 1 ? n : static_cast<uint8_t>(selected - 1);
            continue;
        }
        if (ev == KeyRight) {
            selected = selected == n ? 1 : static_cast<uint8_t>(selected + 1);
            continue;
        }
        int left = x;
        for (size_t k = 0; k < pieces.size(); ++k) {
            const int width = ButtonWidth(pieces[k]);
            const bool clicked = ev == LeftClick && MouseIn(static_cast<int16_t>(left), y,
                                                            static_cast<int16_t>(left + width - 1),
                                                            static_cast<int16_t>(y + ButtonHeight - 1));
            const uint8_t hot = HotLetter(pieces[k]);
            const bool typed = ev < 256 && hot != 0 && UpperCase(ev) == hot;
            if (clicked || typed) return static_cast<uint8_t>(k + 1);
            left += width + ButtonGap;
        }
    }
}

uint8_t AskChoice(std::string_view question, std::string_view choices) {
    question = question.substr(0, MaxMessageLength);
    choices = choices.substr(0, MaxStringLength);
    const int w =
        std::max(static_cast<int>(question.size() + 2) * 4, static_cast<int>(choices.size() + 5) * 5);
    const int x = 160 - w / 2;
    // A bar longer than its question runs past the window's right edge: the whole picture
    // comes back when the window closes.
    WindowScope window(static_cast<int16_t>(x), 64, static_cast<int16_t>(w), 26, "", true);
    DrawText(static_cast<int16_t>(x + 4), 68, question);
    return ChooseFromBar(static_cast<int16_t>(x + 8), 78, choices);
}

void NoticeBox(std::string_view message) {
    AskChoice(message, "  OK  ");
}

void ErrorBox(std::string_view message) {
    ErrorBox(message, {});
}

void ErrorBox(std::string_view message, std::string_view reason) {
    platform::ToneOn(400);
    message = message.substr(0, MaxMessageLength);
    reason = reason.substr(0, MaxMessageLength);
    // A reason takes a second line of its own, and the button moves down by that line.
    const int lineShift = reason.empty() ? 0 : ReasonLineHeight;
    const int w = std::max(static_cast<int>(std::max(message.size(), reason.size()) + 2) * 4, 48);
    const int x = 160 - w / 2;
    WindowScope window(static_cast<int16_t>(x), 64, static_cast<int16_t>(w),
                       static_cast<int16_t>(32 + lineShift), "< ERROR! >");
    DrawText(static_cast<int16_t>(x + 4), 74, message);
    if (!reason.empty()) DrawText(static_cast<int16_t>(x + 4), 74 + ReasonLineHeight, reason);
    // The two-tone beep: 400 Hz while the box is drawn and 10 ms more, then 600 Hz for 20 ms.
    platform::Delay(10);
    platform::ToneOn(600);
    platform::Delay(20);
    platform::ToneOff();
    ChooseFromBar(144, static_cast<int16_t>(84 + lineShift), "  OK  ");
}
