// Playing the module or the current pattern with the spectrum analyzer.
#pragma once

// Plays the module from its first order entry.
void PlayModule();
// Plays the current pattern over and over.
void PlayCurrentPattern();
