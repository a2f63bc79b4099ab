/*
 * Holds at most one path: a newer drop replaces one not yet taken.
 */
#include "platform/common/dropped_file.h"

#include <optional>

#include "platform/input.h"

namespace platform {
namespace {

std::optional<std::string> DroppedFile;

}  // namespace

bool DropPending() {
    return DroppedFile.has_value();
}

bool TakeDroppedFile(std::string& path) {
    if (!DroppedFile) return false;
    path = std::move(*DroppedFile);
    // Moving the string out leaves the optional holding a value; this reset makes DropPending
    // false.
    DroppedFile.reset();
    return true;
}

namespace detail {

void PostDroppedFile(const std::string& path) {
    DroppedFile = path;
}

void ResetDroppedFile() {
    DroppedFile.reset();
}

}  // namespace detail
}  // namespace platform
