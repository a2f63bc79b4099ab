#include "platform/web/web_keys.h"

#include <gtest/gtest.h>

namespace {

struct CodeCase {
    const char* code;
    uint8_t make;
    bool extended;
};

// Enter and NumpadEnter both give 0x1C and differ just in extended, so make alone does not
// identify a key. The match is case-sensitive: KeyQ gives 0x10, keyq gives 0x00. A code without a
// PC key is answered with make 0 and no prefix, so a caller can test make for zero.
TEST(WebKeys, PageKeysAreThePcKeysAtTheSamePlace) {
    // clang-format off
    const CodeCase cases[] = {
        {"Escape",      0x01, false}, {"Digit1",       0x02, false}, {"Digit0",      0x0B, false},
        {"Backspace",   0x0E, false}, {"Tab",          0x0F, false}, {"KeyQ",        0x10, false},
        {"KeyP",        0x19, false}, {"Enter",        0x1C, false}, {"KeyA",        0x1E, false},
        {"Quote",       0x28, false}, {"Backquote",    0x29, false}, {"ShiftLeft",   0x2A, false},
        {"KeyZ",        0x2C, false}, {"KeyM",         0x32, false}, {"Slash",       0x35, false},
        {"ShiftRight",  0x36, false}, {"AltLeft",      0x38, false}, {"Space",       0x39, false},
        {"F1",          0x3B, false}, {"F10",          0x44, false}, {"Numpad7",     0x47, false},
        {"NumpadDecimal", 0x53, false}, {"IntlBackslash", 0x56, false}, {"F11",      0x57, false},
        {"F12",         0x58, false},
        // The grey keys come behind E0, at the make code of their keypad twin.
        {"NumpadEnter", 0x1C, true},  {"ControlRight", 0x1D, true},  {"AltRight",    0x38, true},
        {"Home",        0x47, true},  {"ArrowUp",      0x48, true},  {"ArrowLeft",   0x4B, true},
        {"Delete",      0x53, true},
        // Keys the PC keyboard does not have, and nothing at all.
        {"MetaLeft",    0x00, false}, {"ContextMenu",  0x00, false}, {"",            0x00, false},
        {"keyq",        0x00, false},
    };
    // clang-format on
    for (const CodeCase& c : cases) {
        const platform::detail::PcKey key = platform::web::PcKeyOfCode(c.code);
        EXPECT_EQ(key.make, c.make) << c.code;
        EXPECT_EQ(key.extended, c.extended) << c.code;
    }
}

// Ctrl-Shift with F1..F10 stands for Alt with it; everything else stays as pressed.
TEST(WebKeys, CtrlShiftFunctionKeysStandForTheAltFunctionKeysTheDesktopTakes) {
    struct Case {
        uint8_t make;
        bool extended, ctrl, shift, alt;
        bool wantCtrl, wantShift, wantAlt;
    };
    // clang-format off
    const Case cases[] = {
        {0x3E, false, true,  true,  false,  false, false, true},   // Ctrl-Shift-F4: Alt-F4
        {0x3B, false, true,  true,  false,  false, false, true},   // F1
        {0x44, false, true,  true,  false,  false, false, true},   // F10
        {0x57, false, true,  true,  false,  true,  true,  false},  // F11 is no Alt key
        {0x3E, false, true,  false, false,  true,  false, false},  // Ctrl-F4 stays
        {0x3E, false, false, true,  false,  false, true,  false},  // Shift-F4 stays
        {0x3E, false, true,  true,  true,   true,  true,  true},   // with Alt too: as pressed
        {0x10, false, true,  true,  false,  true,  true,  false},  // Ctrl-Shift-Q stays
        {0x3B, true,  true,  true,  false,  true,  true,  false},  // behind E0: not F1
    };
    // clang-format on
    for (const Case& c : cases) {
        platform::detail::KeyModifiers mods;
        mods.ctrl = c.ctrl;
        mods.shift = c.shift;
        mods.alt = c.alt;
        const auto got = platform::web::WithSecondKeys({c.make, c.extended}, mods);
        EXPECT_EQ(got.ctrl, c.wantCtrl) << int{c.make};
        EXPECT_EQ(got.shift, c.wantShift) << int{c.make};
        EXPECT_EQ(got.alt, c.wantAlt) << int{c.make};
    }
}

}  // namespace
