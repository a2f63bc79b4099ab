// The jam: notes that sound while their keys are held, several at once on the four voices, as
// a piano's do. A held note of a looped sample stops when its key is let go; a sample without a
// repeat plays out. Each note comes from a source: a key's position, or a MIDI note
// (JamMidiSource), so the same note from two places is two voices.
#pragma once
#include <cstdint>

#include "module/module.h"

constexpr int JamMidiSource = 0x100;  // + the MIDI note number

// Sounds note (octave * 16 + semitone) of the current instrument at volume (0..63) for source,
// on voice firstChoice when it is free, else on a free one, else on the one started longest
// ago. Starts the player on a song of one empty pattern that goes round while the jam plays;
// does nothing while anything else plays. A note preview that sounds gives way.
void JamNoteOn(int source, uint8_t note, int firstChoice, uint8_t volume);
// The source's key was let go.
void JamNoteOff(int source);
// Every note ends and the player stops (when it plays for the jam).
void StopJam();
bool JamPlaying();

// For a player already running (the sample test): the voices as JamNoteOn gives them out, and
// their release. ForgetJamVoices frees them all without a sound.
void JamVoiceOn(int source, const InstrumentRecord& inst, uint16_t step, uint8_t volume, int firstChoice);
void JamVoiceOff(int source);
void ForgetJamVoices();
