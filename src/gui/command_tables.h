// The fixed tables through which every screen turns events into commands: keys by code range,
// clicks by screen rectangle, tested in order.
#pragma once
#include <span>

#include "gui/input_events.h"

// Codes first..last run the command, which gets the code itself.
struct KeyCommand {
    EventCode first;
    EventCode last;
    void (*run)(EventCode code);
};

// A control on the screen. With waits, the button must be let go after the command, so a
// held button gives one step; without it a held button repeats the command on every event.
struct ClickCommand {
    HitRect rect;
    bool waits;
    void (*run)();
};

// Runs the command of the first entry whose range holds code; false when none does.
bool DispatchKey(std::span<const KeyCommand> table, EventCode code);
// Runs the command of the first rectangle that holds the pointer; false when none does.
bool DispatchClick(std::span<const ClickCommand> table);
