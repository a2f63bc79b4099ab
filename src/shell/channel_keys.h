// The keys of songs of more than four channels: the pattern view four channels further left or
// right, and the song's channel count.
#pragma once
#include "gui/event_codes.h"

// Ctrl-Left, Ctrl-Right and Alt-N; false for any other key.
bool DispatchChannelKey(EventCode code);
