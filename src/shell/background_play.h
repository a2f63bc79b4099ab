// Playing the song or the current pattern round and round while the main screen stays and
// every editing key goes on working. The player plays a copy of the song of its own; what each
// command changed is copied into it under the audio lock once the command is over, so the
// player never meets a cell half written or a sample block let go. Follow shows the playing
// pattern with the cursor on the playing row; record puts the notes played into the cursor's
// track at the playing row.
#pragma once
#include <cstdint>

#include "gui/input_events.h"

// Ctrl-F4 (the song) and Ctrl-F5 (the current pattern): starts it; while it plays the same key
// stops it and the other one plays that instead.
void BackgroundPlayKey(bool patternOnly);
// Esc, a load, or any screen that plays of its own: the song stops and the view is the
// editor's again. Nothing when nothing plays in the background.
void StopBackgroundPlay();
bool BackgroundPlaying();

// Ctrl-F7 and Ctrl-F6: follow and record on and off, shown in the title line.
void ToggleFollow();
void ToggleRecord();
extern bool FollowSong;   // on at start
extern bool RecordNotes;  // off at start; takes notes only while the song plays

// The main loop's wait while the song plays: the next event, or TimedOut after a picture
// (the view has followed the player by then).
EventCode PollWhilePlaying();
// Before every command: a key or click that opens a screen that plays, or loads another song,
// stops the background play first.
void BeforeCommandWhilePlaying(EventCode code);
// After every command: its changes go to the player's song; the view follows; a song that
// stopped by itself ends the background play; a load says that it stopped the play.
void AfterCommandWhilePlaying();

// Record: note (octave * 16 + semitone) goes into the cursor's track at the row playing now,
// rounded to the nearer row, with the current instrument, and sounds at once. For every source
// of notes (letters, piano keys, MIDI); called inside a command, so each note is one undo step.
// false when record is off or nothing plays (the caller then does what it does otherwise).
bool RecordNote(uint8_t note);
// The octave the note letters record in (1..7; 2 at start).
extern uint8_t RecordOctave;
