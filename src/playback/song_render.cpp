/*
 * Renders a song to a WAV file in pieces, either through the global playback state or through a
 * StandardPlayer held in the SongRender; a set r.player selects the second. After a successful
 * start, RenderSongPiece is called until it returns false, then FinishSongRender or
 * AbortSongRender ends the render. The device path borrows OutputDevice and EndAfterPasses, and
 * only that ending puts them back.
 */
#include "playback/song_render.h"

#include <algorithm>
#include <cmath>

#include "playback/output.h"
#include "playback/sequencer.h"
#include "playback/standard/standard_player.h"

namespace {

void StopRender(SongRender& r) {
    if (r.player) {
        // The player goes first because it was built on a raw pointer into extras. This path never
        // changed the playback globals, so there is nothing to restore.
        r.player.reset();
        r.extras.reset();
        return;
    }
    StopPlayback();
    OutputDevice = r.savedDevice;
    EndAfterPasses = r.savedPasses;
}

}  // namespace

bool StartSongRender(SongRender& r, Module& m, uint8_t device, uint32_t passes, double seconds,
                     const std::string& path) {
    const DeviceRate rate = OutputRate(device);
    r.device = device;
    r.written = 0;
    r.ended = false;
    r.failed = false;
    r.maxSamples = static_cast<uint64_t>(std::floor(seconds * rate.numerator / rate.denominator));
    const auto rateHz = static_cast<uint32_t>(std::lround(double(rate.numerator) / rate.denominator));
    // A render can always be made again: the old file is kept until it is whole, no more.
    if (!WavOpen(r.wav, path, rateHz, platform::Durability::Remakeable)) {
        WavAbort(r.wav);
        return false;
    }
    // Saved only once the file is open, so a failed start leaves the globals untouched.
    r.savedDevice = OutputDevice;
    r.savedPasses = EndAfterPasses;
    OutputDevice = device;
    EndAfterPasses = passes;
    StartRendering(m);
    // A start that was refused leaves Playing at 0, and the first RenderSongPiece then returns
    // false.
    r.ended = Playing == 0;
    return true;
}

bool StartStandardSongRender(SongRender& r, const Module& m, const standard::PlayerOptions& options,
                             uint32_t passes, double seconds, std::shared_ptr<const SongExtras> extras,
                             const SongChannels* channels, const std::string& path) {
    r.written = 0;
    r.ended = false;
    r.failed = false;
    r.frameSamples = options.stereo ? 2 : 1;
    r.maxSamples = static_cast<uint64_t>(std::floor(seconds * options.rateHz));
    // A render can be made again: the file is not waited for on the disk.
    if (!WavOpen(r.wav, path, options.rateHz, platform::Durability::Remakeable,
                 static_cast<uint16_t>(r.frameSamples), 16)) {
        WavAbort(r.wav);
        return false;
    }
    r.extras = std::move(extras);
    r.player = std::make_shared<standard::StandardPlayer>(m, options, r.extras.get(), channels);
    r.player->SetPasses(static_cast<int>(passes));
    return true;
}

bool RenderSongPiece(SongRender& r, uint64_t pieceSamples) {
    if (r.ended || r.failed || r.written >= r.maxSamples) return false;
    if (r.player) {
        const auto want = static_cast<size_t>(std::min(pieceSamples, r.maxSamples - r.written));
        r.wideBuffer.resize(want * static_cast<size_t>(r.frameSamples));
        const size_t got = r.player->Render(r.wideBuffer.data(), want);
        // A short count marks the song's end: 1000 frames for 4096 wanted. A song ending exactly
        // on a piece boundary shows up as 0 frames in the next call.
        r.ended = got < want;
        r.failed = !WavWrite16(r.wav, r.wideBuffer.data(), got * static_cast<size_t>(r.frameSamples));
        r.written += got;
        return !r.ended && !r.failed && r.written < r.maxSamples;
    }
    const auto want = static_cast<int>(std::min(pieceSamples, r.maxSamples - r.written));
    r.buffer.resize(static_cast<size_t>(want));
    RenderOutput(r.buffer.data(), want);
    // Read after RenderOutput, which may reach the song's end. PlayedSamples counts from the
    // start, so earlier pieces are subtracted: 9000 played with 8192 written keeps 808.
    r.ended = Playing == 0;
    // The part after the end of the song is not written.
    const auto keep = static_cast<size_t>(r.ended ? PlayedSamples - r.written : static_cast<uint64_t>(want));
    r.failed = !WavWrite(r.wav, r.buffer.data(), keep);
    r.written += keep;
    return !r.ended && !r.failed && r.written < r.maxSamples;
}

bool FinishSongRender(SongRender& r) {
    StopRender(r);
    // After a failed write the commit is not even tried, so a partial file never replaces the old
    // one.
    if (r.failed || !WavCommit(r.wav)) {
        WavAbort(r.wav);
        return false;
    }
    return true;
}

void AbortSongRender(SongRender& r) {
    StopRender(r);
    WavAbort(r.wav);
}
