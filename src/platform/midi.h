// MIDI input: the note sources of the host (keyboards, programs), listened to once the program
// turns MIDI on. Their notes come as played input (input.h), read by the shared input state.
#pragma once
#include <string>
#include <vector>

namespace platform {

// Turns MIDI input on: the port of this name, or (an empty name) every port there is and each
// one that appears later. The ports are looked for at the next MidiPoll.
void MidiOpen(const std::string& portName);
// Turns it off; every note still held from a port ends.
void MidiClose();
bool MidiIsOpen();
// Looks for ports that appeared or went away and listens to the ones asked for; at most every
// half second, and not in the first moments after MidiOpen (the program's start is not held
// up by it). The waits for input call it.
void MidiPoll();

// Looks for ports at once (the MIDI window, which shows them).
void MidiLookNow();

struct MidiPortInfo {
    std::string name;
    bool listening = false;
};
// The ports seen at the last look.
std::vector<MidiPortInfo> MidiPorts();
// Why no port can be listened to (no MIDI system on this host), empty when MIDI works.
std::string MidiProblem();

}  // namespace platform
