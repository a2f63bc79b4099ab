// The SDL backend's parts that need no display or device: where the picture goes in a window
// of any size, where the pointer falls on it, how the stream reaches the device, and the
// libraries' output kept off the terminal.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "platform/sdl/hold_resampler.h"
#include "platform/sdl/picture_fit.h"
#include "platform/sdl/quiet_stderr.h"

namespace {

using platform::sdl::DrawableToPicture;
using platform::sdl::FitPicture;
using platform::sdl::HoldResampler;
using platform::sdl::PictureRect;
using platform::sdl::PictureToDrawable;

TEST(PictureFit, LargestWholeScaleCentredOrShrunkWhole) {
    struct Case {
        int w, h;
        PictureRect expected;
    };
    // clang-format off
    const Case cases[] = {
        { 320,  200, {  0,   0,  320,  200}},
        { 960,  600, {  0,   0,  960,  600}},
        { 959,  600, {159, 100,  640,  400}},
        {1280, 1024, {  0, 112, 1280,  800}},
        {1920, 1080, {160,  40, 1600, 1000}},
        {1000,  300, {340,  50,  320,  200}},
        // Smaller than the picture: shrunk, proportions kept, still whole.
        { 160,  100, {  0,   0,  160,  100}},
        { 300,  200, {  0,   6,  300,  187}},
        { 320,  150, { 40,   0,  240,  150}},
    };
    // clang-format on
    for (const Case& c : cases) {
        const PictureRect r = FitPicture(c.w, c.h);
        EXPECT_EQ(r.x, c.expected.x) << c.w << "x" << c.h;
        EXPECT_EQ(r.y, c.expected.y) << c.w << "x" << c.h;
        EXPECT_EQ(r.w, c.expected.w) << c.w << "x" << c.h;
        EXPECT_EQ(r.h, c.expected.h) << c.w << "x" << c.h;
    }
}

TEST(PictureFit, PointerOverTheScaledPictureAndBorders) {
    const PictureRect r{160, 40, 1600, 1000};  // scale 5 on 1920x1080
    struct Case {
        int dx, dy, px, py;
    };
    // clang-format off
    const Case cases[] = {
        { 160,   40,   0,   0},
        { 164,   44,   0,   0},
        { 165,   45,   1,   1},
        {1759, 1039, 319, 199},
        {   0,    0,   0,   0},  // the black border clamps to the edge
        {1919, 1079, 319, 199},
    };
    // clang-format on
    for (const Case& c : cases) {
        int px = -1, py = -1;
        DrawableToPicture(r, c.dx, c.dy, px, py);
        EXPECT_EQ(px, c.px) << c.dx << "," << c.dy;
        EXPECT_EQ(py, c.py) << c.dx << "," << c.dy;
    }
    float x = 0, y = 0;
    PictureToDrawable(r, 0.5f, 0.5f, x, y);
    EXPECT_FLOAT_EQ(x, 162.5f);
    EXPECT_FLOAT_EQ(y, 42.5f);
}

TEST(QuietStderr, LibraryOutputGoesNowhereWhileItLastsAndTheTerminalComesBack) {
    testing::internal::CaptureStderr();
    std::fputs("before ", stderr);
    {
        const platform::sdl::QuietStderr quiet;
        std::fputs("library chatter ", stderr);
        EXPECT_EQ(::write(STDERR_FILENO, "raw ", 4), 4);
    }
    std::fputs("after", stderr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "before after");
}

// The stream as a counter, with every pull's size kept.
std::vector<int> Pulls;
int NextValue = 0;
void CountingPull(uint8_t* out, int count) {
    Pulls.push_back(count);
    for (int i = 0; i < count; ++i) out[i] = static_cast<uint8_t>(NextValue++);
}
void ResetStream() {
    Pulls.clear();
    NextValue = 0;
}

TEST(HoldResampler, EachStreamSampleHeldForItsTime) {
    ResetStream();
    HoldResampler r;
    std::vector<int16_t> out(12);
    // 16,000 Hz onto 48,000 Hz: every sample lasts three frames; the first frames hold the
    // level the device started with.
    Render(r, out.data(), 12, 16000, 1, 48000, CountingPull);
    const int16_t expected[12] = {0,      0,      0,      -25600, -25600, -25600,
                                  -25400, -25400, -25400, -25200, -25200, -25200};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(out[i], expected[i]) << i;
    EXPECT_EQ(platform::sdl::DeviceLevel(255), 25400);
}

TEST(HoldResampler, PullsOnlyWhatTheFramesReachInPiecesOfOneTick) {
    ResetStream();
    HoldResampler r;
    std::vector<int16_t> out(512);
    // The timer's rate onto an 8,000 Hz device: 512 frames reach 1,060 samples.
    Render(r, out.data(), 512, 1193182, 72, 8000, CountingPull);
    EXPECT_EQ(Pulls, (std::vector<int>{336, 336, 336, 52}));

    // A second of frames at 48,000 Hz, taken 480 at a time, moves on by the second's samples.
    ResetStream();
    r = HoldResampler{};
    std::vector<int16_t> frames(480);
    for (int k = 0; k < 100; ++k) Render(r, frames.data(), 480, 1193182, 72, 48000, CountingPull);
    EXPECT_EQ(NextValue, 16571);
}

TEST(HoldResampler, OutputDoesNotDependOnHowTheDeviceSplitsItsBuffers) {
    ResetStream();
    HoldResampler whole;
    std::vector<int16_t> once(1000);
    Render(whole, once.data(), 1000, 1000000, 59, 44100, CountingPull);

    ResetStream();
    HoldResampler split;
    std::vector<int16_t> pieces(1000);
    int done = 0;
    for (int size : {1, 7, 512, 480}) {
        Render(split, pieces.data() + done, size, 1000000, 59, 44100, CountingPull);
        done += size;
    }
    EXPECT_EQ(once, pieces);
}

}  // namespace
