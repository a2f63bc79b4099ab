// The instrument panel: the current instrument's number, name, repeat region, volume and
// its waveform view with the scroll and zoom sliders.
#pragma once
#include <cstdint>

#include "module/module.h"

// The picked sample range on the waveform: behind its columns (the view is black elsewhere),
// and on their top and bottom rows.
constexpr uint8_t RangeColour = 8;
constexpr uint8_t RangeEdgeColour = 14;

// Makes instrument n current (0 and below wrap to 31, above 31 to 1) and repaints the panel's
// values and the waveform.
void ShowInstrument(int8_t n);
// Clamps and stores the waveform's scroll and zoom, repaints both sliders and the panel.
void SetWaveView(int32_t scroll, int8_t zoom);
// Edits the current instrument's name in place.
void EditInstrumentName();
// Follows a drag over the waveform and sets the repeat region.
void EditRepeatRegion();
// Instrument number's picked sample range is one that inst holds.
bool RangeShown(const InstrumentRecord& inst, int number);
