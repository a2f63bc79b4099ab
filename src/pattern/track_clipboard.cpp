/*
 * Keeps one track and one whole pattern in separate buffers, so copying one leaves the other as it
 * was, and a paste leaves its buffer filled for further pastes.
 */
#include "pattern/track_clipboard.h"

#include <array>

#include "module/editor_state.h"
#include "pattern/pattern_view.h"

namespace {

std::array<PatternCell, RowsPerPattern> KeptTrack;
bool TrackKept = false;
std::array<std::array<PatternCell, MaxChannels>, RowsPerPattern> KeptPattern;
bool PatternKept = false;

}  // namespace

void CopyTrack() {
    for (int r = 0; r < RowsPerPattern; ++r) KeptTrack[r] = SongCell(CurrentPattern, r, CurrentChannel());
    TrackKept = true;
}

void PasteTrack() {
    if (!TrackKept) return;
    // Kept row 0 lands on the cursor's row: with the cursor on row 60, kept rows 0 to 3 go to rows
    // 60 to 63.
    for (int r = CurrentRow; r < RowsPerPattern; ++r)
        SongCell(CurrentPattern, r, CurrentChannel()) = KeptTrack[r - CurrentRow];
    DrawPatternView();
}

void CopyPattern() {
    for (int r = 0; r < RowsPerPattern; ++r)
        for (int c = 0; c < EditorChannels(); ++c) KeptPattern[r][c] = SongCell(CurrentPattern, r, c);
    PatternKept = true;
}

void PastePattern() {
    if (!PatternKept) return;
    for (int r = CurrentRow; r < RowsPerPattern; ++r)
        for (int c = 0; c < EditorChannels(); ++c)
            SongCell(CurrentPattern, r, c) = KeptPattern[r - CurrentRow][c];
    DrawPatternView();
}

void ClearTrackClipboard() {
    TrackKept = false;
    PatternKept = false;
}
