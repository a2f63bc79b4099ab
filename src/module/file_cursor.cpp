// The checked read cursor under the module and sample readers.
#include "module/file_cursor.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/safe_file.h"

namespace {

// The cursor addresses 32 bits; a longer file is refused as it could not be read whole.
constexpr uint64_t MaxFileBytes = 0xFFFFFFFFu;

}  // namespace

bool OpenForReading(FileCursor& f, const std::string& hostPath, uint64_t maxBytes) {
    CloseFile(f);
    f.ioResult = 0;
    std::FILE* file = platform::OpenRegularForReading(hostPath);
    if (file == nullptr) return false;
    // Read straight into the vector, a chunk at a time: a chunk buffer on the stack would take
    // all of a small stack (emscripten's default is 64 KiB) and overrun it unseen.
    std::vector<uint8_t> bytes;
    constexpr size_t ChunkBytes = 65536;
    bool failed = false;
    const uint64_t limit = maxBytes < MaxFileBytes ? maxBytes : MaxFileBytes;
    for (;;) {
        const size_t want = static_cast<size_t>(std::min<uint64_t>(ChunkBytes, limit - bytes.size()));
        if (want == 0) {
            // Only a file that may be read whole is refused for its length.
            if (limit == MaxFileBytes && std::fgetc(file) != EOF) {
                errno = EFBIG;
                failed = true;
            }
            break;
        }
        const size_t before = bytes.size();
        bytes.resize(before + want);
        const size_t got = std::fread(bytes.data() + before, 1, want, file);
        bytes.resize(before + got);
        if (got < want) {
            if (std::ferror(file) != 0) {
                errno = EIO;
                failed = true;
            }
            break;
        }
    }
    const int error = errno;
    std::fclose(file);
    if (failed) {
        errno = error;
        return false;
    }
    f.owned = std::move(bytes);
    f.data = f.owned.data();
    f.size = f.owned.size();
    f.open = true;
    return true;
}

void OpenBytes(FileCursor& f, const uint8_t* data, size_t size) {
    CloseFile(f);
    f.ioResult = 0;
    f.data = data;
    f.size = size < MaxFileBytes ? size : MaxFileBytes;
    f.open = true;
}

size_t ReadBytes(FileCursor& f, void* dest, size_t count) {
    if (count == 0) return 0;
    // A seek may leave position beyond size, where the unsigned subtraction would wrap to a huge
    // count. With size 10, position 8 and count 4, 2 bytes are copied, position becomes 10 and the
    // read counts as short.
    const size_t left = f.open && f.position < f.size ? f.size - f.position : 0;
    const size_t got = count < left ? count : left;
    if (got > 0) std::memcpy(dest, f.data + f.position, got);
    f.position += static_cast<uint32_t>(got);
    // A later full read does not clear this, so one TakeIoResult after several reads still reports
    // it.
    if (got < count) f.ioResult = IoReadPastEnd;
    return got;
}

uint32_t FilePosition(FileCursor& f) {
    return f.open ? f.position : 0;
}

int64_t FileLength(FileCursor& f) {
    return f.open ? static_cast<int64_t>(f.size) : 0;
}

void SeekTo(FileCursor& f, uint32_t position) {
    if (!f.open) {
        f.ioResult = IoSeekFailed;
        return;
    }
    f.position = position;
}

int TakeIoResult(FileCursor& f) {
    const int result = f.ioResult;
    f.ioResult = 0;
    return result;
}

// The pending ioResult stays, so it can still be taken after closing; both open functions clear
// it.
void CloseFile(FileCursor& f) {
    f.owned.clear();
    f.owned.shrink_to_fit();
    f.data = nullptr;
    f.size = 0;
    f.position = 0;
    f.open = false;
}
