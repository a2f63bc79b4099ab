// A file read through a checked cursor over its bytes in memory: a read past the end gives
// back only the bytes that exist and raises the pending I/O result, never touching memory
// beyond the destination. Reading the result clears it, as the runtime's IOResult did.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr int IoReadPastEnd = 100;  // the runtime's "disk read error"
constexpr int IoSeekFailed = 25;

struct FileCursor {
    std::vector<uint8_t> owned;  // the file's bytes, when it was opened by name
    const uint8_t* data = nullptr;
    size_t size = 0;
    uint32_t position = 0;
    bool open = false;
    int ioResult = 0;  // pending I/O result, 0 = none
};

// Reads an existing file (name is a host path) into memory, at most its first maxBytes (a
// reader that never looks further needs no more); false, with errno set, when it cannot be
// opened or read.
bool OpenForReading(FileCursor& f, const std::string& hostPath, uint64_t maxBytes = UINT32_MAX);
// Reads from size bytes at data, which stay the caller's and must outlive the cursor's use.
void OpenBytes(FileCursor& f, const uint8_t* data, size_t size);
// Reads up to count bytes into dest; returns how many were read. A short read leaves the rest
// of dest as it was and sets the pending I/O result.
size_t ReadBytes(FileCursor& f, void* dest, size_t count);
uint32_t FilePosition(FileCursor& f);
// The length of the open file in bytes; 0 without a file.
int64_t FileLength(FileCursor& f);
// Seeking beyond the end is allowed; the next read then finds nothing.
void SeekTo(FileCursor& f, uint32_t position);
// The pending I/O result, which is cleared by reading it.
int TakeIoResult(FileCursor& f);
void CloseFile(FileCursor& f);
