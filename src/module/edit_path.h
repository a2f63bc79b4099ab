// The one edit path: every change to the song is recorded here as one undoable step, and
// whether the song differs from the file it was last loaded from or saved to is known here.
//
// The contract for commands: a command changes TheModule (and the file names ModuleFileName
// and ModuleFilePath) directly, and is run between BeginCommand and EndCommand. The main loop
// does that for every command it dispatches from its key and click tables and for a file
// dropped on the window, so a command reached through those tables is undoable without doing
// anything more. Such a command:
// - never writes ModuleSaved (it is derived: true exactly when the song equals the saved one);
// - calls MarkSongLoaded once it has loaded a song from a file, MarkSongSaved once it has
//   saved the song to one;
// - never writes into the bytes of a sample block it did not allocate itself in the same
//   command: the history may hold the old bytes. It gives the instrument a new block instead,
//   or asks WritableSampleBytes (module.h) for bytes it may change.
//
// The history keeps the song before and after each command, region by region (the name, each
// instrument, the order table with the counts, each pattern), and the blocks of the samples it
// names stay alive while it holds them. It keeps at most MaxUndoSteps steps and
// UndoBudgetBytes of memory; the oldest steps go first.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr size_t MaxUndoSteps = 1000;
constexpr size_t UndoBudgetBytes = 64u << 20;

// Starts the history over, empty, with the song as it stands now as the saved one; an earlier
// history lets go of what it held.
void BeginEditPath();
// Before a command: the cursor to come back to is noted. A change made to the song outside a
// command is taken as it is, without a step to undo, and counts as unsaved when the saved song
// differs. (A test that sets up a song in code and wants it taken as loaded calls
// BeginEditPath.)
void BeginCommand();
// After the command: what it changed becomes one step (a new step drops the steps that were
// undone). true when the song changed. ModuleSaved follows.
bool EndCommand();
// The song as it stands now is what the file ModuleFilePath holds: it was saved there, or
// loaded from there (a load is undoable even when the song stayed the same: undoing it brings
// back the file names and what the file before held).
void MarkSongSaved();
void MarkSongLoaded();
// Takes back the last step, or does it again, and puts the cursor (pattern, row, track,
// instrument, order position) where the step changed the song. false when there is nothing
// to undo or redo; nothing changes then. The caller repaints the screen.
bool UndoChange();
bool RedoChange();

// The steps that can be undone and redone, and the memory the history holds.
size_t UndoSteps();
size_t RedoSteps();
size_t HistoryBytes();
// Other bounds than MaxUndoSteps and UndoBudgetBytes (for tests).
void SetHistoryLimits(size_t steps, size_t bytes);
