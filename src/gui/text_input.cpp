// The one-line text field: a window of the text as wide as the field, a blinking cursor
// whose glyph tells insert from overwrite, keys read straight from the keyboard service.
#include "gui/text_input.h"

#include <algorithm>
#include <string_view>

#include "gui/event_codes.h"
#include "gui/font.h"
#include "gui/framebuffer.h"
#include "platform/input.h"

namespace {

constexpr size_t MaxTextLength = 255;
constexpr char InsertCursor = '_';
constexpr char OverwriteCursor = '@';  // the font draws it as a solid block
constexpr int StepMs = 5;
constexpr int ShownSteps = 40;   // 200 ms with the cursor
constexpr int HiddenSteps = 30;  // 150 ms without it

struct Field {
    int16_t x;
    int16_t y;
    int width;
    bool scrolling;
    int column = 1;  // the cursor's cell, 1..width
    int offset = 0;  // characters of the text left of the field
    bool insert = true;

    // The place in the text, from 1, at which the next character goes.
    size_t Position() const { return static_cast<size_t>(column + offset); }

    void Left() {
        if (column > 1)
            --column;
        else if (offset > 0)
            --offset;
    }
    void Right() {
        if (column < width)
            ++column;
        else if (scrolling && offset < static_cast<int>(MaxTextLength) - width)
            ++offset;
    }
};

void DrawView(const Field& f, const std::string& text) {
    std::string view = text.size() > static_cast<size_t>(f.offset)
                           ? text.substr(static_cast<size_t>(f.offset), static_cast<size_t>(f.width))
                           : std::string();
    view.resize(static_cast<size_t>(f.width), ' ');
    DrawText(f.x, f.y, view);
}

// Waits up to steps times 5 ms, ending as soon as a key is waiting.
void WaitForKey(int steps) {
    for (int i = 0; i < steps && !platform::KeyPressed(); ++i) platform::WaitForInput(StepMs);
}

void Blink(const Field& f, const std::string& text) {
    const char glyph[1] = {f.insert ? InsertCursor : OverwriteCursor};
    while (!platform::KeyPressed()) {
        DrawText(static_cast<int16_t>(f.x + FontMetrics.cellWidth * (f.column - 1)), f.y,
                 std::string_view(glyph, 1));
        WaitForKey(ShownSteps);
        DrawView(f, text);
        WaitForKey(HiddenSteps);
    }
}

void ExtendedKey(Field& f, std::string& text, EventCode key) {
    switch (key) {
        case KeyLeft:
            f.Left();
            break;
        case KeyRight:
            f.Right();
            break;
        case KeyHome:
            f.column = 1;
            f.offset = 0;
            break;
        case KeyEnd:
            f.column = 1;
            f.offset = 0;
            if (!f.scrolling) {
                f.column = static_cast<int>(text.size()) + 1;
                break;
            }
            while (f.Position() < text.size()) f.Right();
            f.Right();
            break;
        case KeyIns:
            f.insert = !f.insert;
            break;
        case KeyDel:
            if (f.Position() <= text.size()) text.erase(f.Position() - 1, 1);
            break;
        default:
            break;
    }
}

// Keeps the text to what the field holds; true when that lost characters.
bool CutTo(std::string& text, size_t length) {
    if (text.size() <= length) return false;
    text.resize(length);
    return true;
}

void Enter(Field& f, std::string& text, char c, bool& cut) {
    const size_t p = f.Position();
    if (f.insert) {
        if (text.size() < p - 1) text.resize(p - 1, ' ');
        text.insert(p - 1, 1, c);
        cut |= CutTo(text, MaxTextLength);
    } else {
        if (text.size() < p) text.resize(p, ' ');
        text[p - 1] = c;
    }
    f.Right();
}

}  // namespace

bool EditLine(int16_t x, int16_t y, int width, bool scrolling, std::string& text, bool* cut) {
    Field f{x, y, std::clamp(width, 1, static_cast<int>(MaxTextLength)), scrolling};
    bool lost = CutTo(text, MaxTextLength);
    for (;;) {
        if (!f.scrolling) {
            lost |= CutTo(text, static_cast<size_t>(f.width));
            f.column = std::min(f.column, f.width);
        }
        DrawView(f, text);
        Blink(f, text);
        const EventCode c = UpperCase(platform::ReadKey());
        if (c == 0) {
            ExtendedKey(f, text, static_cast<EventCode>(ExtendedBase + platform::ReadKey()));
        } else if (c == KeyBackspace) {
            if (f.Position() > 1) {
                if (f.Position() - 1 <= text.size()) text.erase(f.Position() - 2, 1);
                f.Left();
            }
        } else if (c >= FontMetrics.firstCode && c <= FontMetrics.lastCode) {
            Enter(f, text, static_cast<char>(c), lost);
        } else if (c == KeyEnter || c == KeyEsc) {
            if (cut != nullptr) *cut = lost;
            return c == KeyEnter;
        }
    }
}

bool EditNameField(int16_t x, int16_t y, uint8_t* field, size_t length) {
    std::string text(reinterpret_cast<const char*>(field), length);
    while (!text.empty() && (text.back() == '\0' || text.back() == ' ')) text.pop_back();
    TextFore = 15;
    TextBack = 0;
    const bool entered = EditLine(x, y, static_cast<int>(length), true, text);
    if (entered) {
        // A name edited here is padded with spaces, never with zero bytes.
        text.resize(std::max(text.size(), length), ' ');
        std::copy_n(text.begin(), length, field);
    }
    TextFore = 8;
    TextBack = 7;
    return entered;
}

bool EditNumber(int16_t x, int16_t y, int width, int& value) {
    std::string text;
    const uint8_t savedFore = TextFore;
    const uint8_t savedBack = TextBack;
    TextFore = 15;
    TextBack = 0;
    const bool entered = EditLine(x, y, width, false, text);
    TextFore = savedFore;
    TextBack = savedBack;
    if (!entered) return false;
    int typed = 0;
    bool digits = false;
    for (char c : text) {
        if (c == ' ') continue;
        if (c < '0' || c > '9') return false;
        typed = typed * 10 + (c - '0');
        digits = true;
    }
    if (!digits) return false;
    value = typed;
    return true;
}
