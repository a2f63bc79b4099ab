/*
 * Writes PCM samples to a sound file whose header is known only at the end. WavOpen puts down a
 * 44-byte header with zero sizes, the write calls append samples and add up dataBytes, and
 * WavCommit writes the finished header over the first one before committing. The write error kept
 * in wav.file decides whether a commit goes ahead.
 */
#include "playback/wav_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "module/byte_order.h"

namespace {

constexpr size_t WavHeaderBytes = 44;
// A RIFF file counts its size in 32 bits.
constexpr uint64_t MaxDataBytes = 0xFFFFFFFFu - (WavHeaderBytes - 8) - 1;

// The RIFF header of a file holding dataBytes bytes of samples at rateHz.
std::array<uint8_t, WavHeaderBytes> WavHeader(const WavFile& wav, uint32_t dataBytes) {
    const uint32_t rateHz = wav.rateHz;
    const auto frameBytes = static_cast<uint16_t>(wav.channels * wav.bitsPerSample / 8);
    std::array<uint8_t, WavHeaderBytes> h{};
    // With 3 data bytes, padded is 4: the RIFF size becomes 36 + 4 = 40 while the data chunk still
    // states 3.
    const uint32_t padded = dataBytes + (dataBytes & 1);  // chunks take an even number of bytes
    std::memcpy(&h[0], "RIFF", 4);
    WriteU32LE(&h[4], static_cast<uint32_t>(WavHeaderBytes - 8) + padded);
    std::memcpy(&h[8], "WAVEfmt ", 8);
    WriteU32LE(&h[16], 16);  // format chunk size
    WriteU16LE(&h[20], 1);   // PCM
    WriteU16LE(&h[22], wav.channels);
    WriteU32LE(&h[24], rateHz);               // frames per second
    WriteU32LE(&h[28], rateHz * frameBytes);  // bytes per second
    WriteU16LE(&h[32], frameBytes);
    WriteU16LE(&h[34], wav.bitsPerSample);  // 8: unsigned, 128 = silence; 16: signed
    std::memcpy(&h[36], "data", 4);
    WriteU32LE(&h[40], dataBytes);
    return h;
}

}  // namespace

bool WavOpen(WavFile& wav, const std::string& path, uint32_t rateHz, platform::Durability durability,
             uint16_t channels, uint16_t bitsPerSample) {
    wav.rateHz = rateHz;
    wav.dataBytes = 0;
    wav.channels = channels;
    wav.bitsPerSample = bitsPerSample;
    if (!platform::SafeOpen(wav.file, path, durability)) return false;
    // The header's sizes are filled in when the length is known.
    const std::array<uint8_t, WavHeaderBytes> header = WavHeader(wav, 0);
    return platform::SafeWrite(wav.file, header.data(), header.size());
}

bool WavWrite(WavFile& wav, const uint8_t* samples, size_t count) {
    // Counted in 64 bits and before the write, so an overlong file is noticed at commit instead of
    // wrapping.
    wav.dataBytes += count;
    return platform::SafeWrite(wav.file, samples, count);
}

bool WavWrite16(WavFile& wav, const int16_t* samples, size_t count) {
    std::array<uint8_t, 1 << 16> bytes;
    bool ok = true;
    for (size_t done = 0; done < count;) {
        // The buffer holds 32768 samples; a count of 40000 goes out as 32768 and then 7232.
        const size_t run = std::min(count - done, bytes.size() / 2);
        for (size_t i = 0; i < run; ++i) WriteU16LE(&bytes[2 * i], static_cast<uint16_t>(samples[done + i]));
        // WavWrite stands left of && so that it runs even after a failure, while ok stays false.
        ok = WavWrite(wav, bytes.data(), 2 * run) && ok;
        done += run;
    }
    return ok;
}

bool WavCommit(WavFile& wav) {
    // An earlier error is kept, since it came first.
    if (wav.dataBytes > MaxDataBytes && wav.file.error == 0) wav.file.error = EFBIG;
    bool ok = wav.file.error == 0;
    if (ok && (wav.dataBytes & 1) != 0) {
        const uint8_t pad = 0;
        ok = platform::SafeWrite(wav.file, &pad, 1);
    }
    if (ok) {
        const std::array<uint8_t, WavHeaderBytes> header =
            WavHeader(wav, static_cast<uint32_t>(wav.dataBytes));
        // Offset 0 replaces the header from WavOpen; the samples behind it stay put.
        ok = platform::SafeWriteAt(wav.file, 0, header.data(), header.size());
    }
    return ok && platform::SafeCommit(wav.file);
}

void WavAbort(WavFile& wav) {
    platform::SafeAbort(wav.file);
}

std::string WavErrorText(const WavFile& wav) {
    return platform::SafeErrorText(wav.file);
}
