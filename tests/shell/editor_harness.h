// Runs the editor on the headless backend and reads back what it shows.
#pragma once
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "gui/font.h"
#include "gui/framebuffer.h"
#include "module/editor_state.h"
#include "platform/headless/headless.h"
#include "shell/main_loop.h"
#include "shell/startup.h"
#include "support/font_glyphs.h"

// How a run ended: the script ran out (exited false) or the program ended with code.
struct RunEnd {
    bool exited = false;
    int code = 0;
};

// The whole program with args as its command line, until the script runs out or it ends.
inline RunEnd RunEditor(const std::vector<std::string>& args) {
    try {
        RunOrvane(args);
    } catch (const headless::ScriptEnded&) {
        return {false, 0};
    } catch (const headless::ProgramExited& e) {
        return {true, e.code};
    }
    return {false, -1};
}

// The main loop again, on a newly loaded script, after a run that ended with its script.
inline RunEnd ContinueEditor() {
    try {
        MainLoop();
    } catch (const headless::ScriptEnded&) {
        return {false, 0};
    } catch (const headless::ProgramExited& e) {
        return {true, e.code};
    }
}

// A name for a module file that is not there.
inline std::string MissingModuleName() {
    return "/nonexistent-orvane-dir/MISSING.MOD";
}

inline uint8_t Pixel(int x, int y) {
    return FrameBuffer()[y * FrameWidth + x];
}

// The character whose glyph a 4x6 cell at (x, y) shows, by the font's table; '\x01' when no
// glyph matches. Ink is the colour fore, or, when fore is -1, whatever differs from the cell's
// blank corner.
inline char CellCharacter(int x, int y, int fore = -1) {
    const uint8_t back = Pixel(x + 3, y + 5);
    for (int code = 32; code <= 95; ++code) {
        bool same = true;
        for (int row = 0; row < 6 && same; ++row)
            for (int col = 0; col < 4 && same; ++col) {
                const uint8_t p = Pixel(x + col, y + row);
                same = FontInk(code, col, row) == (fore < 0 ? p != back : p == fore);
            }
        if (same) return static_cast<char>(code);
    }
    return '\x01';
}

// The text of length characters drawn at (x, y).
inline std::string ScreenText(int x, int y, int length, int fore = -1) {
    std::string text;
    for (int i = 0; i < length; ++i) text += CellCharacter(x + 4 * i, y, fore);
    return text;
}

// text as ScreenText reads it back: capitals, and characters of identical glyphs (the font draws
// "O" as "0") as the first of them.
inline std::string AsShown(std::string_view text) {
    std::string shown;
    for (char ch : text) {
        int c = static_cast<unsigned char>(ch);
        if (c >= 'a' && c <= 'z') c -= 32;
        if (c < 32 || c > 95) c = 32;
        int first = c;
        for (int k = 32; k < c; ++k) {
            if (FontGlyphs[static_cast<size_t>(k - 32)] == FontGlyphs[static_cast<size_t>(c - 32)]) {
                first = k;
                break;
            }
        }
        shown += static_cast<char>(first);
    }
    return shown;
}

// A scratch directory of this test process, for module files made in code; it goes when the
// process ends.
inline std::filesystem::path ScratchDir() {
    struct Scratch {
        std::filesystem::path dir;
        ~Scratch() {
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
        }
    };
    static const Scratch scratch{std::filesystem::temp_directory_path() /
                                 ("orvane-editor-" + std::to_string(getpid()))};
    std::filesystem::create_directories(scratch.dir);
    return scratch.dir;
}
