/*
 * Turns a sound file into signed 8-bit mono samples, and samples into a complete file in memory.
 * libsndfile reads through the Cursor callbacks on the caller's open file and writes through the
 * Memory callbacks on the caller's vector. Reading goes in chunks: frames as doubles, averaged to
 * mono, passed through the Resampler when the rate calls for it, then cut to 8 bits until the
 * input ends or the limit is passed. The state behind each callback must stay alive until
 * sf_close.
 */
#include "instrument/sound_files.h"

#include <sndfile.h>
#include <soxr.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "module/file_cursor.h"

namespace {

constexpr sf_count_t ChunkFrames = 1024;

// --- libsndfile reading through the checked cursor --------------------------------------------

FileCursor& CursorOf(void* user) {
    return *static_cast<FileCursor*>(user);
}

sf_count_t CursorLength(void* user) {
    return FileLength(CursorOf(user));
}

sf_count_t CursorTell(void* user) {
    return FilePosition(CursorOf(user));
}

// SEEK_SET leaves base at 0; in a 100-byte file, offset -10 from SEEK_END gives 90. The offset is
// checked before the addition, so a huge one cannot overflow it.
sf_count_t CursorSeek(sf_count_t offset, int whence, void* user) {
    FileCursor& f = CursorOf(user);
    sf_count_t base = 0;
    if (whence == SEEK_CUR) base = FilePosition(f);
    if (whence == SEEK_END) base = CursorLength(user);
    // The cursor addresses 32 bits, more than any sample file that is read needs.
    if (offset > std::numeric_limits<uint32_t>::max() || offset < -base) return -1;
    const sf_count_t target = base + offset;
    if (target > std::numeric_limits<uint32_t>::max()) return -1;
    SeekTo(f, static_cast<uint32_t>(target));
    if (TakeIoResult(f) != 0) return -1;
    return target;
}

sf_count_t CursorRead(void* ptr, sf_count_t count, void* user) {
    FileCursor& f = CursorOf(user);
    const size_t got = count > 0 ? ReadBytes(f, ptr, static_cast<size_t>(count)) : 0;
    // The end of the file is an ordinary answer to libsndfile, not a pending error.
    TakeIoResult(f);
    return static_cast<sf_count_t>(got);
}

// Fills the write slot of the reading callbacks; the file is opened with SFM_READ.
sf_count_t NoWrite(const void*, sf_count_t, void*) {
    return 0;
}

// --- libsndfile writing into memory -------------------------------------------------------------

struct MemoryFile {
    std::vector<uint8_t>* bytes;
    sf_count_t position = 0;
};

MemoryFile& MemoryOf(void* user) {
    return *static_cast<MemoryFile*>(user);
}

sf_count_t MemoryLength(void* user) {
    return static_cast<sf_count_t>(MemoryOf(user).bytes->size());
}

sf_count_t MemoryTell(void* user) {
    return MemoryOf(user).position;
}

// The position may pass the end: MemoryRead then gives 0 bytes, and MemoryWrite fills the gap with
// zeros when it grows the vector.
sf_count_t MemorySeek(sf_count_t offset, int whence, void* user) {
    MemoryFile& m = MemoryOf(user);
    const sf_count_t base = whence == SEEK_CUR ? m.position : whence == SEEK_END ? MemoryLength(user) : 0;
    if (base + offset < 0) return -1;
    m.position = base + offset;
    return m.position;
}

sf_count_t MemoryRead(void* ptr, sf_count_t count, void* user) {
    MemoryFile& m = MemoryOf(user);
    const sf_count_t size = MemoryLength(user);
    const sf_count_t got = std::clamp<sf_count_t>(size - m.position, 0, std::max<sf_count_t>(count, 0));
    if (got > 0) std::memcpy(ptr, m.bytes->data() + m.position, static_cast<size_t>(got));
    m.position += got;
    return got;
}

sf_count_t MemoryWrite(const void* ptr, sf_count_t count, void* user) {
    MemoryFile& m = MemoryOf(user);
    if (count <= 0) return 0;
    const auto end = static_cast<size_t>(m.position + count);
    // Grows only past the end, so a header rewritten at the start leaves the samples behind it in
    // place.
    if (end > m.bytes->size()) m.bytes->resize(end);
    std::memcpy(m.bytes->data() + m.position, ptr, static_cast<size_t>(count));
    m.position += count;
    return count;
}

// A mono mean of -1..1 as a signed 8-bit sample; what is not a number is silence.
int8_t ToSigned8(double value) {
    if (!std::isfinite(value)) return 0;
    // An 8-bit value n arrives as n / 128 and comes back as n; 1.0 would give 128 and is held at
    // 127.
    const double scaled = std::floor(value * 128.0);
    return static_cast<int8_t>(std::clamp(scaled, -128.0, 127.0));
}

int MajorFormat(SoundFormat format) {
    switch (format) {
        case SoundFormat::Wav:
            return SF_FORMAT_WAV | SF_FORMAT_PCM_U8;  // 8-bit WAV data is unsigned
        case SoundFormat::Aiff:
            return SF_FORMAT_AIFF | SF_FORMAT_PCM_S8;
        case SoundFormat::Flac:
            return SF_FORMAT_FLAC | SF_FORMAT_PCM_S8;
    }
    return 0;
}

// --- conversion to the engine's rate -----------------------------------------------------------

constexpr size_t ConvertedChunk = 4096;

// libsoxr's streaming converter from a file's rate to EngineC2RateHz, mono, in doubles.
class Resampler {
public:
    Resampler() = default;
    // The object owns the soxr handle; a copy would delete it a second time.
    Resampler(const Resampler&) = delete;
    Resampler& operator=(const Resampler&) = delete;
    ~Resampler() {
        if (soxr_ != nullptr) soxr_delete(soxr_);
    }

    // Call it once per object, before Feed: it overwrites the handle. The target is the exact
    // engine rate, not the rounded SoundFileRateHz.
    bool Start(double fileRateHz) {
        const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT64_I, SOXR_FLOAT64_I);
        const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
        soxr_error_t error = nullptr;
        soxr_ = soxr_create(fileRateHz, EngineC2RateHz, 1, &error, &io, &quality, nullptr);
        if (error != nullptr && soxr_ != nullptr) {
            soxr_delete(soxr_);
            soxr_ = nullptr;
        }
        return soxr_ != nullptr;
    }
    bool Active() const { return soxr_ != nullptr; }

    // Converts count frames and hands on what comes out; no frames (nullptr) drains the rest.
    template <typename Keep>
    void Feed(const double* frames, size_t count, const Keep& keep) {
        size_t used = 0;
        // One call may take only part of the input and gives at most ConvertedChunk values: 1024
        // frames at 1,000 Hz make about 8,485, more than two full buffers.
        for (;;) {
            size_t taken = 0;
            size_t made = 0;
            const double* in = frames == nullptr ? nullptr : frames + used;
            if (soxr_process(soxr_, in, count - used, &taken, out_.data(), out_.size(), &made) != nullptr)
                return;
            used += taken;
            keep(out_.data(), made);
            // A call that neither takes nor makes anything would repeat forever.
            if (frames != nullptr && taken == 0 && made == 0) return;
            // Draining ends at the first empty result. Feeding ends once all input is taken and
            // the buffer was not filled, since a full one may mean more is waiting.
            if (frames == nullptr ? made == 0 : used >= count && made < out_.size()) return;
        }
    }

private:
    soxr_t soxr_ = nullptr;
    std::array<double, ConvertedChunk> out_{};
};

}  // namespace

// When the file cannot be opened, samples stays as it was; *cut is set only on success. The cursor
// remains the caller's to close.
bool ReadSoundFile(FileCursor& f, std::vector<int8_t>& samples, bool* cut) {
    SF_VIRTUAL_IO io{CursorLength, CursorSeek, CursorRead, NoWrite, CursorTell};
    SF_INFO info{};
    SNDFILE* sound = sf_open_virtual(&io, SFM_READ, &info, &f);
    if (sound == nullptr) return false;
    samples.clear();
    bool more = false;
    // Keeps converted samples up to the longest sample; one past it means the file is longer.
    const auto keep = [&](const double* values, size_t count) {
        for (size_t i = 0; i < count && !more; ++i) {
            // Sample 65,535 is not stored; it sets more, which also ends the reading loop.
            if (samples.size() == MaxSoundFileSamples)
                more = true;
            else
                samples.push_back(ToSigned8(values[i]));
        }
    };
    Resampler resampler;
    // A file that gives no positive rate is taken unconverted, like one already at
    // SoundFileRateHz.
    if (info.samplerate > 0 && info.samplerate != SoundFileRateHz &&
        !resampler.Start(static_cast<double>(info.samplerate))) {
        sf_close(sound);
        return false;
    }
    const int channels = std::max(info.channels, 1);
    std::vector<double> frames(static_cast<size_t>(ChunkFrames) * static_cast<size_t>(channels));
    std::vector<double> mono(static_cast<size_t>(ChunkFrames));
    while (!more) {
        const sf_count_t got = sf_readf_double(sound, frames.data(), ChunkFrames);
        if (got <= 0) break;
        for (sf_count_t i = 0; i < got; ++i) {
            double sum = 0;
            for (int c = 0; c < channels; ++c) sum += frames[static_cast<size_t>(i * channels + c)];
            // The mean keeps the sum within range: 0.5 and -0.25 give 0.125, which becomes sample
            // 16.
            mono[static_cast<size_t>(i)] = sum / channels;
        }
        if (resampler.Active())
            resampler.Feed(mono.data(), static_cast<size_t>(got), keep);
        else
            keep(mono.data(), static_cast<size_t>(got));
    }
    // The converter holds back the last values until it is drained; without this the sample would
    // lose its end.
    if (resampler.Active() && !more) resampler.Feed(nullptr, 0, keep);
    sf_close(sound);
    if (cut != nullptr) *cut = more;
    return true;
}

bool EncodeSoundFile(SoundFormat format, std::span<const int8_t> samples, std::vector<uint8_t>& bytes) {
    bytes.clear();
    MemoryFile memory{&bytes};
    SF_VIRTUAL_IO io{MemoryLength, MemorySeek, MemoryRead, MemoryWrite, MemoryTell};
    SF_INFO info{};
    info.samplerate = SoundFileRateHz;
    info.channels = 1;
    info.format = MajorFormat(format);
    SNDFILE* sound = sf_open_virtual(&io, SFM_WRITE, &info, &memory);
    if (sound == nullptr) return false;
    // Full-scale ints, so every format's 8-bit encoding gives back the very same bytes.
    std::vector<int> wide(samples.size());
    // Puts the sample in the top byte of a 32-bit int: -128 becomes -2,147,483,648, which just
    // fits.
    for (size_t i = 0; i < samples.size(); ++i) wide[i] = static_cast<int>(samples[i]) * (1 << 24);
    const auto count = static_cast<sf_count_t>(wide.size());
    const bool written = sf_write_int(sound, wide.data(), count) == count;
    // sf_close comes first so that the handle is released even after a short write; it also
    // finishes the file, so its result counts.
    return sf_close(sound) == 0 && written;
}
