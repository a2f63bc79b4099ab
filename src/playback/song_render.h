// A song written to a WAV file as a device plays it: the output routine's very bytes at the
// device's rate, once through the song (or a number of passes), cut at a number of seconds.
// The tools' render command and the program's song export both write through it.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "module/module.h"
#include "playback/wav_file.h"

struct SongExtras;
struct SongChannels;
namespace standard {
class StandardPlayer;
struct PlayerOptions;
}  // namespace standard

struct SongRender {
    WavFile wav;
    uint8_t device = 0;
    uint64_t maxSamples = 0;  // where the render is cut
    uint64_t written = 0;     // samples in the file so far
    bool ended = false;       // the song came to its end
    bool failed = false;      // a write failed; WavErrorText says why
    uint8_t savedDevice = 0;
    uint32_t savedPasses = 0;
    std::vector<uint8_t> buffer;
    // The standard engine's render instead of the design's, when it is given.
    std::shared_ptr<const SongExtras> extras;
    std::shared_ptr<standard::StandardPlayer> player;
    std::vector<int16_t> wideBuffer;
    int frameSamples = 1;  // samples a frame: 2 for a stereo render
};

// Starts writing m to path through device, ending after passes through the song or seconds of
// sound. Playback must be stopped. false when the file cannot be started (WavErrorText says
// why); nothing is playing then and the old file is as it was.
bool StartSongRender(SongRender& r, Module& m, uint8_t device, uint32_t passes, double seconds,
                     const std::string& path);
// The same through the standard engine: 16-bit PCM at the options' rate, mono or stereo (the
// cut counts frames); extras and channels (may be nullptr) give what the module lacks. The
// program's song export and "orvane-mod render --engine standard" both write through it.
bool StartStandardSongRender(SongRender& r, const Module& m, const standard::PlayerOptions& options,
                             uint32_t passes, double seconds, std::shared_ptr<const SongExtras> extras,
                             const SongChannels* channels, const std::string& path);
// Renders and writes the next piece of at most pieceSamples; false once the render is done:
// the song ended, the cut was reached or a write failed.
bool RenderSongPiece(SongRender& r, uint64_t pieceSamples);
// Ends the render: playback stopped, the file committed. false on any failure, now or before,
// and then the old file is as it was.
bool FinishSongRender(SongRender& r);
// Gives up: playback stopped, the old file as it was.
void AbortSongRender(SongRender& r);
