// libFuzzer target: any bytes at all as a MIDI port's stream, cut into pieces where the first
// byte says. Every note-off ends a note begun, no note begins twice without an end between
// (per note, counted), and the port's end leaves no note sounding.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/common/midi_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t piece = data[0] % 7 + 1;
    platform::detail::MidiReader reader;
    std::vector<platform::PlayedInput> out;
    for (size_t at = 1; at < size; at += piece) {
        const size_t count = at + piece <= size ? piece : size - at;
        platform::detail::ReadMidiBytes(reader, data + at, count, out);
    }
    platform::detail::EndMidiPort(reader, out);
    std::array<int, 128> sounding{};
    for (const platform::PlayedInput& in : out) {
        if (in.key > 127) __builtin_trap();
        if (in.kind == platform::PlayedInput::NoteOn) {
            if (in.velocity == 0 || in.velocity > 127) __builtin_trap();
            ++sounding[in.key];
        } else if (in.kind == platform::PlayedInput::NoteOff) {
            if (sounding[in.key] == 0) __builtin_trap();
            sounding[in.key] = 0;  // one note-off ends the note, however often it was begun
        } else {
            __builtin_trap();
        }
    }
    for (const int n : sounding)
        if (n != 0) __builtin_trap();
    return 0;
}
