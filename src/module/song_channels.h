// The channels of a song beyond the module's four tracks. A MOD file may hold 1 to 32
// channels; the module keeps channels 0 to 3 of every pattern as its four tracks, and a song of
// more keeps the cells of channels 4 and up here, pattern by pattern. One song, one count:
// the reader fills both, the writer, the standard engine and the edit path read both.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "module/module.h"

constexpr int MaxChannels = 32;

struct SongChannels {
    uint8_t count = TrackCount;  // 1..32; songs of fewer than four leave the module's other tracks empty
    // Channels 4..count-1 of each of the module's MaxPatterns patterns, row by row:
    // (pattern * RowsPerPattern + row) * (count - 4) + channel - 4. Empty for four or fewer.
    std::vector<PatternCell> cells;

    bool operator==(const SongChannels&) const = default;
};

// Channels past the module's four in each row.
inline int WideChannels(const SongChannels& s) {
    return s.count > TrackCount ? s.count - TrackCount : 0;
}

// The song as four channels: no cells beyond the module's.
inline void MakeFourChannels(SongChannels& s) {
    s.count = TrackCount;
    s.cells.clear();
}

// count channels (1..32): the cells beyond the module's four sized for it, empty.
void SetChannelCount(SongChannels& s, int count);

// Cell (pattern, row, channel) of the song; channel below the song's count (or below 4).
inline PatternCell& CellAt(Module& m, SongChannels& s, int pattern, int row, int channel) {
    if (channel < TrackCount) return m.patterns[pattern][row][channel];
    return s.cells[static_cast<size_t>((pattern * RowsPerPattern + row) * WideChannels(s) + channel -
                                       TrackCount)];
}
inline const PatternCell& CellAt(const Module& m, const SongChannels& s, int pattern, int row, int channel) {
    if (channel < TrackCount) return m.patterns[pattern][row][channel];
    return s.cells[static_cast<size_t>((pattern * RowsPerPattern + row) * WideChannels(s) + channel -
                                       TrackCount)];
}

// The song given count channels (1..32): the cells of the channels it keeps stay, those of the
// channels it drops are gone (the module's tracks past a count below four are emptied).
void ResizeChannels(Module& m, SongChannels& s, int count);
// Whether a channel from count on holds anything (what ResizeChannels(count) would drop).
bool HoldsAnythingFrom(const Module& m, const SongChannels& s, int count);

// The channels a song plays and is written with: its count, or four when it has fewer but
// notes were put into the module's tracks past them.
int ChannelsInUse(const Module& m, const SongChannels& s);
