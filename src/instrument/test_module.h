// The small module that the sample test and the bank browser give the player: a copy of the
// current module whose song is one empty pattern.
#pragma once
#include <memory>

#include "module/module.h"

// A copy of the current module (its instruments' blocks are shared, never released through it).
std::unique_ptr<Module> CopyOfModule();
// Orders 0 then 99s, pattern 0 empty: the song is that pattern once.
void MakeTestSong(Module& m);

// Stops playback when the scope ends, on every way out of a screen that plays.
struct PlaybackScope {
    PlaybackScope() = default;
    ~PlaybackScope();
    PlaybackScope(const PlaybackScope&) = delete;
    PlaybackScope& operator=(const PlaybackScope&) = delete;
};
