#include "module/song_extras.h"

#include <algorithm>

const CellExtra* ExtraOf(const SongExtras* extras, const PatternCell& now, int pattern, int row,
                         int channel) {
    if (extras == nullptr || extras->cells.empty()) return nullptr;
    const uint32_t cell = CellIndex(pattern, row, channel);
    const auto it = std::lower_bound(extras->cells.begin(), extras->cells.end(), cell,
                                     [](const CellExtra& e, uint32_t v) { return e.cell < v; });
    if (it == extras->cells.end() || it->cell != cell) return nullptr;
    return it->made == now ? &*it : nullptr;
}

OrderTable OrdersAsRead(const std::array<uint8_t, OrderCount>& stored, uint8_t songLengthByte) {
    OrderTable orders = stored;
    if (songLengthByte >= 1 && songLengthByte <= OrderCount)
        std::fill(orders.begin() + songLengthByte, orders.end(), EndOfSong);
    else
        for (int k = OrderCount - 1; k >= 1 && orders[k] == 0; --k) orders[k] = EndOfSong;
    return orders;
}

int StoredPatternCount(const std::array<uint8_t, OrderCount>& stored) {
    int count = 0;
    for (const uint8_t entry : stored)
        if (entry <= 63 && entry >= count) count = entry + 1;
    return count;
}

bool OrdersAsStored(const SongExtras* extras, const Module& m) {
    if (extras == nullptr) return false;
    const int stored = StoredPatternCount(extras->fileOrders);
    return stored >= 1 && stored <= MaxPatterns && m.patternCount == stored &&
           m.orders == OrdersAsRead(extras->fileOrders, extras->songLengthByte);
}

int StoredSongLength(const SongExtras* extras, const Module& m) {
    if (!OrdersAsStored(extras, m)) return 0;
    const uint8_t length = extras->songLengthByte;
    return length >= 1 && length <= OrderCount ? length : 0;
}
