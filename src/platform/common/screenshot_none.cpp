// Screenshots where libpng is not at hand (the browser build): none are written.
#include "platform/screenshot.h"

namespace platform {

bool WriteIndexedPng(const std::string&, const uint8_t*, const uint8_t*, std::string* errorText) {
    if (errorText) *errorText = "this build writes no pictures";
    return false;
}

bool ReadIndexedPng(const std::string&, uint8_t*, uint8_t*) {
    return false;
}

}  // namespace platform
