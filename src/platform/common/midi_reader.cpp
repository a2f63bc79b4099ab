#include "platform/common/midi_reader.h"

namespace platform::detail {
namespace {

constexpr uint8_t NoteOffStatus = 0x80;
constexpr uint8_t NoteOnStatus = 0x90;
constexpr uint8_t ControlStatus = 0xB0;
constexpr uint8_t SysExStart = 0xF0;
constexpr uint8_t FirstRealTime = 0xF8;
// Controllers 120 (all sound off) and 123 (all notes off) end every note the port holds.
constexpr uint8_t AllSoundOff = 120;
constexpr uint8_t AllNotesOff = 123;

// Data bytes of a channel message by its high nibble (80h .. E0h).
int DataBytesOf(uint8_t status) {
    const uint8_t kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

void NoteOff(MidiReader& reader, uint8_t note, std::vector<PlayedInput>& out) {
    if (reader.held[note] == 0) return;  // never begun here: nothing sounds for it
    --reader.held[note];
    if (reader.held[note] == 0) out.push_back({PlayedInput::NoteOff, note, 0});
}

void AllOff(MidiReader& reader, std::vector<PlayedInput>& out) {
    for (size_t note = 0; note < reader.held.size(); ++note) {
        if (reader.held[note] != 0) out.push_back({PlayedInput::NoteOff, static_cast<uint8_t>(note), 0});
        reader.held[note] = 0;
    }
}

void Complete(MidiReader& reader, std::vector<PlayedInput>& out) {
    const uint8_t kind = reader.status & 0xF0;
    const uint8_t first = reader.data[0], second = reader.data[1];
    if (kind == NoteOnStatus && second != 0) {
        // The same note begun twice (two channels, a keyboard's doubled key) ends with its
        // last note-off.
        if (reader.held[first] < 255) ++reader.held[first];
        out.push_back({PlayedInput::NoteOn, first, second});
    } else if (kind == NoteOnStatus || kind == NoteOffStatus) {
        NoteOff(reader, first, out);
    } else if (kind == ControlStatus && (first == AllSoundOff || first == AllNotesOff)) {
        AllOff(reader, out);
    }
}

}  // namespace

void ReadMidiBytes(MidiReader& reader, const uint8_t* bytes, size_t count, std::vector<PlayedInput>& out) {
    for (size_t i = 0; i < count; ++i) {
        const uint8_t b = bytes[i];
        if (b >= FirstRealTime) continue;  // clock, start, stop, active sensing, reset: between anything
        if (b & 0x80) {
            reader.dataCount = 0;
            if (b == SysExStart) {
                reader.inSysEx = true;
                reader.status = 0;
            } else if (b >= SysExStart) {
                // System common messages (and the SysEx end) cancel the running status; their
                // data bytes then fall on no status and are passed over.
                reader.inSysEx = false;
                reader.status = 0;
            } else {
                reader.inSysEx = false;
                reader.status = b;
            }
            continue;
        }
        if (reader.inSysEx || reader.status == 0) continue;
        reader.data[static_cast<size_t>(reader.dataCount++)] = b;
        if (reader.dataCount == DataBytesOf(reader.status)) {
            reader.dataCount = 0;  // the status runs on for the next message
            Complete(reader, out);
        }
    }
}

void EndMidiPort(MidiReader& reader, std::vector<PlayedInput>& out) {
    AllOff(reader, out);
    reader = MidiReader();
}

}  // namespace platform::detail
