/*
 * Marks, copies and deletes rows of one song channel and hands transposing on. The marks are
 * shared globals: two rows, either of which may be the upper, with one channel and one pattern for
 * both, and a negative row means unset. Copying and deleting address cells by song channel, not by
 * shown track, so a block can be copied after its channel has scrolled out of view.
 */
#include "pattern/block_commands.h"

#include <cstdlib>

#include "gui/event_codes.h"
#include "module/editor_state.h"
#include "pattern/pattern_view.h"
#include "pattern/transpose.h"
#include "platform/input.h"

void CopyBlock() {
    if (BlockBeginRow < 0 || BlockEndRow < 0) return;
    if (BlockTrack < 0 || BlockTrack >= EditorChannels()) return;
    if (BlockPattern < 0 || BlockPattern >= TheModule->patternCount || BlockPattern >= MaxPatterns) return;
    const int n = std::abs(BlockEndRow - BlockBeginRow);
    const int first = BlockBeginRow < BlockEndRow ? BlockBeginRow : BlockEndRow;
    // Cell by cell, each read just before its write: an overlapping copy further down the
    // same track repeats the rows it has already copied.
    for (int i = 0; i <= n; ++i) {
        // Rows 0 to 3 copied to row 2 of the same track leave rows 2 to 5 as old rows 0 1 0 1.
        // Rows past 63 are skipped, so a copy does not run into the next pattern.
        const int target = CurrentRow + i;
        if (target > 63 || first + i > 63) continue;
        SongCell(CurrentPattern, target, CurrentChannel()) = SongCell(BlockPattern, first + i, BlockTrack);
    }
}

void BlockCommand() {
    uint8_t key = platform::ReadKey();
    if (key == 0) {
        platform::ReadKey();  // the scan code of a function or cursor key: no block command
    } else {
        switch (UpperCase(key)) {
            case 'B':
                BlockBeginRow = CurrentRow;
                BlockTrack = static_cast<int16_t>(CurrentChannel());
                BlockPattern = CurrentPattern;
                // A first mark alone makes a block of one row.
                if (BlockEndRow < 0) BlockEndRow = BlockBeginRow;
                break;
            case 'K':
                BlockEndRow = CurrentRow;
                BlockTrack = static_cast<int16_t>(CurrentChannel());
                BlockPattern = CurrentPattern;
                if (BlockBeginRow < 0) BlockBeginRow = BlockEndRow;
                break;
            case 'C':
                CopyBlock();
                break;
            case 'H':
                BlockBeginRow = -1;
                BlockEndRow = -1;
                break;
            case 'U':
                TransposeBlock(+1);
                break;
            case 'D':
                TransposeBlock(-1);
                break;
            default:
                break;
        }
    }
    DrawPatternView();
}

void DeleteLine() {
    const int channel = CurrentChannel();
    // Runs downward so that each row is read before it is overwritten; on row 63 nothing moves and
    // the row is just emptied.
    for (int r = CurrentRow; r < 63; ++r)
        SongCell(CurrentPattern, r, channel) = SongCell(CurrentPattern, r + 1, channel);
    SongCell(CurrentPattern, 63, channel) = PatternCell{};
    DrawPatternView();
}
