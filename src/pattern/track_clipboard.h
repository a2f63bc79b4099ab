// Copying a whole track or a whole pattern and pasting it at the cursor, in any pattern.
#pragma once

// Alt-C: keeps the current track's 64 cells.
void CopyTrack();
// Alt-V: the kept track into the current track from the cursor's row down; rows that would
// fall past row 63 are dropped. Nothing before a copy.
void PasteTrack();
// Ctrl-C: keeps the current pattern's 64 rows of four cells.
void CopyPattern();
// Ctrl-V: the kept pattern over the current one from the cursor's row down, cut at row 63.
void PastePattern();
// Nothing kept, as at start.
void ClearTrackClipboard();
