// The web backend's sound: the page's Web Audio node pulls the stream through the exports
// below; until it runs (it starts with the first key or click) or where the browser has no
// Web Audio, the waits pull what time consumes, unheard. Internal to the web backend.
#pragma once
#include <cstdint>

namespace platform::web {

// Called by every wait with the page's clock (ms): pulls the samples due while no node plays.
void AudioCatchUp(double nowMs);
void AudioReset();

}  // namespace platform::web

extern "C" {
// The page's audio context runs at rateHz (known when it is made, before its node plays).
void orvane_web_audio_rate(int rateHz);
// The page's audio node began playing at rateHz.
void orvane_web_audio_started(int rateHz);
// frames signed 16-bit samples of the stream at the node's rate; the pointer stays valid
// until the next call.
int16_t* orvane_web_audio_render(int frames);
// 1 while something plays (a handler is set), else 0.
int orvane_web_audio_playing();
// Counts the program's starts and stops of sound: what the page has buffered ahead of one is
// dropped, so that a stop is heard at once and a start is not queued behind the old stream.
int orvane_web_audio_changes();
}
