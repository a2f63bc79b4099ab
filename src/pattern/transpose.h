// Moving the notes of a block, a track or a pattern a semitone up or down.
#pragma once
#include <cstdint>

// The note byte a semitone up (+1) or down (-1). A note whose move would leave the notes the
// editor enters (C#0 .. B-7), an empty note and an unknown semitone stay as they are.
uint8_t TransposedNote(uint8_t note, int semitones);
// Ctrl-K U / Ctrl-K D: every note of the marked block; nothing without a whole block.
void TransposeBlock(int semitones);
// Alt-Q / Alt-A: every note of the current track, rows 0 to 63.
void TransposeTrack(int semitones);
// Ctrl-Q / Ctrl-A: every note of the current pattern.
void TransposePattern(int semitones);
