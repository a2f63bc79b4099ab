/*
 * Checks that PcKeyOfCode() turns the browser's KeyboardEvent.code strings, which name a key by
 * its place and not by its letter, into PC make codes and the E0 flag. One table is run through
 * it, with no state kept between cases.
 */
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

}  // namespace
