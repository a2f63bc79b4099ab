// The program's entry until the editor lands: shows that the platform works.
#include "platform/input.h"
#include "platform/platform.h"
#include "platform/video.h"

int main() {
    platform::PlatformInit();
    platform::VideoSetMode(platform::PictureMode);
    uint8_t* frame = platform::VideoFrameBuffer();
    for (int y = 0; y < platform::ScreenHeight; ++y)
        for (int x = 0; x < platform::ScreenWidth; ++x) frame[y * platform::ScreenWidth + x] = static_cast<uint8_t>(x ^ y);
    while (!platform::KeyPressed()) platform::WaitForInput(platform::UntilNextPicture);
    platform::VideoSetMode(platform::TextMode);
    platform::PlatformShutdown();
    return 0;
}
