/*
 * Parses script text into a flat list of Commands for the headless backend to run later. Each
 * line's first word selects a branch of ParseScript, which checks the arguments and appends
 * commands; "type" and "click" expand into several. Key names go through ParseKeyName, which
 * strips "shift+", lets ParseUnshiftedKeyName find the plain key and then adjusts the codes for
 * Shift. The first bad line ends the parse with its number and a message, and leaves no commands.
 */
#include "platform/headless/script.h"

#include <cctype>
#include <filesystem>
#include <sstream>
#include <string_view>

#include "platform/common/bios.h"
#include "platform/video.h"

namespace headless::detail {
namespace {

// The name must be lower case, since it is compared with a lowered word. The scan code serves as
// the make code too; character 0 marks a key known by its scan code alone, and extended puts 0xE0
// before its bytes at the keyboard port.
struct NamedKey {
    const char* name;
    uint8_t character;
    uint8_t scanCode;
    bool extended;
};

// clang-format off
constexpr NamedKey NamedKeys[] = {
    {"enter", 13, 28, false}, {"esc", 27, 1, false},    {"tab", 9, 15, false},
    {"backspace", 8, 14, false}, {"space", 32, 57, false},
    {"home", 0, 71, true},    {"up", 0, 72, true},      {"pgup", 0, 73, true},
    {"left", 0, 75, true},    {"right", 0, 77, true},   {"end", 0, 79, true},
    {"down", 0, 80, true},    {"pgdn", 0, 81, true},    {"ins", 0, 82, true},
    {"del", 0, 83, true},
};
// clang-format on

constexpr int MaxWaitPictures = platform::PicturesPerSecond * 86400;  // a day of pictures
// Sent at the keyboard port before the key's own make code, and after its release with 0x80 added:
// Ctrl goes down as 0x1D and up as 0x9D.
constexpr uint8_t CtrlMake = 0x1D;
constexpr uint8_t AltMake = 0x38;

// A word of the script as an error message shows it: a long one is cut.
std::string Shortened(const std::string& word) {
    constexpr size_t Shown = 40;
    return word.size() <= Shown ? word : word.substr(0, Shown) + "...";
}

std::string Lower(std::string s) {
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes above 127 can be in a plain char.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// "f1".."f10" gives 1..10, else 0: any other number, however many digits, names no key.
int FunctionKeyNumber(std::string_view name) {
    if (name.size() < 2 || name[0] != 'f') return 0;
    int n = 0;
    for (size_t i = 1; i < name.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return 0;
        n = n * 10 + (name[i] - '0');
        // Stopping here keeps n from overflowing on a long row of digits: "f999999" is refused at
        // its second digit.
        if (n > 10) return 0;
    }
    return n >= 1 ? n : 0;
}

uint8_t FunctionKeyScan(int n) {
    // F1 gives 59 and F10 gives 68.
    return static_cast<uint8_t>(n <= 10 ? 58 + n : 0);
}

bool ParseInt(const std::string& s, int& value) {
    if (s.empty()) return false;
    size_t used = 0;
    try {
        // stoi throws when there is no number or it does not fit an int, and stops quietly at the
        // first stray character. Comparing used with the length catches the latter, so "12x" is
        // refused.
        value = std::stoi(s, &used);
    } catch (...) {
        return false;
    }
    return used == s.size();
}

// A key name without "shift+" in front.
bool ParseUnshiftedKeyName(std::string_view name, KeyStroke& key) {
    // Single characters are looked up before any lowering, so a capital keeps its case and sets no
    // shift flag. A space is refused here, as its key is named "space".
    if (name.size() == 1) {
        const char c = name[0];
        const uint8_t scan = platform::detail::ScanCodeOfChar(c);
        if (scan == 0 || c == ' ') return false;
        key.character = static_cast<uint8_t>(c);
        key.scanCode = scan;
        key.make = scan;
        return true;
    }
    const std::string lower = Lower(std::string(name));
    for (const NamedKey& named : NamedKeys) {
        if (lower == named.name) {
            key.character = named.character;
            key.scanCode = named.scanCode;
            key.make = named.scanCode;
            key.extended = named.extended;
            return true;
        }
    }
    if (const int f = FunctionKeyNumber(lower)) {
        key.scanCode = FunctionKeyScan(f);
        key.make = key.scanCode;
        return true;
    }
    const bool alt = lower.starts_with("alt-");
    const bool ctrl = lower.starts_with("ctrl-");
    if (alt || ctrl) {
        // rest is a view into lower, which has to stay alive and unchanged while it is used.
        const std::string_view rest = std::string_view(lower).substr(alt ? 4 : 5);
        if (rest.size() == 1 && rest[0] >= 'a' && rest[0] <= 'z') {
            const uint8_t scan = platform::detail::ScanCodeOfChar(rest[0]);
            // Ctrl with a letter gives its control character, 1 for a up to 26 for z; Alt gives 0,
            // leaving the scan code to tell the key.
            key.character = alt ? 0 : static_cast<uint8_t>(rest[0] - 'a' + 1);
            key.scanCode = scan;
            key.make = scan;
            key.modifierMake = alt ? AltMake : CtrlMake;
            return true;
        }
        if (alt && rest.size() == 1 && rest[0] >= '0' && rest[0] <= '9') {
            // Alt-1..Alt-9 are 120..128 and Alt-0 129, after the top row's order.
            const int digit = rest[0] - '0';
            key.scanCode = static_cast<uint8_t>(digit == 0 ? 129 : 119 + digit);
            // From here on scanCode and make can differ: the keyboard buffer gets the combined
            // code, while the keyboard port sees the plain key with its modifier around it.
            key.make = platform::detail::ScanCodeOfChar(rest[0]);
            key.modifierMake = AltMake;
            return true;
        }
        if (ctrl && (rest == "left" || rest == "right")) {
            // Ctrl-Left and Ctrl-Right are 115 and 116, on the cursor keys' places.
            const bool left = rest == "left";
            key.scanCode = left ? 115 : 116;
            // 0x4B and 0x4D are 75 and 77, the codes of plain "left" and "right" in the table.
            key.make = left ? 0x4B : 0x4D;
            key.extended = true;
            key.modifierMake = CtrlMake;
            return true;
        }
        if (const int f = FunctionKeyNumber(rest)) {
            // Alt-F1..F10 are 104..113, Ctrl-F1..F10 94..103.
            key.scanCode = static_cast<uint8_t>((alt ? 103 : 93) + f);
            key.make = FunctionKeyScan(f);
            key.modifierMake = alt ? AltMake : CtrlMake;
            return true;
        }
    }
    return false;
}

}  // namespace

bool ParseKeyName(const std::string& name, KeyStroke& key) {
    // The reset matters because callers reuse one KeyStroke, as "type" does for each letter, and
    // the parser below sets only the fields its key needs.
    key = KeyStroke{};
    // One "shift+" at most: Shift held twice is no key.
    const bool shifted = name.size() > 6 && Lower(name.substr(0, 6)) == "shift+";
    if (!ParseUnshiftedKeyName(shifted ? std::string_view(name).substr(6) : std::string_view(name), key))
        return false;
    if (!shifted) return true;
    key.shift = true;
    // 'a' (97) becomes 'A' (65). Control characters from Ctrl lie below this range and are left as
    // they are.
    if (key.character >= 'a' && key.character <= 'z')
        key.character = static_cast<uint8_t>(key.character - 32);
    // The cursor keys also have character 0, but their scan codes start at 71, so they keep them.
    if (key.character == 0 && key.scanCode >= 59 && key.scanCode <= 68 && key.modifierMake == 0)
        key.scanCode = static_cast<uint8_t>(key.scanCode + 25);  // Shift-F1..F10: 84..93
    if (key.character == 9) key.character = 0;                   // Shift-Tab is an extended key
    return true;
}

bool ParseScript(const std::string& text, std::vector<Command>& commands, int& errorLine,
                 std::string& errorMessage) {
    commands.clear();
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    // Returns false so that a branch can report and leave in one statement. Clearing the list also
    // drops commands already appended for the failing line, such as the move of a "click" with a
    // bad button.
    auto fail = [&](const std::string& message) {
        errorLine = lineNumber;
        errorMessage = message;
        commands.clear();
        return false;
    };
    while (std::getline(in, line)) {
        // Blank and comment lines count too, so that errors carry the line's number in the text,
        // from 1.
        ++lineNumber;
        // getline leaves the carriage return of a CR LF ending in place, and "type" would take it
        // as a character.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t start = line.find_first_not_of(" \t");
        // A "#" starts a comment only as the first visible character; later in a line it is an
        // ordinary argument.
        if (start == std::string::npos || line[start] == '#') continue;
        std::istringstream words(line.substr(start));
        std::string verb;
        words >> verb;
        std::vector<std::string> args;
        for (std::string w; words >> w;) args.push_back(w);
        Command cmd;
        cmd.line = lineNumber;
        const std::string lverb = Lower(verb);
        if (lverb == "key" || lverb == "keydown" || lverb == "keyup") {
            if (args.size() != 1) return fail(lverb + " takes one key name");
            cmd.op = lverb == "key" ? Op::Key : lverb == "keydown" ? Op::KeyDown : Op::KeyUp;
            if (!ParseKeyName(args[0], cmd.key)) return fail("unknown key '" + Shortened(args[0]) + "'");
            commands.push_back(cmd);
        } else if (lverb == "type") {
            // Everything after "type " is typed as it stands, spaces included.
            const size_t textStart = start + verb.size() + 1;
            // substr throws when it starts past the end, as it would for a bare "type", where
            // textStart is 5 and the size 4.
            const std::string typed = textStart < line.size() ? line.substr(textStart) : std::string();
            if (typed.empty()) return fail("type needs text");
            for (char c : typed) {
                cmd.op = Op::Key;
                if (!ParseKeyName(c == ' ' ? std::string("space") : std::string(1, c), cmd.key))
                    return fail(std::string("cannot type '") + c + "'");
                commands.push_back(cmd);
            }
        } else if (lverb == "move" || lverb == "click") {
            if (args.size() != 2 && !(lverb == "click" && args.size() == 3))
                return fail(lverb + " takes X Y");
            if (!ParseInt(args[0], cmd.x) || !ParseInt(args[1], cmd.y)) return fail("bad coordinates");
            cmd.op = Op::Move;
            commands.push_back(cmd);
            if (lverb == "click") {
                // The press follows the move as its own command, and the backend lets go of the
                // button by itself after a few pictures. Button values are bits: 1 for left, 2 for
                // right.
                cmd.op = Op::PressHeld;
                cmd.button = 1;
                if (args.size() == 3) {
                    if (Lower(args[2]) == "right")
                        cmd.button = 2;
                    else if (Lower(args[2]) != "left")
                        return fail("button is left or right");
                }
                commands.push_back(cmd);
            }
        } else if (lverb == "press" || lverb == "release") {
            if (args.size() > 1) return fail(lverb + " takes at most a button");
            cmd.op = lverb == "press" ? Op::Press : Op::Release;
            cmd.button = 1;
            if (!args.empty()) {
                if (Lower(args[0]) == "right")
                    cmd.button = 2;
                else if (Lower(args[0]) != "left")
                    return fail("button is left or right");
            }
            commands.push_back(cmd);
        } else if (lverb == "shift") {
            if (args.size() != 1 || (Lower(args[0]) != "down" && Lower(args[0]) != "up"))
                return fail("shift takes down or up");
            cmd.op = Op::Shift;
            cmd.down = Lower(args[0]) == "down";
            commands.push_back(cmd);
        } else if (lverb == "wait") {
            // ParseInt comes first, so the range is checked only on a parsed count. 0 is allowed
            // and takes no time.
            if (args.size() != 1 || !ParseInt(args[0], cmd.count) || cmd.count < 0 ||
                cmd.count > MaxWaitPictures)
                return fail("wait takes a number of pictures from 0 to " + std::to_string(MaxWaitPictures) +
                            " (a day)");
            cmd.op = Op::Wait;
            commands.push_back(cmd);
        } else if (lverb == "midi") {
            int note = 0, velocity = 0;
            const std::string kind = args.empty() ? std::string() : Lower(args[0]);
            if (kind == "wait") {
                // The count is a running total of note-ons, not of new ones: after "midi wait 2",
                // "midi wait 5" waits for three more.
                if (args.size() != 2 || !ParseInt(args[1], cmd.count) || cmd.count < 1 || cmd.count > 100000)
                    return fail("midi wait takes a number of notes from 1 to 100000");
                cmd.op = Op::MidiWait;
            } else if (kind == "on") {
                if (args.size() != 3 || !ParseInt(args[1], note) || !ParseInt(args[2], velocity) ||
                    note < 0 || note > 127 || velocity < 0 || velocity > 127)
                    return fail("midi on takes a note and a velocity, each 0 to 127");
                cmd.op = Op::Midi;
                // 0x90 is note-on for the first channel: "midi on 60 100" becomes 90 3C 64 in hex.
                // The limit of 127 keeps the top bit of the data bytes clear, since MIDI reserves
                // it for status bytes.
                cmd.bytes = {0x90, static_cast<uint8_t>(note), static_cast<uint8_t>(velocity)};
            } else if (kind == "off") {
                if (args.size() != 2 || !ParseInt(args[1], note) || note < 0 || note > 127)
                    return fail("midi off takes a note from 0 to 127");
                cmd.op = Op::Midi;
                cmd.bytes = {0x80, static_cast<uint8_t>(note), 64};
            } else {
                return fail("midi takes on NOTE VELOCITY, off NOTE or wait COUNT");
            }
            commands.push_back(cmd);
        } else if (lverb == "shot" || lverb == "drop") {
            if (args.size() != 1) return fail(lverb + " takes a file name");
            cmd.op = lverb == "shot" ? Op::Shot : Op::Drop;
            std::error_code ec;
            // Resolving now fixes the place, so a directory change while the script runs does not
            // move the file. Arguments are split at white space, so a name with a space in it is
            // refused above.
            cmd.path = std::filesystem::absolute(args[0], ec).string();
            if (ec) return fail("bad file name");
            commands.push_back(cmd);
        } else {
            return fail("unknown command '" + Shortened(verb) + "'");
        }
    }
    // A text with no commands, even an empty one, is a valid script.
    return true;
}

}  // namespace headless::detail
