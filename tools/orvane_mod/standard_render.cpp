// orvane-mod render --engine standard: the song through the standard engine, written as 16-bit
// PCM at any rate, mono or stereo.
#include <cmath>
#include <iostream>
#include <vector>

#include "common/tool_module.h"
#include "playback/wav_file.h"
#include "orvane_mod/subcommands.h"
#include "playback/standard/standard_player.h"

// Pulls frames from a StandardPlayer piece by piece into a WAV file until the song ends or the
// length limit is met. The file is committed only after every write has succeeded; a failure to
// open, write or commit prints the reason, aborts the file and returns 1.
int RenderStandard(const StandardRender& render, const Module& m, const SongExtras& extras,
                   const SongChannels& songChannels) {
    standard::PlayerOptions options;
    options.rateHz = render.rateHz;
    options.stereo = render.stereo;
    options.separationPercent = render.separationPercent;
    standard::StandardPlayer player(m, options, &extras, &songChannels);
    player.SetPasses(render.loops);

    const uint16_t channels = render.stereo ? 2 : 1;
    WavFile wav;
    // A render can be made again: the file is not waited for on the disk, as the design's.
    if (!WavOpen(wav, render.out, render.rateHz, platform::Durability::Remakeable, channels, 16)) {
        std::cerr << "orvane-mod render: cannot write " << render.out << ": " << WavErrorText(wav) << "\n";
        // Comes after the message, which still needs the error text from wav.
        WavAbort(wav);
        return 1;
    }
    // Needs 64 bits: a day at 96000 Hz is 8294400000 frames.
    const auto maxFrames = static_cast<uint64_t>(std::floor(render.seconds * render.rateHz));
    constexpr size_t ChunkFrames = 1 << 14;
    std::vector<int16_t> buffer(ChunkFrames * channels);
    uint64_t written = 0;
    bool ok = true;
    while (ok && written < maxFrames) {
        // The last piece is cut to the limit: 40000 frames are asked for as 16384, 16384 and 7232.
        const size_t want = static_cast<size_t>(std::min<uint64_t>(ChunkFrames, maxFrames - written));
        const size_t got = player.Render(buffer.data(), want);
        ok = WavWrite16(wav, buffer.data(), got * channels);
        written += got;
        // Fewer frames than asked means the song is over; the short piece has already gone to
        // WavWrite16.
        if (got < want) break;
    }
    if (!ok || !WavCommit(wav)) {
        std::cerr << "orvane-mod render: cannot write " << render.out << ": " << WavErrorText(wav) << "\n";
        WavAbort(wav);
        return 1;
    }
    std::cout << "samples written: " << written << "\n"
              << "duration: " << double(written) / render.rateHz << " s at " << render.rateHz << " Hz"
              << (render.stereo ? " stereo" : " mono") << ", 16 bits\n"
              << "ticks: " << player.TicksPlayed() << "\n";
    return 0;
}
