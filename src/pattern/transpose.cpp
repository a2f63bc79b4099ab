#include "pattern/transpose.h"

#include <algorithm>

#include "module/editor_state.h"
#include "pattern/pattern_view.h"

namespace {

constexpr int SemitonesPerOctave = 12;
constexpr int HighestNote = 7 * 16 + 11;  // B-7: the digits 0..7 give the octaves

void TransposeRows(int pattern, int channel, int firstRow, int lastRow, int semitones) {
    for (int r = firstRow; r <= lastRow; ++r) {
        uint8_t& note = SongCell(pattern, r, channel).note;
        note = TransposedNote(note, semitones);
    }
}

}  // namespace

uint8_t TransposedNote(uint8_t note, int semitones) {
    const int semitone = note & 15;
    if (note == 0 || semitone >= SemitonesPerOctave) return note;
    const int index = (note >> 4) * SemitonesPerOctave + semitone + semitones;
    if (index < 0) return note;
    const int moved = (index / SemitonesPerOctave) * 16 + index % SemitonesPerOctave;
    // Byte 0 is no note, so C-0 does not exist: C#0 is the lowest.
    if (moved == 0 || moved > HighestNote) return note;
    return static_cast<uint8_t>(moved);
}

void TransposeBlock(int semitones) {
    // The block as a copy would take it: both marks set, in a track and pattern that exist.
    if (BlockBeginRow < 0 || BlockEndRow < 0) return;
    if (BlockTrack < 0 || BlockTrack >= EditorChannels()) return;
    if (BlockPattern < 0 || BlockPattern >= TheModule->patternCount || BlockPattern >= MaxPatterns) return;
    const int first = std::min<int>(BlockBeginRow, BlockEndRow);
    const int last = std::min<int>(std::max<int>(BlockBeginRow, BlockEndRow), RowsPerPattern - 1);
    TransposeRows(BlockPattern, BlockTrack, first, last, semitones);
    DrawPatternView();
}

void TransposeTrack(int semitones) {
    TransposeRows(CurrentPattern, CurrentChannel(), 0, RowsPerPattern - 1, semitones);
    DrawPatternView();
}

void TransposePattern(int semitones) {
    for (int c = 0; c < EditorChannels(); ++c)
        TransposeRows(CurrentPattern, c, 0, RowsPerPattern - 1, semitones);
    DrawPatternView();
}
