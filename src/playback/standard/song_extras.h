// What the module in memory does not keep of a MOD file but its players use: the song-length
// byte, the order table as stored and the speed commands of 32 and more (tempo), which the
// reader caps at 31. Read from the file's bytes beside the module the reader made; the player
// uses each only where the module still holds what the reader made of it.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "module/module.h"

namespace standard {

struct TempoCell {
    uint16_t cell;  // pattern * 256 + row * 4 + track
    uint8_t param;  // 32..255 as stored in the file
};

struct SongExtras {
    uint8_t songLength = 0;  // 1..128 as stored; 0 = not known (the song ends at an end mark)
    std::array<uint8_t, OrderCount> fileOrders{};
    std::vector<TempoCell> tempos;  // sorted by cell
};

// The extras of a MOD file whose bytes are given, for the module m that the reader made of
// them. A file too short for its header gives no extras.
SongExtras ReadSongExtras(const uint8_t* bytes, size_t size, const Module& m);

// The same for the module file name (".MOD" appended when it has no "."), as the reader opens
// it; no extras when it cannot be read.
SongExtras ReadSongExtrasFile(const std::string& name, const Module& m);

// The tempo stored for the cell (pattern, row, track), or 0 when none was capped there.
uint8_t StoredTempo(const SongExtras& extras, int pattern, int row, int track);

}  // namespace standard
