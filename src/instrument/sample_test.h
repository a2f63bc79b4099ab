// Playing samples: the current instrument on the keyboard's top row, and the bank of sample
// files of the current directory.
#pragma once
#include <cstdint>

#include "module/module.h"

// The SAMPLE TEST window: the twelve top-row keys play the current instrument at twelve
// pitches until Esc or Enter.
void TestSample();
// The BANK TEST window: lists the SMP files of the current directory by their stored names,
// plays the selected one at an octave (Enter, 1 to 4) and loads it with F3. Does nothing when
// there is no SMP file.
void BrowseBank();
// The sample test's voice: inst from its first byte at the pitch step, on all four voices in
// unison at full volume, whatever the instrument's. For a player already started.
void SoundOnAllVoices(const InstrumentRecord& inst, uint16_t step);
