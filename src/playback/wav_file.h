// The sound files of the program and its tools: 8-bit unsigned mono WAV (the design's engine)
// or 16-bit signed PCM, mono or stereo (the standard engine), written through the safe-write
// path.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/safe_file.h"

struct WavFile {
    platform::SafeFile file;
    uint32_t rateHz = 0;
    uint64_t dataBytes = 0;
    uint16_t channels = 1;
    uint16_t bitsPerSample = 8;
};

// Starts writing path; until WavCommit the old file stays as it was. false when the file
// cannot be started (WavErrorText says why).
bool WavOpen(WavFile& wav, const std::string& path, uint32_t rateHz,
             platform::Durability durability = platform::Durability::Durable, uint16_t channels = 1,
             uint16_t bitsPerSample = 8);
bool WavWrite(WavFile& wav, const uint8_t* samples, size_t count);
// 16-bit samples, little-endian in the file.
bool WavWrite16(WavFile& wav, const int16_t* samples, size_t count);
// Fills in the header and replaces the target; false on any failure, now or before: then
// WavAbort leaves the old file as it was.
bool WavCommit(WavFile& wav);
// Gives up, leaving the target as it was.
void WavAbort(WavFile& wav);
std::string WavErrorText(const WavFile& wav);
