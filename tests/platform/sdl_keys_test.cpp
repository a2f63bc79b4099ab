/*
 * Checks the two translations from SDL keys to PC keys. BiosKeyOf takes the scancode, the keycode
 * and the modifiers and tells whether a press gives a finished character and scan code, leaves its
 * character to the text event, or gives nothing. PcKeyOf looks at the physical key alone and gives
 * its make code and whether it carries the extended prefix. Neither call here depends on an
 * earlier one, so the rows of both tables can stand in any order.
 */
#include "platform/sdl/sdl_keys.h"

#include <gtest/gtest.h>

namespace {

using platform::sdl::BiosKey;
using platform::sdl::BiosKeyOf;
using platform::sdl::PcKeyOf;

// One press and what it should give. The scancode says where the key is, the keycode what the
// layout puts there; the two differ in the German Ctrl-Z row.
struct KeyCase {
    SDL_Scancode scancode;
    SDL_Keycode keycode;
    uint16_t mods;
    // Code means character and scan code are final. FromText leaves the character at 0 for the
    // text event to fill in, but the scan code is set already. With None the last two fields are
    // not compared.
    BiosKey::Kind kind;
    uint8_t character;
    uint8_t scanCode;
};

// Ctrl with a letter gives the low five bits of the layout's letter: 'k' is 0x6B and gives 11,
// while 'z' on the US Y key gives 26 with scan code 21, that of the physical key. Function keys
// change scan code with the modifier: F1 is 59 alone and 84 with Shift, F2 is 105 with Alt. AltGr
// has to be told apart before Ctrl and Alt are looked at, or a German "@" would turn into a
// command.
TEST(SdlKeys, KeyPressesBecomeWhatTheBiosGives) {
    // clang-format off
    const KeyCase cases[] = {
        {SDL_SCANCODE_RETURN,    SDLK_RETURN,    0,          BiosKey::Code,     13, 28},
        {SDL_SCANCODE_KP_ENTER,  SDLK_KP_ENTER,  0,          BiosKey::Code,     13, 28},
        {SDL_SCANCODE_ESCAPE,    SDLK_ESCAPE,    0,          BiosKey::Code,     27, 1},
        {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0,          BiosKey::Code,      8, 14},
        {SDL_SCANCODE_TAB,       SDLK_TAB,       0,          BiosKey::Code,      9, 15},
        {SDL_SCANCODE_F1,        SDLK_F1,        0,          BiosKey::Code,      0, 59},
        {SDL_SCANCODE_F10,       SDLK_F10,       0,          BiosKey::Code,      0, 68},
        {SDL_SCANCODE_HOME,      SDLK_HOME,      0,          BiosKey::Code,      0, 71},
        {SDL_SCANCODE_UP,        SDLK_UP,        0,          BiosKey::Code,      0, 72},
        {SDL_SCANCODE_PAGEUP,    SDLK_PAGEUP,    0,          BiosKey::Code,      0, 73},
        {SDL_SCANCODE_LEFT,      SDLK_LEFT,      0,          BiosKey::Code,      0, 75},
        {SDL_SCANCODE_RIGHT,     SDLK_RIGHT,     0,          BiosKey::Code,      0, 77},
        {SDL_SCANCODE_END,       SDLK_END,       0,          BiosKey::Code,      0, 79},
        {SDL_SCANCODE_DOWN,      SDLK_DOWN,      0,          BiosKey::Code,      0, 80},
        {SDL_SCANCODE_PAGEDOWN,  SDLK_PAGEDOWN,  0,          BiosKey::Code,      0, 81},
        {SDL_SCANCODE_INSERT,    SDLK_INSERT,    0,          BiosKey::Code,      0, 82},
        {SDL_SCANCODE_DELETE,    SDLK_DELETE,    0,          BiosKey::Code,      0, 83},
        {SDL_SCANCODE_X,         SDLK_x,         KMOD_LALT,  BiosKey::Code,      0, 45},
        {SDL_SCANCODE_F2,        SDLK_F2,        KMOD_LALT,  BiosKey::Code,      0, 105},
        {SDL_SCANCODE_F5,        SDLK_F5,        KMOD_LALT,  BiosKey::Code,      0, 108},
        {SDL_SCANCODE_K,         SDLK_k,         KMOD_LCTRL, BiosKey::Code,     11, 37},
        {SDL_SCANCODE_Y,         SDLK_y,         KMOD_RCTRL, BiosKey::Code,     25, 21},
        // A German layout has Z where the US one has Y: Ctrl gives the layout's letter.
        {SDL_SCANCODE_Y,         SDLK_z,         KMOD_LCTRL, BiosKey::Code,     26, 21},
        {SDL_SCANCODE_F1,        SDLK_F1,        KMOD_SHIFT, BiosKey::Code,      0, 84},
        // Printable keys take their character from the text event (the user's layout).
        {SDL_SCANCODE_A,         SDLK_a,         0,          BiosKey::FromText,  0, 30},
        {SDL_SCANCODE_3,         SDLK_3,         KMOD_SHIFT, BiosKey::FromText,  0, 4},
        {SDL_SCANCODE_SPACE,     SDLK_SPACE,     0,          BiosKey::FromText,  0, 57},
        // Keypad arrows without Num Lock; digits with it.
        {SDL_SCANCODE_KP_8,      SDLK_KP_8,      0,          BiosKey::Code,      0, 72},
        {SDL_SCANCODE_KP_8,      SDLK_KP_8,      KMOD_NUM,   BiosKey::FromText,  0, 72},
        // AltGr, as X11 (the Mode key) and Windows (Ctrl with the right Alt) report it, gives
        // the layout's character ("@" on a German Q, "#" on a French 3), never Ctrl or Alt.
        {SDL_SCANCODE_Q,         SDLK_q,         KMOD_MODE,  BiosKey::FromText,  0, 16},
        {SDL_SCANCODE_Q,         SDLK_q,         KMOD_LCTRL | KMOD_RALT, BiosKey::FromText, 0, 16},
        {SDL_SCANCODE_3,         SDLK_3,         KMOD_LCTRL | KMOD_RALT, BiosKey::FromText, 0, 4},
        // The right Alt alone is Alt; both Ctrl and the left Alt are Alt.
        {SDL_SCANCODE_Q,         SDLK_q,         KMOD_RALT,  BiosKey::Code,      0, 16},
        {SDL_SCANCODE_Q,         SDLK_q,         KMOD_LCTRL | KMOD_LALT, BiosKey::Code, 0, 16},
        // Modifiers alone give nothing.
        {SDL_SCANCODE_LSHIFT,    SDLK_LSHIFT,    KMOD_LSHIFT, BiosKey::None,     0, 0},
        {SDL_SCANCODE_LALT,      SDLK_LALT,      KMOD_LALT,  BiosKey::None,      0, 0},
    };
    // clang-format on
    for (const KeyCase& c : cases) {
        const BiosKey key = BiosKeyOf(c.scancode, c.keycode, c.mods);
        // Adds the key's name to a failure message; without it the rows of the table could not be
        // told apart. Rows that differ only in modifiers share a name.
        SCOPED_TRACE(SDL_GetScancodeName(c.scancode));
        EXPECT_EQ(key.kind, c.kind);
        // Once the kind is known to be None there is no key to describe, so character and scan
        // code are left unchecked.
        if (c.kind == BiosKey::None) continue;
        EXPECT_EQ(key.character, c.character);
        EXPECT_EQ(key.scanCode, c.scanCode);
    }
}

// Several keys share a make code and differ only in the prefix: Enter and keypad Enter are both
// 0x1C, the up arrow and keypad 8 both 0x48, the left and right Ctrl both 0x1D. Both fields are
// therefore needed to name a key.
TEST(SdlKeys, PhysicalKeysGiveTheirMakeCodesAndPrefixes) {
    struct Case {
        SDL_Scancode scancode;
        // 0 stands for a key with no make code here, as the Application key shows, so a caller has
        // to test for it before passing the code on.
        uint8_t make;
        bool extended;
    };
    // clang-format off
    const Case cases[] = {
        {SDL_SCANCODE_ESCAPE, 0x01, false}, {SDL_SCANCODE_1, 0x02, false}, {SDL_SCANCODE_EQUALS, 0x0D, false},
        {SDL_SCANCODE_RETURN, 0x1C, false}, {SDL_SCANCODE_KP_ENTER, 0x1C, true},
        {SDL_SCANCODE_F4, 0x3E, false}, {SDL_SCANCODE_F5, 0x3F, false},
        {SDL_SCANCODE_UP, 0x48, true}, {SDL_SCANCODE_KP_8, 0x48, false},
        {SDL_SCANCODE_RCTRL, 0x1D, true}, {SDL_SCANCODE_LCTRL, 0x1D, false},
        {SDL_SCANCODE_APPLICATION, 0x00, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetScancodeName(c.scancode));
        // No modifiers and no keycode go in, so keypad 8 gives 0x48 whatever Num Lock says; that
        // choice belongs to BiosKeyOf.
        EXPECT_EQ(PcKeyOf(c.scancode).make, c.make);
        EXPECT_EQ(PcKeyOf(c.scancode).extended, c.extended);
    }
}

}  // namespace
