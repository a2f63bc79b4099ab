// What a MOD file holds that the module record has no field for, read once with the song and
// kept in memory beside it: the song-length byte, the order table and the tag as stored, the
// whole parameter of every speed command (the module keeps 31 for 32 and more) and the period
// of every note that the writer would not write back as it was read. The writer writes each
// back, and the standard engine plays it, while the module still holds what the reader made of
// the file there; an edit makes the module's own value count again.
//
// The extras of a song are one value that never changes after it was read: a load puts a new
// one in place (TheSongExtras, editor_state.h), and the edit path keeps it with the song.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "module/module.h"

// One cell whose file bytes the module cannot hold.
struct CellExtra {
    uint32_t cell;     // CellIndex of the pattern, row and channel
    PatternCell made;  // what the reader made of the file's bytes there
    uint16_t period;   // the period as stored, 0 = the note's own
    uint8_t speed;     // a speed command's parameter as stored (32..255), 0 = the cell's own

    bool operator==(const CellExtra&) const = default;
};

struct SongExtras {
    uint8_t songLengthByte = 0;                    // as stored; 1..128 is a song length
    std::array<uint8_t, OrderCount> fileOrders{};  // the order table as stored
    std::array<uint8_t, 4> tag{};  // the file's tag ("M.K.", "FLT4", ...), zeros for 15 instruments
    std::vector<CellExtra> cells;  // sorted by cell

    bool operator==(const SongExtras&) const = default;
};

// Room for 32 channels a row, whatever the song has.
constexpr uint32_t CellIndex(int pattern, int row, int channel) {
    return static_cast<uint32_t>((pattern * RowsPerPattern + row) * 32 + channel);
}

// The extra of the cell (pattern, row, channel) while the song still holds there (now) what
// the reader made, or nullptr. extras may be nullptr.
const CellExtra* ExtraOf(const SongExtras* extras, const PatternCell& now, int pattern, int row, int channel);

// The order table the reader makes of a stored one: a song-length byte of 1..128 ends the
// song, and without one trailing entries of pattern 0 are taken as the table's unused rest.
OrderTable OrdersAsRead(const std::array<uint8_t, OrderCount>& stored, uint8_t songLengthByte);
// The patterns a file with this order table stores: one past the highest entry of 63 or less
// (0 when there is none).
int StoredPatternCount(const std::array<uint8_t, OrderCount>& stored);

// "FLT8": eight channels kept as two four-channel patterns each, one after the other, whose
// order table names the first of the two (twice the song's pattern number).
bool IsFlt8Tag(const std::array<uint8_t, 4>& tag);
// The order table as the song names its patterns: the file's, halved for "FLT8".
std::array<uint8_t, OrderCount> SongOrdersOf(const SongExtras& extras);

// The module's order table and pattern count are still what the reader made of the file's
// (whose patterns all fit in the module), so the file's song-length byte and order table
// stand for them.
bool OrdersAsStored(const SongExtras* extras, const Module& m);
// The song length the file gave while OrdersAsStored; 0 otherwise (the song then ends at its
// end marks).
int StoredSongLength(const SongExtras* extras, const Module& m);
