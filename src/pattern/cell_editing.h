// The keys of the pattern editor: cursor movement, clearing, sharp and flat, portamento, and
// the editing group that types notes, octaves, instrument numbers and effects into the cell
// under the cursor.
#pragma once
#include <cstdint>

// Home, Up, PgUp, Left, Right, End, Down, PgDn by their event codes (1071..1081).
void MoveCursor(uint16_t code);
// Space: clears the field under the cursor.
void ClearField();
// "#": a semitone up on C, D, F, G and A.
void SharpenNote();
// "-": a semitone down on a sharp note, or portamento down in the effect sub-column.
void MinusKey();
// "+": portamento up in the effect sub-column.
void PlusKey();
// Digits, "<", ">" and capital letters. Once the cell's entry is complete (a note's octave
// digit, an instrument's or a parameter's second digit) the cursor moves EditStep rows down.
void EditCell(uint16_t code);
// Alt-0 .. Alt-9: the rows the cursor moves down after a complete entry.
void SetEditStep(uint8_t rows);
// A note played in (a piano key, a MIDI note): the note, the instrument and, with volume 0..64,
// a set-volume effect into the cell under the cursor, whatever its sub-column; the cursor then
// moves EditStep rows down, as after a whole entry.
void EnterPlayedNote(uint8_t note, uint8_t instrument, int volume);
