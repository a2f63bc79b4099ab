// Tools over the rows of a pattern: a row inserted or deleted at the cursor in one track or in
// all four, the volumes of the marked block scaled, and the effect parameter of the block
// interpolated from its first row to its last.
#pragma once
#include <cstdint>

#include "module/module.h"

// Row `row` of `track` moves down with every row below it; row 63 drops out, the row becomes
// empty.
void InsertRowIn(Pattern& pattern, int row, int track);
// Row `row` of `track` goes; the rows below move up and row 63 becomes empty.
void DeleteRowIn(Pattern& pattern, int row, int track);

// The volume a cell's set-volume command gets when scaled by percent: rounded to the nearer
// whole, at most the loudest setting.
uint8_t ScaledVolume(int volume, int percent);
// Scales the volumes of rows first..last of track: a set-volume command has its parameter
// scaled; a note with no command (and a zero parameter) gets a set-volume command of its
// instrument's volume scaled (the cell's instrument, else the last one above it in the track,
// else fallbackInstrument). Other cells stay as they are.
void ScaleVolumes(const Module& m, Pattern& pattern, int track, int first, int last, int percent,
                  int fallbackInstrument);
// Gives rows first+1..last-1 of track the command of row first and a parameter on the straight
// line from row first's parameter to row last's, rounded to the nearer whole. Nothing when the
// two rows' commands differ, the first row has no effect (command and parameter 0) or fewer
// than three rows are given. true when it interpolated.
bool InterpolateParameters(Pattern& pattern, int track, int first, int last);

// The editor's commands, at the cursor or on the marked block of the current pattern.
void InsertRowCommand();           // Ins: the current track
void InsertRowAllTracksCommand();  // Shift-Ins
void DeleteRowAllTracksCommand();  // Shift-Del
// Asks for a percentage in a small window, then scales the block's volumes.
void ScaleBlockVolumeCommand();
void InterpolateBlockCommand();
