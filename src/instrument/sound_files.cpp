#include "instrument/sound_files.h"

#include <sndfile.h>

#include <algorithm>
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
    if (end > m.bytes->size()) m.bytes->resize(end);
    std::memcpy(m.bytes->data() + m.position, ptr, static_cast<size_t>(count));
    m.position += count;
    return count;
}

// A mono mean of -1..1 as a signed 8-bit sample; what is not a number is silence.
int8_t ToSigned8(double value) {
    if (!std::isfinite(value)) return 0;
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

}  // namespace

bool ReadSoundFile(FileCursor& f, std::vector<int8_t>& samples) {
    SF_VIRTUAL_IO io{CursorLength, CursorSeek, CursorRead, NoWrite, CursorTell};
    SF_INFO info{};
    SNDFILE* sound = sf_open_virtual(&io, SFM_READ, &info, &f);
    if (sound == nullptr) return false;
    samples.clear();
    const int channels = std::max(info.channels, 1);
    std::vector<double> frames(static_cast<size_t>(ChunkFrames) * static_cast<size_t>(channels));
    while (samples.size() < MaxSoundFileSamples) {
        const sf_count_t want = std::min<sf_count_t>(ChunkFrames, MaxSoundFileSamples - samples.size());
        const sf_count_t got = sf_readf_double(sound, frames.data(), want);
        if (got <= 0) break;
        for (sf_count_t i = 0; i < got; ++i) {
            double sum = 0;
            for (int c = 0; c < channels; ++c) sum += frames[static_cast<size_t>(i * channels + c)];
            samples.push_back(ToSigned8(sum / channels));
        }
    }
    sf_close(sound);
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
    for (size_t i = 0; i < samples.size(); ++i) wide[i] = static_cast<int>(samples[i]) * (1 << 24);
    const auto count = static_cast<sf_count_t>(wide.size());
    const bool written = sf_write_int(sound, wide.data(), count) == count;
    return sf_close(sound) == 0 && written;
}
