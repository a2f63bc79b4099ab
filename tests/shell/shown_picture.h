// The picture the editor shows while a window of it waits for input, and the text in it.
#pragma once
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/screenshot.h"
#include "shell/editor_harness.h"
#include "support/headless_test.h"

// Runs the editor on from the main loop with script, which ends with a shot: the picture at
// the last wait for input, before the end of the script unwinds every open window.
inline std::vector<uint8_t> PictureAfter(const std::string& script, RunEnd* end = nullptr) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("orvane-shown-" + std::to_string(::getpid()) + ".png"))
            .string();
    headless::ScriptError error;
    EXPECT_TRUE(headless::LoadScript(script + "\nshot " + path + "\n", error)) << error.message;
    const RunEnd result = ContinueEditor();
    if (end) *end = result;
    std::vector<uint8_t> picture(static_cast<size_t>(FrameWidth) * FrameHeight);
    EXPECT_TRUE(platform::ReadIndexedPng(path, picture.data(), nullptr));
    std::filesystem::remove(path);
    return picture;
}

inline uint8_t At(const std::vector<uint8_t>& picture, int x, int y) {
    return picture[static_cast<size_t>(y * FrameWidth + x)];
}

// The text of length characters at (x, y) of picture, read as ScreenText reads the screen.
inline std::string TextIn(const std::vector<uint8_t>& picture, int x, int y, int length) {
    std::vector<uint8_t> screen(FrameBuffer(), FrameBuffer() + picture.size());
    std::memcpy(FrameBuffer(), picture.data(), picture.size());
    const std::string text = ScreenText(x, y, length);
    std::memcpy(FrameBuffer(), screen.data(), screen.size());
    return text;
}

// Every pixel of the rectangle is colour.
inline bool Plain(const std::vector<uint8_t>& picture, int x1, int y1, int x2, int y2, uint8_t colour) {
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (At(picture, x, y) != colour) return false;
    return true;
}
