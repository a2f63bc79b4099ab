#include "pattern/piano_keys.h"

#include <algorithm>
#include <array>

#include "module/editor_state.h"

namespace {

constexpr int FirstOctave = 1;
constexpr int LastOctave = 7;
constexpr int MidiOfC2 = 60;

struct PianoKey {
    uint8_t position;  // PC make code
    uint8_t offset;    // semitones above C of the base octave
};

// clang-format off
constexpr auto PianoKeyTable = std::to_array<PianoKey>({
    // Bottom letter row and the row above it: Z = C, S = C#, X = D ... M = B, then on: , L . ; /
    {0x2C,  0}, {0x1F,  1}, {0x2D,  2}, {0x20,  3}, {0x2E,  4}, {0x2F,  5}, {0x22,  6},
    {0x30,  7}, {0x23,  8}, {0x31,  9}, {0x24, 10}, {0x32, 11}, {0x33, 12}, {0x26, 13},
    {0x34, 14}, {0x27, 15}, {0x35, 16},
    // Top letter row and the digit row: Q = C, 2 = C#, W = D ... U = B, I = C ... ] = G
    {0x10, 12}, {0x03, 13}, {0x11, 14}, {0x04, 15}, {0x12, 16}, {0x13, 17}, {0x06, 18},
    {0x14, 19}, {0x07, 20}, {0x15, 21}, {0x08, 22}, {0x16, 23}, {0x17, 24}, {0x0A, 25},
    {0x18, 26}, {0x0B, 27}, {0x19, 28}, {0x1A, 29}, {0x0D, 30}, {0x1B, 31},
});
// clang-format on

uint8_t NoteOf(int octave, int semitone) {
    octave += semitone / 12;
    if (octave < FirstOctave || octave > LastOctave) return 0;
    return static_cast<uint8_t>(octave * 16 + semitone % 12);
}

}  // namespace

int PianoKeyOffset(uint8_t position) {
    for (const PianoKey& key : PianoKeyTable)
        if (key.position == position) return key.offset;
    return -1;
}

uint8_t PianoKeyNote(uint8_t position) {
    const int offset = PianoKeyOffset(position);
    return offset < 0 ? 0 : NoteOf(BaseOctave, offset);
}

uint8_t MidiNoteToNote(uint8_t midiNote) {
    const int fromC2 = midiNote - MidiOfC2 + 2 * 12;
    return fromC2 < 0 ? 0 : NoteOf(0, fromC2);
}

uint8_t VelocityVolume(uint8_t velocity) {
    return static_cast<uint8_t>(std::clamp((velocity * 64 + 126) / 127, 1, 64));
}

void StepBaseOctave(int delta) {
    BaseOctave = static_cast<uint8_t>(std::clamp(BaseOctave + delta, FirstOctave, LastOctave));
}
