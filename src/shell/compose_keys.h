// The keys of composing while the song plays, beside the main loop's own table: the row tools,
// finetune, mute and solo, play in the background, follow and record.
#pragma once
#include "gui/input_events.h"

// Shift was held with Ins or Del: those keys take it as part of themselves and mark no block.
extern bool InsDelShifted;

// Runs the command of one of these keys; false when code is none of them.
bool DispatchComposeKey(EventCode code);
// With record on while the song plays: a note letter in the note sub-column records its note
// in RecordOctave, an octave digit sets RecordOctave. false for every other key.
bool RecordKey(EventCode code);
