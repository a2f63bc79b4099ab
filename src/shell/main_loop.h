// The editor's event loop and its command dispatch.
#pragma once
#include "gui/input_events.h"

// Waits for events and runs their commands; never returns.
[[noreturn]] void MainLoop();
// One step of the loop after the event arrived: the command for code, run through the edit
// path (module/edit_path.h), so that whatever it changes in the song is one undoable step.
// Every command of the key and click tables is covered so, the ones added later too.
void DispatchEvent(EventCode code);
// One pass of the loop: cursor shown, one event read and dispatched, Shift marking. While a
// note covers the title line, a pass whose wait outlasts the note puts the title back instead.
void MainLoopStep();
