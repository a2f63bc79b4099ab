// The order table under the pattern view, and the patterns' creation and deletion.
#pragma once
#include <cstdint>

// Paints the entry at SequencePosition with its neighbours on either side.
void DrawSequence();
// Moves SequencePosition or changes the entry at it (the four sequence controls).
void SetSequenceEntry(int16_t position, uint8_t value);
// "NEW": inserts an empty pattern at the current number.
void CreatePattern();
// "DEL": removes the current pattern.
void DeletePattern();
