/*
 * Decides whether what a MOD file stored still stands for the module's present contents. The
 * reader's result is kept or worked out again and compared with the module, so no edit has to set
 * a flag: a difference alone makes the stored value drop out. For the order table the path runs
 * through SongOrdersOf, StoredPatternCount and OrdersAsRead.
 */
#include "module/song_extras.h"

#include <algorithm>

const CellExtra* ExtraOf(const SongExtras* extras, const PatternCell& now, int pattern, int row,
                         int channel) {
    if (extras == nullptr || extras->cells.empty()) return nullptr;
    const uint32_t cell = CellIndex(pattern, row, channel);
    // Needs the cells in ascending order of cell; out of order, an extra that exists could be
    // missed.
    const auto it = std::lower_bound(extras->cells.begin(), extras->cells.end(), cell,
                                     [](const CellExtra& e, uint32_t v) { return e.cell < v; });
    if (it == extras->cells.end() || it->cell != cell) return nullptr;
    return it->made == now ? &*it : nullptr;
}

OrderTable OrdersAsRead(const std::array<uint8_t, OrderCount>& stored, uint8_t songLengthByte) {
    OrderTable orders = stored;
    // Length 3 keeps entries 0 to 2 and marks the rest. Without a usable length, 0 1 0 0 ...
    // becomes 0 1 and end marks; k stops at 1, so entry 0 stays even in a table of zeros.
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

bool IsFlt8Tag(const std::array<uint8_t, 4>& tag) {
    return tag == std::array<uint8_t, 4>{'F', 'L', 'T', '8'};
}

std::array<uint8_t, OrderCount> SongOrdersOf(const SongExtras& extras) {
    std::array<uint8_t, OrderCount> orders = extras.fileOrders;
    if (IsFlt8Tag(extras.tag))
        for (uint8_t& entry : orders) entry = static_cast<uint8_t>(entry / 2);
    return orders;
}

bool OrdersAsStored(const SongExtras* extras, const Module& m) {
    if (extras == nullptr) return false;
    const std::array<uint8_t, OrderCount> orders = SongOrdersOf(*extras);
    const int stored = StoredPatternCount(orders);
    return stored >= 1 && stored <= MaxPatterns && m.patternCount == stored &&
           m.orders == OrdersAsRead(orders, extras->songLengthByte);
}

int StoredSongLength(const SongExtras* extras, const Module& m) {
    if (!OrdersAsStored(extras, m)) return 0;
    const uint8_t length = extras->songLengthByte;
    return length >= 1 && length <= OrderCount ? length : 0;
}
