/*
 * Linear scans in which an earlier entry hides any later one it overlaps.
 */
#include "gui/command_tables.h"

bool DispatchKey(std::span<const KeyCommand> table, EventCode code) {
    for (const KeyCommand& k : table) {
        // Both ends are inclusive, so an entry with first equal to last matches one code.
        if (code < k.first || code > k.last) continue;
        k.run(code);
        return true;
    }
    return false;
}

bool DispatchClick(std::span<const ClickCommand> table) {
    for (const ClickCommand& c : table) {
        if (!MouseIn(c.rect)) continue;
        c.run();
        if (c.waits) WaitMouseRelease();
        return true;
    }
    return false;
}
