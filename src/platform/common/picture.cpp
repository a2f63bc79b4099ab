/*
 * Keeps the picture state in static storage: callers draw straight into the frame through its
 * pointer, while palette writes go through a setter that masks them.
 */
#include "platform/common/picture.h"

#include <cstring>

#include "platform/common/bios.h"
#include "platform/video.h"

namespace platform {
namespace {

uint8_t Frame[FrameBytes];
uint8_t Palette[768];
uint8_t VideoModeByte = TextMode;

}  // namespace

uint8_t BiosVideoModeByte() {
    return VideoModeByte;
}
void SetBiosVideoModeByte(uint8_t mode) {
    VideoModeByte = mode;
}
uint8_t* VideoFrameBuffer() {
    return Frame;
}

void VideoSetPaletteEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
    // Six bits are kept per colour, as in the VGA DAC: 64 is stored as 0, not 63.
    Palette[3 * index] = red & 63;
    Palette[3 * index + 1] = green & 63;
    Palette[3 * index + 2] = blue & 63;
}
void VideoGetPaletteEntry(uint8_t index, uint8_t& red, uint8_t& green, uint8_t& blue) {
    red = Palette[3 * index];
    green = Palette[3 * index + 1];
    blue = Palette[3 * index + 2];
}
const uint8_t* VideoPalette() {
    return Palette;
}

namespace detail {

// The mode byte stays as it is; setting it is the caller's step.
void ResetPicture() {
    std::memset(Frame, 0, sizeof Frame);
    std::memcpy(Palette, DefaultVgaPalette(), sizeof Palette);
}

}  // namespace detail
}  // namespace platform
