// The waiting services of the backends on the real clock, over the shared wait loop.
#include "platform/common/backend.h"
#include "platform/common/host_events.h"
#include "platform/input.h"
#include "platform/video.h"

namespace platform {
namespace detail {
namespace {

constexpr double IdleWaitMs = 250;

}  // namespace

void StartClockedWaits() {
    // What the host posted before the platform started (a file the page took while the program
    // loaded) is kept for the program.
    ResetHostEvents(true);
}

void BackendPollInput() {
    PumpPending();
}

void BackendKeyRead(const BufferedKey& key) {
    NoteKeyRead(key);
}

}  // namespace detail

void VideoWaitRetrace() {
    detail::WaitUntil(detail::NextPictureMs(), false);
    detail::ShowPictureIfDue();
}

void WaitForInput(int timeoutMs) {
    detail::BackendWaitsForInput();
    const double now = detail::BackendNowMs();
    double deadline = timeoutMs < 0 ? detail::NextPictureMs() : now + timeoutMs;
    // Nobody draws while the program waits for input: once the picture is shown, sleep until
    // input comes instead of waking for every picture.
    if (timeoutMs < 0 && detail::BackendPictureShown()) deadline = now + detail::IdleWaitMs;
    detail::WaitUntil(deadline, true);
}

void Delay(int ms) {
    if (ms <= 0) return;
    detail::WaitUntil(detail::BackendNowMs() + ms, false);
}

}  // namespace platform
