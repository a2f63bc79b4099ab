// Playing the module or the current pattern with the spectrum analyzer: a modal window over
// the waveform view while the pattern view and the sequence display follow the player.
#pragma once
#include <cstdint>

// Plays the module from its first order entry until Esc or the end of the song (F4 and its
// button). Keys while it plays: 1..4 mute and unmute a channel, F4 restarts the song, F5 the
// pattern. Leaves the view on the last row, pattern and position played.
void PlayModule();
// Plays the current pattern once (F5 and its button); the order table and the selected
// sequence position are as before afterwards.
void PlayCurrentPattern();
// Shift-F4 and Shift-F5: the same, going round at the end of the song or the pattern instead
// of stopping, until Esc.
void LoopPlayModule();
void LoopPlayCurrentPattern();

// The keys of one pass, by LastScanCode as this pass and the pass before found it: "1".."4"
// flip their channel's volumeMask when they go down (a held or repeated key flips it once),
// F5 rewinds the pattern and F4 the song on every pass while it is the last code.
void PlayScreenKeys(uint8_t key, uint8_t lastKey);
// The work of a pass that finds the player on a new row, for the row CurrentRow names: the
// sequence display, the flashes and instrument names of the notes, the view, the bands.
void ShowPlayedRow();
