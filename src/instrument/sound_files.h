// Sound files of other programs (WAV, AIFF, FLAC) as samples. They are read and written
// through libsndfile and brought to the engine's rate with libsoxr, in a library of its own
// that only the programs loading samples link, so the tools that never touch a sample do not
// load them.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

struct FileCursor;

enum class SoundFormat : uint8_t { Wav, Aiff, Flac };

constexpr uint32_t MaxSoundFileSamples = 65534;

// The rate at which the engine plays a sample at C-2: C-2 has step 256 (SemitoneSteps[0] >> 5),
// and the mixer moves on (step >> 1) / 256 = 0.5 sample bytes per output sample, so the
// speaker's and the Covox's 1,193,182 / 72 Hz give 8,285.99 sample bytes a second.
constexpr double EngineC2RateHz = 1193182.0 / 72 * (256 >> 1) / 256;
// The same in whole samples a second, as sound files record it; a file at this rate is taken
// as it is, so saving a sample and loading it back gives the very same bytes.
constexpr int SoundFileRateHz = 8286;

// Reads the sound file open in f: its channels mixed to mono, converted to EngineC2RateHz, as
// signed 8-bit samples, at most MaxSoundFileSamples of them; *cut (when given) tells whether
// there was more. false when libsndfile cannot read it.
bool ReadSoundFile(FileCursor& f, std::vector<int8_t>& samples, bool* cut = nullptr);
// A whole 8-bit mono file at SoundFileRateHz holding samples; false when it cannot be made.
bool EncodeSoundFile(SoundFormat format, std::span<const int8_t> samples, std::vector<uint8_t>& bytes);
