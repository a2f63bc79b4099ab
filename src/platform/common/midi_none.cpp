// MIDI input where the host gives none to this build: the program runs without it and says so.
#include "platform/midi.h"

namespace platform {

void MidiOpen(const std::string&) {}
void MidiClose() {}
bool MidiIsOpen() {
    return false;
}
void MidiPoll() {}
void MidiLookNow() {
    MidiPoll();
}

std::vector<MidiPortInfo> MidiPorts() {
    return {};
}
std::string MidiProblem() {
    return "NO MIDI SYSTEM FOUND";
}

}  // namespace platform
