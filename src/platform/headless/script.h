// The input script of the headless backend: one command a line, "#" comments.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace headless::detail {

enum class Op {
    Key,
    KeyDown,
    KeyUp,
    Move,
    Press,
    Release,
    PressHeld,
    Shift,
    Wait,
    Shot,
    Drop,
    Midi,
    MidiWait
};

// A key as both keyboards give it.
struct KeyStroke {
    uint8_t character = 0;     // BIOS character, 0 for an extended key
    uint8_t scanCode = 0;      // BIOS scan code
    uint8_t make = 0;          // keyboard-port make code
    bool extended = false;     // the port sends E0 before make and break
    uint8_t modifierMake = 0;  // Ctrl (1Dh) or Alt (38h) held around the key, 0 for none
    bool shift = false;        // Shift held for this key
};

struct Command {
    Op op = Op::Wait;
    int line = 0;
    KeyStroke key;
    int x = 0;
    int y = 0;
    int count = 0;               // pictures for Wait
    uint8_t button = 1;          // Press, Release, PressHeld
    bool down = false;           // Shift
    std::string path;            // Shot and Drop, made absolute when parsed
    std::vector<uint8_t> bytes;  // Midi: the message
};

// Parses the whole text; on a bad line gives its number and what is wrong.
bool ParseScript(const std::string& text, std::vector<Command>& commands, int& errorLine,
                 std::string& errorMessage);

// A key name of the script ("a", "A", "#", "space", "enter", "f1", "alt-x", "ctrl-k",
// "shift+down" ...); false when the name is unknown.
bool ParseKeyName(const std::string& name, KeyStroke& key);

}  // namespace headless::detail
