// The MIDI window (Alt-D): MIDI input off, from every port, or from one port of the list, and
// a note's velocity as a set-volume effect or not.
#pragma once
#include <string>

// MIDI as the user set it.
struct MidiSetting {
    bool on = false;
    std::string port;  // empty: every port, and each that appears later
};
extern MidiSetting MidiChoice;

// Opens or closes the platform's MIDI input as MidiChoice says.
void ApplyMidiChoice();
void MidiWindow();
