// Input events from the keyboard service and the mouse driver, the software pointer and
// the raw keyboard handler.
#include "gui/input_events.h"

#include <algorithm>
#include <array>

#include "gui/framebuffer.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/video.h"

int16_t PointerX = 0;
int16_t PointerY = 0;
bool MousePresent = false;
uint8_t LastScanCode = 255;

namespace {

constexpr int PointerWidth = 9;
constexpr int PointerHeight = 11;
constexpr int MaxColumn = FrameWidth - 1;
constexpr int MaxRow = FrameHeight - 1;
constexpr uint8_t NoScanCode = 255;

// 0 transparent, 8 outline, 15 fill; the hot spot is the top-left pixel.
// clang-format off
constexpr std::array<uint8_t, PointerWidth * PointerHeight> PointerImage = {
    8,  8,  0,  0,  0,  0,  0,  0,  0,
    8, 15,  8,  0,  0,  0,  0,  0,  0,
    8, 15, 15,  8,  0,  0,  0,  0,  0,
    8, 15, 15, 15,  8,  0,  0,  0,  0,
    8, 15, 15, 15, 15,  8,  0,  0,  0,
    8, 15, 15, 15, 15, 15,  8,  0,  0,
    8, 15, 15, 15, 15, 15, 15,  8,  0,
    8, 15, 15, 15, 15, 15, 15, 15,  8,
    8, 15, 15,  8, 15, 15,  8,  8,  8,
    8,  8,  8,  8,  8, 15, 15,  8,  0,
    0,  0,  0,  0,  0,  8,  8,  8,  0,
};
// clang-format on

// The pixels under the pointer while it is shown, and the on-screen part of its
// rectangle they were taken from.
struct PointerState {
    std::array<uint8_t, PointerWidth * PointerHeight> background{};
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;
    bool shown = false;
};

PointerState Pointer;

platform::RawKeyHandler SavedKeyboardHandler = nullptr;
bool KeyboardHandlerSaved = false;

void KeyboardHandler(uint8_t portByte) {
    LastScanCode = portByte;
}

void RestorePointerBackground() {
    uint8_t* frame = FrameBuffer();
    const int width = Pointer.right - Pointer.left + 1;
    for (int y = Pointer.top; y <= Pointer.bottom; ++y) {
        const uint8_t* source = Pointer.background.data() + (y - Pointer.top) * PointerWidth;
        std::copy(source, source + width, frame + y * FrameWidth + Pointer.left);
    }
    Pointer.shown = false;
}

}  // namespace

void ResetPointer() {
    Pointer = PointerState{};
}

namespace {

constexpr int TimedWaitStepMs = 5;

// One wait of the platform for input. With timeLeftMs at 0 or more the wait is one short step
// taken from that time, and false once the time is used up; without it (nullptr) the wait is until
// the next picture.
bool WaitAStep(int* timeLeftMs) {
    if (timeLeftMs == nullptr) {
        platform::WaitForInput(platform::UntilNextPicture);
        return true;
    }
    if (*timeLeftMs <= 0) return false;
    const int ms = std::min(*timeLeftMs, TimedWaitStepMs);
    platform::WaitForInput(ms);
    *timeLeftMs -= ms;
    return true;
}

// Waits for a key or a button, following the pointer meanwhile; with endOnDrop a file dropped
// on the window ends the wait too. With timeLeftMs the wait also ends, false, when that time
// has passed.
bool WaitForEvent(bool endOnDrop, int* timeLeftMs = nullptr) {
    // The main loop also hears notes played (it alone takes drops).
    const auto dropped = [endOnDrop] {
        return endOnDrop && (platform::DropPending() || platform::PlayedInputWaiting());
    };
    for (;;) {
        PointerX = MouseX();
        PointerY = MouseY();
        DrawPointer(true);
        bool waited = true;
        if (MousePresent) {
            while (waited && !ButtonDown() && !platform::KeyPressed() && !dropped() && MouseX() == PointerX &&
                   MouseY() == PointerY) {
                waited = WaitAStep(timeLeftMs);
            }
        } else {
            while (waited && !platform::KeyPressed() && !dropped()) waited = WaitAStep(timeLeftMs);
        }
        DrawPointer(false);
        if (platform::KeyPressed() || dropped()) return true;
        if (MousePresent && ButtonDown()) return true;
        if (!waited) return false;
        // The pointer moved; hiding it waited for a picture, which the time left pays for.
        if (timeLeftMs) *timeLeftMs -= 1000 / platform::PicturesPerSecond;
    }
}

EventCode ReadEvent(bool endOnDrop, int* timeLeftMs = nullptr) {
    if (!WaitForEvent(endOnDrop, timeLeftMs)) return TimedOut;
    if (platform::KeyPressed()) {
        const uint8_t character = platform::ReadKey();
        if (character != 0) return character;
        return static_cast<EventCode>(ExtendedBase + platform::ReadKey());
    }
    if (endOnDrop && platform::DropPending()) return FileDropped;
    if (endOnDrop && platform::PlayedInputWaiting()) return NotePlayed;
    return static_cast<EventCode>(MouseBase + (GetMouseButtons() & 3));
}

}  // namespace

EventCode PollEvent() {
    return ReadEvent(false);
}

EventCode PollEventOrDrop() {
    return ReadEvent(true);
}

EventCode PollEventOrDropWithin(int& timeLeftMs) {
    return ReadEvent(true, &timeLeftMs);
}

void WaitInput() {
    WaitForEvent(false);
}

bool MouseIn(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    return x1 <= PointerX && PointerX <= x2 && y1 <= PointerY && PointerY <= y2;
}

bool MouseIn(const HitRect& rect) {
    return MouseIn(rect.x1, rect.y1, rect.x2, rect.y2);
}

void WaitMouseRelease() {
    while (MousePresent && ButtonDown()) platform::WaitForInput(platform::UntilNextPicture);
}

void SetMousePos(int16_t x, int16_t y) {
    x = std::clamp<int16_t>(x, 0, MaxColumn);
    y = std::clamp<int16_t>(y, 0, MaxRow);
    if (MousePresent) SetMouseRawPos(2 * x, y);
    PointerX = x;
    PointerY = y;
}

// The driver runs over twice the screen's columns, so half its column is the pixel.
int16_t MouseX() {
    return MousePresent ? static_cast<int16_t>(GetMouseRawX() / 2) : PointerX;
}

int16_t MouseY() {
    return MousePresent ? static_cast<int16_t>(GetMouseRawY()) : PointerY;
}

int InitMouse() {
    // The driver sizes its virtual screen from the video-mode byte: it is reset while the
    // byte names a 640-column mode, then the byte is put back to the picture mode.
    platform::SetBiosVideoModeByte(0x10);
    const int buttons = ResetMouseDriver();
    if (MousePresent) SetMouseRange(0, 0, 2 * FrameWidth - 1, MaxRow);
    platform::SetBiosVideoModeByte(0x13);
    return buttons;
}

void DrawPointer(bool show) {
    if (!show) {
        WaitRetrace(1);
        // Only what a show saved goes back; a hide on its own leaves the picture alone.
        if (Pointer.shown) RestorePointerBackground();
        return;
    }
    if (Pointer.shown) RestorePointerBackground();
    Pointer.left = std::max<int>(PointerX, 0);
    Pointer.top = std::max<int>(PointerY, 0);
    Pointer.right = std::min<int>(PointerX + PointerWidth - 1, MaxColumn);
    Pointer.bottom = std::min<int>(PointerY + PointerHeight - 1, MaxRow);
    // A pointer wholly off the screen saves nothing (and so puts nothing back).
    if (Pointer.left > Pointer.right || Pointer.top > Pointer.bottom) Pointer.bottom = Pointer.top - 1;
    const uint8_t* frame = FrameBuffer();
    for (int y = Pointer.top; y <= Pointer.bottom; ++y) {
        const uint8_t* source = frame + y * FrameWidth + Pointer.left;
        std::copy(source, source + (Pointer.right - Pointer.left + 1),
                  Pointer.background.data() + (y - Pointer.top) * PointerWidth);
    }
    Pointer.shown = true;
    DrawSprite(PointerImage.data(), PointerX, PointerY, PointerWidth, PointerHeight);
}

void DrawSprite(const uint8_t* image, int16_t x, int16_t y, int16_t w, int16_t h) {
    uint8_t* frame = FrameBuffer();
    for (int row = 0; row < h; ++row) {
        const int py = y + row;
        for (int column = 0; column < w; ++column) {
            const uint8_t pixel = image[row * w + column];
            const int px = x + column;
            if (pixel != 0 && px >= 0 && px <= MaxColumn && py >= 0 && py <= MaxRow) {
                frame[py * FrameWidth + px] = pixel;
            }
        }
    }
}

int ResetMouseDriver() {
    const int buttons = platform::MouseReset();
    MousePresent = buttons != 0;
    return buttons;
}

uint8_t GetMouseButtons() {
    return platform::MouseButtons();
}
bool ButtonDown() {
    return (GetMouseButtons() & 3) != 0;
}
int GetMouseRawX() {
    return platform::MouseRawX();
}
int GetMouseRawY() {
    return platform::MouseRawY();
}
void SetMouseRawPos(int x, int y) {
    platform::MouseSetRawPos(x, y);
}

void SetMouseRange(int xMin, int yMin, int xMax, int yMax) {
    platform::MouseSetRangeX(xMin, xMax);
    platform::MouseSetRangeY(yMin, yMax);
}

void InstallKeyboard() {
    LastScanCode = NoScanCode;
    if (platform::GetRawKeyHandler() == KeyboardHandler) return;
    platform::AudioLock();
    SavedKeyboardHandler = platform::GetRawKeyHandler();
    KeyboardHandlerSaved = true;
    platform::SetRawKeyHandler(KeyboardHandler);
    platform::AudioUnlock();
}

void RemoveKeyboard() {
    if (!KeyboardHandlerSaved) return;
    platform::AudioLock();
    platform::SetRawKeyHandler(SavedKeyboardHandler);
    SavedKeyboardHandler = nullptr;
    KeyboardHandlerSaved = false;
    platform::AudioUnlock();
}

void InitInput() {
    SavedKeyboardHandler = nullptr;
    KeyboardHandlerSaved = false;
    // The start-up values, so a test can begin again from them.
    PointerX = 0;
    PointerY = 0;
    MousePresent = false;
    LastScanCode = NoScanCode;
}
