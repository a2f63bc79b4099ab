// The small module that the sample test and the bank browser give the player: a copy of the
// current module whose song is one empty pattern.
#pragma once
#include <memory>

#include "module/module.h"

// A copy of the current module (its instruments' blocks are shared, never released through it).
std::unique_ptr<Module> CopyOfModule();
// Orders 0 then 99s, pattern 0 empty: the song is that pattern once.
void MakeTestSong(Module& m);
