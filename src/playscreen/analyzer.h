// The play screen's spectrum analyzer and its four channel blocks: 16 bars that rise with the
// pitches of the sounding voices and sink row by row, and four nested-frame blocks that flash
// when their channel starts a note and fade pass by pass through palette writes alone.
#pragma once
#include <array>
#include <cstdint>

#include "playback/sequencer.h"

constexpr int BandCount = 16;

// A block's brightness 0..8: it shows entries level .. level + 7 of its ramp.
extern std::array<uint8_t, VoiceCount> ChannelLevel;
// The height of each analyzer bar.
extern std::array<uint16_t, BandCount> SpectrumBand;

// Levels and bands back to 0.
void ResetAnalyzer();
// The four blocks' frames in their palette entries 64..95 (drawn once; only the palette moves).
void DrawChannelBlocks();
// Writes channel q's eight palette entries from ramp entry ChannelLevel[q] on.
void ShowChannelLevel(int q);
// Channel q starts a note on a voice at volume 0..63: level volume / 8 + 1, shown at once.
void FlashChannel(int q, uint8_t volume);
// Every block one step darker (down to level 0), shown.
void FadeChannels();
// A song of more than four channels: each block shows a bar for each of its channels (block q
// those of q, q + 4, q + 8 ...), as loud as the channel sounds now (0..64).
void DrawWideLevels(int channels, const uint8_t* volumes);
// The bands' fall at each new row: from 100 up they drop to 50, below that they halve.
void DecayBands();
// The band a pitch step centres on: steps are counted as 128..2047, four bands an octave.
int BandOfStep(uint16_t step);
// A voice sounding at step on a channel at level: its band rises by 2 * level + 3 and the
// five bands on either side by (level + 2) / distance.
void AddVoiceToBands(uint16_t step, uint8_t level);
// The 16 bars, each lit from its foot up to its band value (at most 32 lines), grey above.
void DrawBars();
