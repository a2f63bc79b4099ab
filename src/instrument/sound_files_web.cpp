// Sound files of other programs in the browser: the page's own audio decoder reads WAV, AIFF
// and FLAC; writing them is left to the desktop program.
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

bool ReadSoundFile(FileCursor& f, std::vector<int8_t>& samples) {
    const int64_t length = FileLength(f);
    if (length <= 0) return false;
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    SeekTo(f, 0);
    bytes.resize(ReadBytes(f, bytes.data(), bytes.size()));
    TakeIoResult(f);
    std::vector<float> values(MaxSoundFileSamples);
    const int got = PageDecodeSound(bytes.data(), static_cast<int>(bytes.size()), values.data(),
                                    static_cast<int>(values.size()));
    if (got < 0) return false;
    samples.clear();
    for (int i = 0; i < got; ++i) samples.push_back(ToSigned8(values[static_cast<size_t>(i)]));
    return true;
}

bool EncodeSoundFile(SoundFormat, std::span<const int8_t>, std::vector<uint8_t>&) {
    return false;
}
