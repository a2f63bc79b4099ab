// Hearing the notes typed in the pattern editor: the current instrument through the sample
// test's voice, while the editor goes on taking keys.
#pragma once
#include <cstdint>

// Sounds note (octave * 16 + semitone) on the current instrument, starting the player on a
// song of one empty pattern when it is not running; every note gives that song its 64 rows
// again. It plays while the editor waits, until the sample ends, the song's rows run out or
// StopNotePreview. Does nothing while anything else plays.
void PreviewNote(uint8_t note);
// Stops a preview that sounds; anything else that plays is left alone.
void StopNotePreview();
// A preview keeps the player running now.
bool NotePreviewPlaying();
