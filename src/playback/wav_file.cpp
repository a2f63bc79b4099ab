#include "playback/wav_file.h"

#include <array>
#include <cerrno>
#include <cstring>

#include "module/byte_order.h"

namespace {

constexpr size_t WavHeaderBytes = 44;
// A RIFF file counts its size in 32 bits.
constexpr uint64_t MaxDataBytes = 0xFFFFFFFFu - (WavHeaderBytes - 8) - 1;

// The RIFF header of a file holding dataBytes samples at rateHz (one byte each).
std::array<uint8_t, WavHeaderBytes> WavHeader(uint32_t rateHz, uint32_t dataBytes) {
    std::array<uint8_t, WavHeaderBytes> h{};
    const uint32_t padded = dataBytes + (dataBytes & 1);  // chunks take an even number of bytes
    std::memcpy(&h[0], "RIFF", 4);
    WriteU32LE(&h[4], static_cast<uint32_t>(WavHeaderBytes - 8) + padded);
    std::memcpy(&h[8], "WAVEfmt ", 8);
    WriteU32LE(&h[16], 16);      // format chunk size
    WriteU16LE(&h[20], 1);       // PCM
    WriteU16LE(&h[22], 1);       // mono
    WriteU32LE(&h[24], rateHz);  // samples per second
    WriteU32LE(&h[28], rateHz);  // bytes per second
    WriteU16LE(&h[32], 1);       // bytes per sample
    WriteU16LE(&h[34], 8);       // bits per sample: unsigned, 128 = silence
    std::memcpy(&h[36], "data", 4);
    WriteU32LE(&h[40], dataBytes);
    return h;
}

}  // namespace

bool WavOpen(WavFile& wav, const std::string& path, uint32_t rateHz, platform::Durability durability) {
    wav.rateHz = rateHz;
    wav.dataBytes = 0;
    if (!platform::SafeOpen(wav.file, path, durability)) return false;
    // The header's sizes are filled in when the length is known.
    const std::array<uint8_t, WavHeaderBytes> header = WavHeader(rateHz, 0);
    return platform::SafeWrite(wav.file, header.data(), header.size());
}

bool WavWrite(WavFile& wav, const uint8_t* samples, size_t count) {
    wav.dataBytes += count;
    return platform::SafeWrite(wav.file, samples, count);
}

bool WavCommit(WavFile& wav) {
    if (wav.dataBytes > MaxDataBytes && wav.file.error == 0) wav.file.error = EFBIG;
    bool ok = wav.file.error == 0;
    if (ok && (wav.dataBytes & 1) != 0) {
        const uint8_t pad = 0;
        ok = platform::SafeWrite(wav.file, &pad, 1);
    }
    if (ok) {
        const std::array<uint8_t, WavHeaderBytes> header =
            WavHeader(wav.rateHz, static_cast<uint32_t>(wav.dataBytes));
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
