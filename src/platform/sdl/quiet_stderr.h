// While one is alive, what the libraries under SDL write to standard error while they look
// for a sound card or a display goes nowhere: a machine without them is not a failure, and the
// program says itself, in one line, what it did not find.
#pragma once

namespace platform::sdl {

struct QuietStderr {
    QuietStderr();
    ~QuietStderr();
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;
    int saved = -1;
};

}  // namespace platform::sdl
