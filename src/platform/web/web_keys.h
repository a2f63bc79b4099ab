// The page's keys (KeyboardEvent.code, the physical position) as PC keys. Pure, so the tests
// check it natively.
#pragma once
#include <string_view>

#include "platform/common/pc_keys.h"

namespace platform::web {

detail::PcKey PcKeyOfCode(std::string_view code);

}  // namespace platform::web
