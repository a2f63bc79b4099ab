/*
 * Keeps one track and one pattern in two separate buffers, so a paste brings back what its copy
 * saved even after the source was edited or another pattern became current.
 */
#include "pattern/track_clipboard.h"

#include <array>

#include "module/editor_state.h"
#include "pattern/pattern_view.h"

namespace {

std::array<PatternCell, RowsPerPattern> KeptTrack;
bool TrackKept = false;
std::array<std::array<PatternCell, TrackCount>, RowsPerPattern> KeptPattern;
bool PatternKept = false;

}  // namespace

void CopyTrack() {
    for (int r = 0; r < RowsPerPattern; ++r)
        KeptTrack[r] = TheModule->patterns[CurrentPattern][r][CurrentTrack];
    TrackKept = true;
}

void PasteTrack() {
    if (!TrackKept) return;
    // With the cursor on row 60, kept rows 0 to 3 land on rows 60 to 63.
    for (int r = CurrentRow; r < RowsPerPattern; ++r)
        TheModule->patterns[CurrentPattern][r][CurrentTrack] = KeptTrack[r - CurrentRow];
    DrawPatternView();
}

void CopyPattern() {
    for (int r = 0; r < RowsPerPattern; ++r)
        for (int t = 0; t < TrackCount; ++t) KeptPattern[r][t] = TheModule->patterns[CurrentPattern][r][t];
    PatternKept = true;
}

void PastePattern() {
    if (!PatternKept) return;
    for (int r = CurrentRow; r < RowsPerPattern; ++r)
        for (int t = 0; t < TrackCount; ++t)
            TheModule->patterns[CurrentPattern][r][t] = KeptPattern[r - CurrentRow][t];
    DrawPatternView();
}

// Only the flags drop: the cells stay in the buffers, out of reach until the next copy overwrites
// them.
void ClearTrackClipboard() {
    TrackKept = false;
    PatternKept = false;
}
