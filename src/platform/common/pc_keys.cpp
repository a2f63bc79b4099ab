/*
 * Turns a physical key press and its held modifiers into the character and scan code a PC BIOS
 * would buffer. The range helpers class the make code, then BiosKeyOfPc tries Alt, Ctrl and plain
 * keys in that order, and the first match decides. What is left over goes back as FromText, its
 * character still to come from the host's text. No state is kept between calls.
 */
#include "platform/common/pc_keys.h"

namespace platform::detail {
namespace {

// The three letter rows: ten, nine and seven keys. UsLetterOfMake indexes its strings by the same
// ranges, so both must change together.
bool IsLetterMake(uint8_t make) {
    return (make >= 0x10 && make <= 0x19) || (make >= 0x1E && make <= 0x26) || (make >= 0x2C && make <= 0x32);
}
bool IsFunctionMake(uint8_t make) {
    return make >= 0x3B && make <= 0x44;
}
bool IsDigitRowMake(uint8_t make) {
    return make >= 0x02 && make <= 0x0B;
}
bool IsNavigationMake(uint8_t make) {
    return make == 0x47 || make == 0x48 || make == 0x49 || make == 0x4B || make == 0x4D || make == 0x4F ||
           make == 0x50 || make == 0x51 || make == 0x52 || make == 0x53;
}

// The US-layout letter at a letter key's position, for Ctrl-letters of layouts without one.
char UsLetterOfMake(uint8_t make) {
    static constexpr char Row1[] = "qwertyuiop";
    static constexpr char Row2[] = "asdfghjkl";
    static constexpr char Row3[] = "zxcvbnm";
    if (make >= 0x10 && make <= 0x19) return Row1[make - 0x10];
    if (make >= 0x1E && make <= 0x26) return Row2[make - 0x1E];
    if (make >= 0x2C && make <= 0x32) return Row3[make - 0x2C];
    return 0;
}

BiosKey Code(uint8_t character, uint8_t scan) {
    BiosKey key;
    key.kind = BiosKey::Code;
    key.character = character;
    key.scanCode = scan;
    return key;
}

}  // namespace

BiosKey BiosKeyOfPc(PcKey pc, char layoutLetter, KeyModifiers mods) {
    if (pc.make == 0) return {};
    const bool alt = mods.alt;
    // Alt wins: with both held, the key takes the Alt branch.
    const bool ctrl = mods.ctrl && !alt;
    const bool shift = mods.shift;
    // Keypad minus (0x4A) and plus (0x4E) lie inside the range but print whatever NumLock says, so
    // they are left to FromText.
    const bool keypad =
        !pc.extended && pc.make >= 0x47 && pc.make <= 0x53 && pc.make != 0x4A && pc.make != 0x4E;
    const uint8_t make = pc.make;

    // Modifier keys alone give nothing.
    if (make == 0x1D || make == 0x2A || make == 0x36 || make == 0x38 || make == 0x3A || make == 0x45 ||
        make == 0x46)
        return {};

    if (alt) {
        if (IsLetterMake(make)) return Code(0, make);
        // F1..F10 become 104..113: make 0x3D is 2 past 0x3B and gives 106.
        if (IsFunctionMake(make)) return Code(0, static_cast<uint8_t>(make - 0x3B + 104));
        if (IsDigitRowMake(make)) return Code(0, static_cast<uint8_t>(make - 0x02 + 120));
        if (make == 0x0C) return Code(0, 130);
        if (make == 0x0D) return Code(0, 131);
        return {};  // Alt-Enter belongs to the window
    }
    if (ctrl) {
        if (IsLetterMake(make)) {
            // With layoutLetter 0, make 0x2E falls back to Row3[2], 'c', and the character is 3.
            const char letter =
                (layoutLetter >= 'a' && layoutLetter <= 'z') ? layoutLetter : UsLetterOfMake(make);
            return Code(static_cast<uint8_t>(letter - 'a' + 1), make);
        }
        if (IsFunctionMake(make)) return Code(0, static_cast<uint8_t>(make - 0x3B + 94));
        if (make == 0x1C) return Code(10, make);
        if (make == 0x0E) return Code(127, make);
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
    // Shifted, F1..F10 give 84..93; plain, the make code itself, 59..68.
    if (IsFunctionMake(make)) return Code(0, static_cast<uint8_t>(shift ? make - 0x3B + 84 : make));
    if (make == 0x57 || make == 0x58) return Code(0, static_cast<uint8_t>(make == 0x57 ? 133 : 134));
    switch (make) {
        case 0x01:
            return Code(27, make);
        case 0x0E:
            return Code(8, make);
        case 0x0F:
            return shift ? Code(0, 15) : Code(9, make);
        case 0x1C:
            return Code(13, make);
        default:
            break;
    }
    if (pc.extended && IsNavigationMake(make)) return Code(0, make);
    // The keypad types digits only with NumLock on and Shift up; otherwise its keys navigate, and
    // the centre key 0x4C gives nothing.
    if (keypad && !(mods.numLock && !shift)) return make == 0x4C ? BiosKey{} : Code(0, make);
    BiosKey text;
    text.kind = BiosKey::FromText;
    text.scanCode = make;
    return text;
}

}  // namespace platform::detail
