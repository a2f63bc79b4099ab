// A freshly started toolkit in the picture mode, and helpers to look at the frame buffer.
#pragma once
#include <cstdint>
#include <vector>

#include "gui/font.h"
#include "gui/framebuffer.h"
#include "gui/input_events.h"
#include "gui/widgets.h"
#include "support/headless_test.h"

struct Point {
    int x;
    int y;
    bool operator==(const Point&) const = default;
};

inline uint8_t Pixel(int x, int y) {
    return FrameBuffer()[y * FrameWidth + x];
}

class GuiTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        InitInput();
        InitToolkit();
        InitGraphics();
    }
    void TearDown() override {
        RemoveKeyboard();
        InitToolkit();
        HeadlessTest::TearDown();
    }

    static std::vector<uint8_t> Snapshot() {
        return std::vector<uint8_t>(FrameBuffer(), FrameBuffer() + FrameWidth * FrameRowsAddressable);
    }
    // A background where every stored pixel differs from its neighbours.
    static void FillPattern() {
        for (int y = 0; y < FrameRowsAddressable; ++y)
            for (int x = 0; x < FrameWidth; ++x)
                FrameBuffer()[y * FrameWidth + x] = static_cast<uint8_t>(16 + (x * 7 + y * 13) % 200);
    }
    // The pixels that differ from a snapshot, in buffer order.
    static std::vector<Point> ChangedSince(const std::vector<uint8_t>& before) {
        std::vector<Point> changed;
        for (int i = 0; i < FrameWidth * FrameRowsAddressable; ++i)
            if (FrameBuffer()[i] != before[i]) changed.push_back({i % FrameWidth, i / FrameWidth});
        return changed;
    }
};
