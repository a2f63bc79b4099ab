// What the fuzz targets share: the input goes through a file, as the readers only read files.
#pragma once
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "module/file_cursor.h"

// Writes the input to this process's scratch file (removed at exit) and gives its path; the
// name has a dot, so no ".MOD" is appended to it. Empty when the file cannot be made.
inline std::string InputFile(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/orvane_fuzz_" + std::to_string(getpid()) + ".bin";
    static const bool removeAtExit = [] { return std::atexit([] { std::remove(path.c_str()); }) == 0; }();
    (void)removeAtExit;
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) return {};
    if (size > 0) std::fwrite(data, 1, size, out);
    std::fclose(out);
    return path;
}

// Writes the input to the scratch file and opens it; false when that fails.
inline bool OpenInput(const uint8_t* data, size_t size, FileCursor& file) {
    const std::string path = InputFile(data, size);
    return !path.empty() && OpenForReading(file, path);
}
