// The audio stream pulled on a thread of its own, as the SDL device or the silent timer does,
// while a screen runs on the test's thread: under ThreadSanitizer a shared field touched without
// an atomic access shows up as a race.
#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "platform/audio.h"

// Pulls the stream until it goes out of scope.
class AudioThread {
public:
    AudioThread()
        : thread([this] {
              std::vector<uint8_t> out(336);
              while (!stop) {
                  platform::AudioPull(out.data(), static_cast<int>(out.size()));
                  ++pulls;
                  std::this_thread::sleep_for(std::chrono::microseconds(50));
              }
          }) {}
    ~AudioThread() {
        stop = true;
        thread.join();
    }
    AudioThread(const AudioThread&) = delete;
    AudioThread& operator=(const AudioThread&) = delete;
    std::atomic<int> pulls{0};

private:
    std::atomic<bool> stop{false};
    std::thread thread;
};
