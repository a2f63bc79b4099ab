// The page's keys (KeyboardEvent.code, the physical position) as PC keys. Pure, so the tests
// check it natively.
#pragma once
#include <string_view>

#include "platform/common/pc_keys.h"

namespace platform::web {

detail::PcKey PcKeyOfCode(std::string_view code);

// The modifiers a key stands for once the page's second keys are read: the desktop takes the
// Alt-F keys (Alt-F4 closes the window, Alt-F2 and Alt-F1 open its own menus), so Ctrl-Shift-F1
// .. Ctrl-Shift-F10 stand for Alt-F1 .. Alt-F10.
detail::KeyModifiers WithSecondKeys(detail::PcKey key, detail::KeyModifiers mods);

}  // namespace platform::web
