// The MIDI message reader: the bytes of one input port, in whatever pieces they come, turned
// into note-ons and note-offs. Running status, SysEx of any length, clock and other real-time
// bytes between a message's bytes, stray data bytes: none ends the reading or loses a note-off.
// It counts the notes each port holds, so a port that goes away lets go of them.
// Internal to the platform layer.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/input.h"

namespace platform::detail {

struct MidiReader {
    uint8_t status = 0;  // the running status (a channel message's), 0 when none
    std::array<uint8_t, 2> data{};
    int dataCount = 0;
    bool inSysEx = false;
    std::array<uint8_t, 128> held{};  // note-ons not yet ended, by note (all channels together)
};

// Reads count bytes; the notes they complete are appended to out.
void ReadMidiBytes(MidiReader& reader, const uint8_t* bytes, size_t count, std::vector<PlayedInput>& out);
// The port went away: a note-off for every note it holds, and the reader as new.
void EndMidiPort(MidiReader& reader, std::vector<PlayedInput>& out);

}  // namespace platform::detail
