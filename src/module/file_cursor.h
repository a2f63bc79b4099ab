// A file opened for reading through a checked cursor: a read past the end gives back only the
// bytes that exist and raises the pending I/O result, never touching memory beyond the
// destination. Reading the result clears it, as the runtime's IOResult did.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

constexpr int IoReadPastEnd = 100;  // the runtime's "disk read error"
constexpr int IoSeekFailed = 25;

struct FileCursor {
    std::FILE* file = nullptr;
    int ioResult = 0;  // pending I/O result, 0 = none
};

// Opens an existing file for reading (name is a host path); false when it cannot.
bool OpenForReading(FileCursor& f, const std::string& hostPath);
// Reads up to count bytes into dest; returns how many were read. A short read leaves the rest
// of dest as it was and sets the pending I/O result.
size_t ReadBytes(FileCursor& f, void* dest, size_t count);
uint32_t FilePosition(FileCursor& f);
// The length of the open file in bytes; 0 without a file or when it cannot be told.
int64_t FileLength(FileCursor& f);
// Seeking beyond the end is allowed; the next read then finds nothing.
void SeekTo(FileCursor& f, uint32_t position);
// The pending I/O result, which is cleared by reading it.
int TakeIoResult(FileCursor& f);
void CloseFile(FileCursor& f);
