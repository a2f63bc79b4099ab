// Notes played into the editor: the piano keys in the note sub-column and the notes of MIDI
// keyboards, each entered at the cursor as one undoable step and heard through the jam while
// the song is stopped.
#pragma once
#include "gui/event_codes.h"

// The key just read (code as PollEvent gave it) was the piano's, or a key that means nothing
// while the piano is on: true when it was taken here.
bool PlayPianoKey(EventCode code);
// Takes the played input waiting: releases end their notes, MIDI notes are entered and sound.
void TakePlayedNotes();
// Alt-K: the piano on or off; Alt-U, Alt-J: base octave up, down; Alt-Y, Alt-H: the next, the
// previous instrument. Each shows the piano's state in the title line.
void TogglePianoKeys();
void PianoOctaveKey(int delta);
void PianoInstrumentKey(int delta);
// The piano's state as the title line shows it.
void ShowPianoState();
// Tells the platform what the piano keys need (after a change of PianoKeys).
void FollowPianoKeys();
