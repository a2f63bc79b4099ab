// A freshly started toolkit in the picture mode, and helpers to look at the frame buffer.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "gui/font.h"
#include "gui/framebuffer.h"
#include "gui/input_events.h"
#include "gui/widgets.h"
#include "platform/screenshot.h"
#include "support/headless_test.h"

struct Point {
    int x;
    int y;
    bool operator==(const Point&) const = default;
};

inline uint8_t Pixel(int x, int y) {
    return FrameBuffer()[y * FrameWidth + x];
}

// A pixel of a 320x200 picture.
inline uint8_t At(const std::vector<uint8_t>& picture, int x, int y) {
    return picture[static_cast<size_t>(y * FrameWidth + x)];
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
    // The picture shown while a modal screen waits for input: open() runs it on script, which
    // ends with a shot; the end of the script then unwinds it.
    template <class Open>
    std::vector<uint8_t> PictureWhileWaiting(Open open, const std::string& script = "") {
        const std::string path =
            (std::filesystem::temp_directory_path() / ("orvane-gui-" + std::to_string(::getpid()) + ".png"))
                .string();
        Script(script + "\nshot " + path + "\n");
        EXPECT_THROW(open(), headless::ScriptEnded);
        std::vector<uint8_t> picture(static_cast<size_t>(FrameWidth) * FrameHeight);
        EXPECT_TRUE(platform::ReadIndexedPng(path, picture.data(), nullptr));
        std::filesystem::remove(path);
        return picture;
    }
    // picture holds text at (x, y) as DrawText draws it in fore on back.
    static bool ShowsText(const std::vector<uint8_t>& picture, int x, int y, std::string_view text,
                          uint8_t fore, uint8_t back) {
        constexpr int ScratchY = FrameRowsAddressable - 6;  // stored rows that are never shown
        const uint8_t savedFore = TextFore;
        const uint8_t savedBack = TextBack;
        TextFore = fore;
        TextBack = back;
        DrawText(0, ScratchY, text);
        TextFore = savedFore;
        TextBack = savedBack;
        for (int row = 0; row < 6; ++row)
            for (int col = 0; col < 4 * static_cast<int>(text.size()); ++col)
                if (At(picture, x + col, y + row) != Pixel(col, ScratchY + row)) return false;
        return true;
    }
    // The pixels that differ from a snapshot, in buffer order.
    static std::vector<Point> ChangedSince(const std::vector<uint8_t>& before) {
        std::vector<Point> changed;
        for (int i = 0; i < FrameWidth * FrameRowsAddressable; ++i)
            if (FrameBuffer()[i] != before[i]) changed.push_back({i % FrameWidth, i / FrameWidth});
        return changed;
    }
};
