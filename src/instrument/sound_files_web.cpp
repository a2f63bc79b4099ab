// Sound files of other programs in the browser: the page reads WAV, AIFF and FLAC (through the
// browser's own audio decoder, which also brings them to the engine's rate); WAV and AIFF are written here, laid out as the desktop program
// writes them. FLAC is not written in the browser.
#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "instrument/sound_files.h"
#include "module/file_cursor.h"

// Decodes bytes at the file's own rate into one channel of -1..1 values, mixed to mono by
// the mean of the channels; the count, or -1 when the browser cannot read them.
// clang-format off
EM_ASYNC_JS(int, PageDecodeSound, (const uint8_t* bytes, int length, float* out, int capacity), {
    return await orvanePage.decodeSound(bytes, length, out, capacity);
});
// clang-format on

namespace {

// A mono mean of -1..1 as a signed 8-bit sample; what is not a number is silence.
int8_t ToSigned8(double value) {
    if (!std::isfinite(value)) return 0;
    const double scaled = std::floor(value * 128.0);
    return static_cast<int8_t>(std::clamp(scaled, -128.0, 127.0));
}

}  // namespace

bool ReadSoundFile(FileCursor& f, std::vector<int8_t>& samples, bool* cut) {
    const int64_t length = FileLength(f);
    if (length <= 0) return false;
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    SeekTo(f, 0);
    bytes.resize(ReadBytes(f, bytes.data(), bytes.size()));
    TakeIoResult(f);
    // One value past the longest sample tells that the file is longer.
    std::vector<float> values(MaxSoundFileSamples + 1);
    int got = PageDecodeSound(bytes.data(), static_cast<int>(bytes.size()), values.data(),
                              static_cast<int>(values.size()));
    if (got < 0) return false;
    if (cut != nullptr) *cut = got > static_cast<int>(MaxSoundFileSamples);
    got = std::min(got, static_cast<int>(MaxSoundFileSamples));
    samples.clear();
    for (int i = 0; i < got; ++i) samples.push_back(ToSigned8(values[static_cast<size_t>(i)]));
    return true;
}

namespace {

void PutText(std::vector<uint8_t>& out, const char* text) {
    out.insert(out.end(), text, text + 4);
}
void PutU16LE(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutU32LE(std::vector<uint8_t>& out, uint32_t v) {
    PutU16LE(out, v & 0xFFFF);
    PutU16LE(out, v >> 16);
}
void PutU16BE(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}
void PutU32BE(std::vector<uint8_t>& out, uint32_t v) {
    PutU16BE(out, v >> 16);
    PutU16BE(out, v & 0xFFFF);
}

// RIFF WAVE, unsigned 8-bit mono; an odd count of samples gets a pad byte.
void EncodeWav(std::span<const int8_t> samples, std::vector<uint8_t>& out) {
    const auto count = static_cast<uint32_t>(samples.size());
    const uint32_t pad = count & 1;
    PutText(out, "RIFF");
    PutU32LE(out, 36 + count + pad);
    PutText(out, "WAVE");
    PutText(out, "fmt ");
    PutU32LE(out, 16);
    PutU16LE(out, 1);  // PCM
    PutU16LE(out, 1);  // mono
    PutU32LE(out, SoundFileRateHz);
    PutU32LE(out, SoundFileRateHz);  // bytes a second
    PutU16LE(out, 1);                // bytes a frame
    PutU16LE(out, 8);
    PutText(out, "data");
    PutU32LE(out, count);
    for (int8_t v : samples) out.push_back(static_cast<uint8_t>(v + 128));
    if (pad) out.push_back(0);
}

// AIFF, signed 8-bit mono. An odd count of samples is padded with a silent one, which the
// frame count includes, as the desktop's library writes it.
void EncodeAiff(std::span<const int8_t> samples, std::vector<uint8_t>& out) {
    const auto frames = static_cast<uint32_t>(samples.size() + (samples.size() & 1));
    PutText(out, "FORM");
    PutU32BE(out, 4 + 26 + 16 + frames);
    PutText(out, "AIFF");
    PutText(out, "COMM");
    PutU32BE(out, 18);
    PutU16BE(out, 1);
    PutU32BE(out, frames);
    PutU16BE(out, 8);
    // The rate as an 80-bit extended number: exponent, then the mantissa with its top bit set.
    int exponent = 0;
    while ((uint32_t{SoundFileRateHz} >> (exponent + 1)) != 0) ++exponent;
    const uint64_t mantissa = uint64_t{SoundFileRateHz} << (63 - exponent);
    PutU16BE(out, static_cast<uint32_t>(16383 + exponent));
    PutU32BE(out, static_cast<uint32_t>(mantissa >> 32));
    PutU32BE(out, static_cast<uint32_t>(mantissa));
    PutText(out, "SSND");
    PutU32BE(out, 8 + frames);
    PutU32BE(out, 0);  // offset
    PutU32BE(out, 0);  // block size
    for (int8_t v : samples) out.push_back(static_cast<uint8_t>(v));
    if (frames != samples.size()) out.push_back(0);
}

}  // namespace

bool EncodeSoundFile(SoundFormat format, std::span<const int8_t> samples, std::vector<uint8_t>& bytes) {
    bytes.clear();
    switch (format) {
        case SoundFormat::Wav:
            EncodeWav(samples, bytes);
            return true;
        case SoundFormat::Aiff:
            EncodeAiff(samples, bytes);
            return true;
        case SoundFormat::Flac:
            return false;
    }
    return false;
}
