// Blocks of rows in one track and the line delete.
#pragma once

// Ctrl-K: reads one more key straight from the keyboard and runs B, K, C or H, or U and D,
// which move the block's notes a semitone up or down.
void BlockCommand();
// Ctrl-K C: copies the marked block to the cursor, re-reading cells it already overwrote.
void CopyBlock();
// Ctrl-Y: deletes the cursor's line in the current track; the rows below move up.
void DeleteLine();
