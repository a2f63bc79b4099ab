// The piano laid over the keyboard: the bottom letter row plays the base octave with its black
// keys on the row above, the top letter row the next octave with its black keys on the digit
// row, each row going on upward as far as it reaches. Keys are taken by position (the same on
// every layout); a note played (piano key or MIDI) goes into the cell under the cursor.
#pragma once
#include <cstdint>

// Semitones above C of the base octave of the key at a PC position (its make code), -1 for a
// key that is no piano key.
int PianoKeyOffset(uint8_t position);
// The note (octave * 16 + semitone) of a piano key at the base octave, 0 when it is no piano
// key or the note lies above the notes the editor writes.
uint8_t PianoKeyNote(uint8_t position);
// The note of a MIDI note number (60, middle C, is C-2, where a sample plays at its own rate),
// 0 outside octaves 1 to 7.
uint8_t MidiNoteToNote(uint8_t midiNote);
// A set-volume parameter for a MIDI velocity 1..127: 1 to 64.
uint8_t VelocityVolume(uint8_t velocity);

// Base octave one down (delta -1) or up, within 1..7.
void StepBaseOctave(int delta);
