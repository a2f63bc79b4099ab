/*
 * Resizes a song whose cells lie partly in the module's four tracks and partly in a vector laid
 * out by channel count, and finds which channels hold data.
 */
#include "module/song_channels.h"

#include <algorithm>

void SetChannelCount(SongChannels& s, int count) {
    s.count = static_cast<uint8_t>(std::clamp(count, 1, MaxChannels));
    s.cells.assign(static_cast<size_t>(MaxPatterns * RowsPerPattern * WideChannels(s)), PatternCell{});
}

void ResizeChannels(Module& m, SongChannels& s, int count) {
    count = std::clamp(count, 1, MaxChannels);
    SongChannels resized;
    SetChannelCount(resized, count);
    // Channels present at both widths: 6 to 8 copies up to channel 5 and leaves 6 and 7 empty, 8
    // to 6 drops 6 and 7.
    const int kept = std::min<int>(std::max<int>(s.count, TrackCount), count);
    for (int p = 0; p < MaxPatterns; ++p)
        for (int r = 0; r < RowsPerPattern; ++r) {
            for (int c = TrackCount; c < kept; ++c) CellAt(m, resized, p, r, c) = CellAt(m, s, p, r, c);
            for (int t = count; t < TrackCount; ++t) m.patterns[p][r][t] = PatternCell{};
        }
    // Replaced last, because CellAt finds the old cells by the old count.
    s = std::move(resized);
}

bool HoldsAnythingFrom(const Module& m, const SongChannels& s, int count) {
    const int channels = std::max<int>(s.count, TrackCount);
    for (int p = 0; p < MaxPatterns; ++p)
        for (int r = 0; r < RowsPerPattern; ++r)
            for (int c = std::max(count, 0); c < channels; ++c)
                if (CellAt(m, s, p, r, c) != PatternCell{}) return true;
    return false;
}

// A count of 2 with one note in track 2 gives 4, not 3.
int ChannelsInUse(const Module& m, const SongChannels& s) {
    if (s.count >= TrackCount) return s.count;
    for (int p = 0; p < MaxPatterns; ++p)
        for (const auto& row : m.patterns[p])
            for (int t = s.count; t < TrackCount; ++t)
                if (row[t] != PatternCell{}) return TrackCount;
    return s.count;
}
