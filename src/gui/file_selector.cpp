#include "gui/file_selector.h"

std::string LastMask;

// The selector comes with the dialogs; until then every choice is a cancel.
std::string SelectFile(std::string_view, std::string_view mask) {
    LastMask = std::string(mask.substr(0, 127));
    return {};
}
