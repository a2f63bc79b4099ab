// The order table under the pattern view, and the patterns' creation and deletion.
#pragma once
#include <cstdint>

// Paints the entry at SequencePosition with its neighbours on either side.
void DrawSequence();
// Moves SequencePosition or changes the entry at it (the four sequence controls). Only the
// low eight bits of value count, so entry 0 - 1 arrives as 255.
void SetSequenceEntry(int16_t position, int16_t value);
// "NEW": asks, then inserts an empty pattern at the current number.
void CreatePattern();
// "DEL": asks, then removes the current pattern.
void DeletePattern();
