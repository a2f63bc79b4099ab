// The checked read cursor under the module and sample readers.
#include "module/file_cursor.h"

#include <sys/stat.h>

#include "platform/safe_file.h"

bool OpenForReading(FileCursor& f, const std::string& hostPath) {
    f.ioResult = 0;
    f.file = platform::OpenRegularForReading(hostPath);
    return f.file != nullptr;
}

size_t ReadBytes(FileCursor& f, void* dest, size_t count) {
    if (count == 0) return 0;
    if (f.file == nullptr) {
        f.ioResult = IoReadPastEnd;
        return 0;
    }
    const size_t got = std::fread(dest, 1, count, f.file);
    if (got < count) {
        f.ioResult = IoReadPastEnd;
        std::clearerr(f.file);
    }
    return got;
}

uint32_t FilePosition(FileCursor& f) {
    if (f.file == nullptr) return 0;
    const long pos = std::ftell(f.file);
    return pos < 0 ? 0 : static_cast<uint32_t>(pos);
}

int64_t FileLength(FileCursor& f) {
    struct stat st {};
    if (f.file == nullptr || fstat(fileno(f.file), &st) != 0) return 0;
    return st.st_size;
}

void SeekTo(FileCursor& f, uint32_t position) {
    if (f.file == nullptr || std::fseek(f.file, static_cast<long>(position), SEEK_SET) != 0)
        f.ioResult = IoSeekFailed;
}

int TakeIoResult(FileCursor& f) {
    const int result = f.ioResult;
    f.ioResult = 0;
    return result;
}

void CloseFile(FileCursor& f) {
    if (f.file != nullptr) std::fclose(f.file);
    f.file = nullptr;
}
