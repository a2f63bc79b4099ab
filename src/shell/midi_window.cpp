/*
 * Runs the MIDI window as a loop: look for ports, draw the state, wait for a choice, carry it out.
 * The choices change MidiChoice and VelocityAsVolume, which the settings code also reads and
 * writes. Each choice but leaving is applied to the platform and saved at once, so nothing is left
 * to do on the way out.
 */
#include "shell/midi_window.h"

#include <string_view>
#include <vector>

#include "gui/dialogs.h"
#include "gui/font.h"
#include "gui/framebuffer.h"
#include "gui/input_events.h"
#include "gui/modal.h"
#include "gui/widgets.h"
#include "module/editor_state.h"
#include "platform/midi.h"
#include "shell/settings.h"

MidiSetting MidiChoice;

namespace {

constexpr int16_t WindowX = 40, WindowY = 46, WindowW = 240, WindowH = 110;
constexpr int16_t TextX = 48;
// Ports take rows 1 to 7; row 8 stays blank above the velocity line on row 9.
constexpr size_t ListedPorts = 7;
constexpr size_t NameColumns = 52;

// Cuts to NameColumns bytes and raises only a to z; other bytes pass unchanged.
std::string Upper(std::string_view text) {
    std::string upper(text.substr(0, NameColumns));
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return upper;
}

// Clears the row before drawing, so an empty text wipes what stood there. Row 9 starts at 46 + 14
// + 72 = 132, above the bar at 142.
void DrawLine(int row, const std::string& text) {
    const auto y = static_cast<int16_t>(WindowY + 14 + 8 * row);
    FillRect(TextX, y, WindowX + WindowW - 8, static_cast<int16_t>(y + 6), 7);
    DrawText(TextX, y, text);
}

void DrawState() {
    const std::vector<platform::MidiPortInfo> ports = platform::MidiPorts();
    std::string state = !MidiChoice.on            ? "MIDI IN: OFF"
                        : MidiChoice.port.empty() ? "MIDI IN: EVERY PORT"
                                                  : "MIDI IN: ONE PORT";
    DrawLine(0, state);
    const std::string problem = platform::MidiProblem();
    for (size_t i = 0; i < ListedPorts; ++i) {
        std::string line;
        if (i == 0 && MidiChoice.on && !problem.empty()) {
            line = problem;  // where the port list would be
        } else if (i == 0 && MidiChoice.on && ports.empty()) {
            line = "NO PORT YET";
        } else if (i < ports.size()) {
            line = (ports[i].listening ? "> " : "  ") + Upper(ports[i].name);
        }
        DrawLine(static_cast<int>(i) + 1, line);
    }
    DrawLine(9, VelocityAsVolume ? "VELOCITY AS VOLUME: ON" : "VELOCITY AS VOLUME: OFF");
}

// The port after the one chosen, in the list as it stands (the first after every port).
std::string NextPort() {
    const std::vector<platform::MidiPortInfo> ports = platform::MidiPorts();
    if (ports.empty()) return {};
    // With three ports and the last chosen, (2 + 1) % 3 gives the first again. A chosen port that
    // has left the list matches nothing and also leads to the first.
    for (size_t i = 0; i < ports.size(); ++i)
        if (MidiChoice.on && ports[i].name == MidiChoice.port) return ports[(i + 1) % ports.size()].name;
    return ports.front().name;
}

}  // namespace

void ApplyMidiChoice() {
    if (MidiChoice.on)
        platform::MidiOpen(MidiChoice.port);
    else
        platform::MidiClose();
}

void MidiWindow() {
    const WindowScope window(WindowX, WindowY, WindowW, WindowH, "MIDI IN");
    TextFore = 8;
    TextBack = 7;
    for (;;) {
        platform::MidiLookNow();
        DrawState();
        WaitMouseRelease();
        const uint8_t choice =
            ChooseFromBar(WindowX + 8, WindowY + WindowH - 14, "All|Port|Velocity|oFf|eXit");
        if (choice == 1) {
            MidiChoice = {true, ""};
        } else if (choice == 2) {
            const std::string port = NextPort();
            // With no port in the list the setting stays as it was, even when it is off.
            if (!port.empty()) MidiChoice = {true, port};
        } else if (choice == 3) {
            VelocityAsVolume = !VelocityAsVolume;
        } else if (choice == 4) {
            MidiChoice = {false, ""};
        } else {
            break;
        }
        ApplyMidiChoice();
        SaveSettingsIfChanged();
    }
    WaitMouseRelease();
}
