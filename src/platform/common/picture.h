// The frame buffer, the palette DAC and the BIOS video-mode byte, as both backends keep them.
// Internal to the platform layer.
#pragma once
#include <cstdint>

namespace platform::detail {

// The state a mode set leaves: a black frame buffer and the default palette.
void ResetPicture();

}  // namespace platform::detail
