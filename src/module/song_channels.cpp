#include "module/song_channels.h"

#include <algorithm>

void SetChannelCount(SongChannels& s, int count) {
    s.count = static_cast<uint8_t>(std::clamp(count, 1, MaxChannels));
    s.cells.assign(static_cast<size_t>(MaxPatterns * RowsPerPattern * WideChannels(s)), PatternCell{});
}

int ChannelsInUse(const Module& m, const SongChannels& s) {
    if (s.count >= TrackCount) return s.count;
    for (int p = 0; p < MaxPatterns; ++p)
        for (const auto& row : m.patterns[p])
            for (int t = s.count; t < TrackCount; ++t)
                if (row[t] != PatternCell{}) return TrackCount;
    return s.count;
}
