// Translation of SDL keys into what the PC keyboard and its BIOS deliver.
#pragma once
#include <SDL.h>

#include <cstdint>

#include "platform/common/pc_keys.h"

namespace platform::sdl {

using detail::BiosKey;
using detail::PcKey;
PcKey PcKeyOf(SDL_Scancode scancode);

// SDL's modifier state as the PC keyboard's BIOS takes it (AltGr is not Alt).
detail::KeyModifiers ModifiersOf(uint16_t mods);

// keycode is the key in the user's layout (it gives the letter of Ctrl-letter); mods the
// SDL modifier state. A printable key is FromText: its character comes with the text event.
BiosKey BiosKeyOf(SDL_Scancode scancode, SDL_Keycode keycode, uint16_t mods);

}  // namespace platform::sdl
