// Sound files of other programs (WAV, AIFF, FLAC) as samples. They are read and written
// through libsndfile, in a library of its own that only the programs loading samples link,
// so the tools that never touch a sample do not load it.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

struct FileCursor;

enum class SoundFormat : uint8_t { Wav, Aiff, Flac };

constexpr uint32_t MaxSoundFileSamples = 65534;
constexpr int SoundFileRateHz = 8363;  // the rate at which a module sample sounds at C-2

// Reads the sound file open in f: its channels mixed to mono, as signed 8-bit samples, at most
// MaxSoundFileSamples of them. false when libsndfile cannot read it.
bool ReadSoundFile(FileCursor& f, std::vector<int8_t>& samples);
// A whole 8-bit mono file at SoundFileRateHz holding samples; false when it cannot be made.
bool EncodeSoundFile(SoundFormat format, std::span<const int8_t> samples, std::vector<uint8_t>& bytes);
