/*
 * Translates an SDL key into two forms: the make code a PC keyboard sends, and the character and
 * scan code pair its BIOS returns. The first comes from a table search, and the second starts from
 * that make code and tests the modifiers in a fixed order, the first match deciding. Keys whose
 * character depends on the layout are left to the later text event, with only the scan code filled
 * in. No state is kept between calls.
 */
#include "platform/sdl/sdl_keys.h"

namespace platform::sdl {
namespace {

// The makes in the table stay below 0x80, because the backend sets that bit to send a release. The
// extended flag separates keys that share a make: 0x1C is Return without it and keypad Enter with
// it.
struct ScanEntry {
    SDL_Scancode scancode;
    uint8_t make;
    bool extended;
};

// clang-format off
constexpr ScanEntry ScanTable[] = {
    {SDL_SCANCODE_ESCAPE, 0x01, false},
    {SDL_SCANCODE_1, 0x02, false}, {SDL_SCANCODE_2, 0x03, false}, {SDL_SCANCODE_3, 0x04, false},
    {SDL_SCANCODE_4, 0x05, false}, {SDL_SCANCODE_5, 0x06, false}, {SDL_SCANCODE_6, 0x07, false},
    {SDL_SCANCODE_7, 0x08, false}, {SDL_SCANCODE_8, 0x09, false}, {SDL_SCANCODE_9, 0x0A, false},
    {SDL_SCANCODE_0, 0x0B, false}, {SDL_SCANCODE_MINUS, 0x0C, false}, {SDL_SCANCODE_EQUALS, 0x0D, false},
    {SDL_SCANCODE_BACKSPACE, 0x0E, false}, {SDL_SCANCODE_TAB, 0x0F, false},
    {SDL_SCANCODE_Q, 0x10, false}, {SDL_SCANCODE_W, 0x11, false}, {SDL_SCANCODE_E, 0x12, false},
    {SDL_SCANCODE_R, 0x13, false}, {SDL_SCANCODE_T, 0x14, false}, {SDL_SCANCODE_Y, 0x15, false},
    {SDL_SCANCODE_U, 0x16, false}, {SDL_SCANCODE_I, 0x17, false}, {SDL_SCANCODE_O, 0x18, false},
    {SDL_SCANCODE_P, 0x19, false}, {SDL_SCANCODE_LEFTBRACKET, 0x1A, false},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B, false}, {SDL_SCANCODE_RETURN, 0x1C, false},
    {SDL_SCANCODE_LCTRL, 0x1D, false},
    {SDL_SCANCODE_A, 0x1E, false}, {SDL_SCANCODE_S, 0x1F, false}, {SDL_SCANCODE_D, 0x20, false},
    {SDL_SCANCODE_F, 0x21, false}, {SDL_SCANCODE_G, 0x22, false}, {SDL_SCANCODE_H, 0x23, false},
    {SDL_SCANCODE_J, 0x24, false}, {SDL_SCANCODE_K, 0x25, false}, {SDL_SCANCODE_L, 0x26, false},
    {SDL_SCANCODE_SEMICOLON, 0x27, false}, {SDL_SCANCODE_APOSTROPHE, 0x28, false},
    {SDL_SCANCODE_GRAVE, 0x29, false}, {SDL_SCANCODE_LSHIFT, 0x2A, false},
    {SDL_SCANCODE_BACKSLASH, 0x2B, false}, {SDL_SCANCODE_NONUSBACKSLASH, 0x56, false},
    {SDL_SCANCODE_Z, 0x2C, false}, {SDL_SCANCODE_X, 0x2D, false}, {SDL_SCANCODE_C, 0x2E, false},
    {SDL_SCANCODE_V, 0x2F, false}, {SDL_SCANCODE_B, 0x30, false}, {SDL_SCANCODE_N, 0x31, false},
    {SDL_SCANCODE_M, 0x32, false}, {SDL_SCANCODE_COMMA, 0x33, false}, {SDL_SCANCODE_PERIOD, 0x34, false},
    {SDL_SCANCODE_SLASH, 0x35, false}, {SDL_SCANCODE_RSHIFT, 0x36, false},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37, false}, {SDL_SCANCODE_LALT, 0x38, false},
    {SDL_SCANCODE_SPACE, 0x39, false}, {SDL_SCANCODE_CAPSLOCK, 0x3A, false},
    {SDL_SCANCODE_F1, 0x3B, false}, {SDL_SCANCODE_F2, 0x3C, false}, {SDL_SCANCODE_F3, 0x3D, false},
    {SDL_SCANCODE_F4, 0x3E, false}, {SDL_SCANCODE_F5, 0x3F, false}, {SDL_SCANCODE_F6, 0x40, false},
    {SDL_SCANCODE_F7, 0x41, false}, {SDL_SCANCODE_F8, 0x42, false}, {SDL_SCANCODE_F9, 0x43, false},
    {SDL_SCANCODE_F10, 0x44, false}, {SDL_SCANCODE_NUMLOCKCLEAR, 0x45, false},
    {SDL_SCANCODE_SCROLLLOCK, 0x46, false},
    {SDL_SCANCODE_KP_7, 0x47, false}, {SDL_SCANCODE_KP_8, 0x48, false}, {SDL_SCANCODE_KP_9, 0x49, false},
    {SDL_SCANCODE_KP_MINUS, 0x4A, false}, {SDL_SCANCODE_KP_4, 0x4B, false}, {SDL_SCANCODE_KP_5, 0x4C, false},
    {SDL_SCANCODE_KP_6, 0x4D, false}, {SDL_SCANCODE_KP_PLUS, 0x4E, false}, {SDL_SCANCODE_KP_1, 0x4F, false},
    {SDL_SCANCODE_KP_2, 0x50, false}, {SDL_SCANCODE_KP_3, 0x51, false}, {SDL_SCANCODE_KP_0, 0x52, false},
    {SDL_SCANCODE_KP_PERIOD, 0x53, false}, {SDL_SCANCODE_F11, 0x57, false}, {SDL_SCANCODE_F12, 0x58, false},
    // The grey keys of the enhanced keyboard come behind an E0 prefix.
    {SDL_SCANCODE_KP_ENTER, 0x1C, true}, {SDL_SCANCODE_RCTRL, 0x1D, true},
    {SDL_SCANCODE_KP_DIVIDE, 0x35, true}, {SDL_SCANCODE_RALT, 0x38, true},
    {SDL_SCANCODE_HOME, 0x47, true}, {SDL_SCANCODE_UP, 0x48, true}, {SDL_SCANCODE_PAGEUP, 0x49, true},
    {SDL_SCANCODE_LEFT, 0x4B, true}, {SDL_SCANCODE_RIGHT, 0x4D, true}, {SDL_SCANCODE_END, 0x4F, true},
    {SDL_SCANCODE_DOWN, 0x50, true}, {SDL_SCANCODE_PAGEDOWN, 0x51, true}, {SDL_SCANCODE_INSERT, 0x52, true},
    {SDL_SCANCODE_DELETE, 0x53, true},
};
// clang-format on

bool IsLetterMake(uint8_t make) {
    // The three letter rows by position, whatever the layout prints there; 0x27, just after L, is
    // already the semicolon key.
    return (make >= 0x10 && make <= 0x19) || (make >= 0x1E && make <= 0x26) || (make >= 0x2C && make <= 0x32);
}
// F1 to F10 only: F11 and F12 lie apart at 0x57 and 0x58 and need their own test.
bool IsFunctionMake(uint8_t make) {
    return make >= 0x3B && make <= 0x44;
}
// The row runs 1 to 9 and then 0, so 0 has the highest make, 0x0B.
bool IsDigitRowMake(uint8_t make) {
    return make >= 0x02 && make <= 0x0B;
}
// Keypad keys share these makes, so the caller must also look at the extended flag to know a grey
// key.
bool IsNavigationMake(uint8_t make) {
    return make == 0x47 || make == 0x48 || make == 0x49 || make == 0x4B || make == 0x4D || make == 0x4F ||
           make == 0x50 || make == 0x51 || make == 0x52 || make == 0x53;
}

// The US-layout letter at a letter key's position, for Ctrl-letters of layouts without one.
char UsLetterOfMake(uint8_t make) {
    // Each string is as long as its make range, so the index stays inside: 0x20 gives Row2[2], the
    // letter d.
    static constexpr char Row1[] = "qwertyuiop";
    static constexpr char Row2[] = "asdfghjkl";
    static constexpr char Row3[] = "zxcvbnm";
    if (make >= 0x10 && make <= 0x19) return Row1[make - 0x10];
    if (make >= 0x1E && make <= 0x26) return Row2[make - 0x1E];
    if (make >= 0x2C && make <= 0x32) return Row3[make - 0x2C];
    return 0;
}

// Character 0 means the key has no character and is known by its scan code alone.
BiosKey Code(uint8_t character, uint8_t scan) {
    BiosKey key;
    key.kind = BiosKey::Code;
    key.character = character;
    key.scanCode = scan;
    return key;
}

}  // namespace

PcKey PcKeyOf(SDL_Scancode scancode) {
    // An unlisted key gives the empty PcKey, which callers recognise by make 0.
    for (const ScanEntry& entry : ScanTable)
        if (entry.scancode == scancode) return {entry.make, entry.extended};
    return {};
}

BiosKey BiosKeyOf(SDL_Scancode scancode, SDL_Keycode keycode, uint16_t mods) {
    const PcKey pc = PcKeyOf(scancode);
    if (pc.make == 0) return {};
    // Left Alt wins over Ctrl, but right Alt held with Ctrl does not count as Alt, so that pair
    // takes the Ctrl branch.
    const bool alt = (mods & KMOD_LALT) != 0 || ((mods & KMOD_RALT) != 0 && (mods & KMOD_CTRL) == 0);
    const bool ctrl = (mods & KMOD_CTRL) != 0 && !alt;
    const bool shift = (mods & KMOD_SHIFT) != 0;
    // The unprefixed block 0x47 to 0x53 without minus and plus, which have no navigation meaning
    // and go on to the text case whatever Num Lock says.
    const bool keypad =
        !pc.extended && pc.make >= 0x47 && pc.make <= 0x53 && pc.make != 0x4A && pc.make != 0x4E;
    const bool numLock = (mods & KMOD_NUM) != 0;
    const uint8_t make = pc.make;

    // Modifier keys alone give nothing.
    if (make == 0x1D || make == 0x2A || make == 0x36 || make == 0x38 || make == 0x3A || make == 0x45 ||
        make == 0x46)
        return {};

    // Alt combinations carry character 0, and anything unlisted gives nothing instead of falling
    // through to the plain key.
    if (alt) {
        if (IsLetterMake(make)) return Code(0, make);
        // Alt-F1 is 104 and Alt-F10 is 113.
        if (IsFunctionMake(make)) return Code(0, static_cast<uint8_t>(make - 0x3B + 104));
        // Alt-1 is 120 and Alt-0 is 129; minus and equals follow on with 130 and 131.
        if (IsDigitRowMake(make)) return Code(0, static_cast<uint8_t>(make - 0x02 + 120));
        if (make == 0x0C) return Code(0, 130);
        if (make == 0x0D) return Code(0, 131);
        if (make == 0x1C && !pc.extended) return {};  // Alt-Enter belongs to the window
        return {};
    }
    if (ctrl) {
        if (IsLetterMake(make)) {
            // The layout's letter is preferred; a keycode outside a to z, as on a Cyrillic layout,
            // falls back to the key's position. Ctrl-C becomes 'c' - 'a' + 1 = 3, while the scan
            // code still names the physical key.
            char letter =
                (keycode >= 'a' && keycode <= 'z') ? static_cast<char>(keycode) : UsLetterOfMake(make);
            return Code(static_cast<uint8_t>(letter - 'a' + 1), make);
        }
        // Ctrl-F1 is 94 and Ctrl-F10 is 103.
        if (IsFunctionMake(make)) return Code(0, static_cast<uint8_t>(make - 0x3B + 94));
        if (make == 0x1C) return Code(10, make);
        if (make == 0x0E) return Code(127, make);
        // The extended flag is not tested here, so Ctrl with keypad 7 gives 119 just as Ctrl-Home
        // does, whatever Num Lock says.
        switch (make) {
            case 0x4B:
                return Code(0, 115);
            case 0x4D:
                return Code(0, 116);
            case 0x4F:
                return Code(0, 117);
            case 0x51:
                return Code(0, 118);
            case 0x47:
                return Code(0, 119);
            case 0x49:
                return Code(0, 132);
            default:
                return {};
        }
    }
    // Unshifted F1 to F10 return their own make, 59 to 68; with Shift they become 84 to 93.
    if (IsFunctionMake(make)) return Code(0, static_cast<uint8_t>(shift ? make - 0x3B + 84 : make));
    if (make == 0x57 || make == 0x58) return Code(0, static_cast<uint8_t>(make == 0x57 ? 133 : 134));
    // These keys have a fixed character in every layout, so they are answered now and do not wait
    // for a text event.
    switch (make) {
        case 0x01:
            return Code(27, make);
        case 0x0E:
            return Code(8, make);
        case 0x0F:
            // Shift-Tab has no character: scan code 15 with character 0 tells it from Tab.
            return shift ? Code(0, 15) : Code(9, make);
        case 0x1C:
            return Code(13, make);
        default:
            break;
    }
    // Num Lock and Shift do not matter for the grey keys. Keypad divide is extended too, but its
    // make is not a navigation one, so it goes on to the text case.
    if (pc.extended && IsNavigationMake(make)) return Code(0, make);
    // Keypad 7 is a digit only with Num Lock on and Shift up; otherwise it acts as Home. Keypad 5
    // has no navigation meaning and then gives nothing.
    if (keypad && !(numLock && !shift)) return make == 0x4C ? BiosKey{} : Code(0, make);
    // The backend keeps this scan code and pairs it with the first character of the text event
    // that follows.
    BiosKey text;
    text.kind = BiosKey::FromText;
    text.scanCode = make;
    return text;
}

}  // namespace platform::sdl
