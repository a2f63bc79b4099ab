// What the sample-file fuzz targets share: the input goes through a file, as the readers
// only read files.
#pragma once
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "module/file_cursor.h"

// Writes the input to this process's scratch file and opens it; false when that fails.
inline bool OpenInput(const uint8_t* data, size_t size, FileCursor& file) {
    static const std::string path = "/tmp/orvane_fuzz_sample_" + std::to_string(getpid()) + ".bin";
    static const bool removeAtExit = [] { return std::atexit([] { std::remove(path.c_str()); }) == 0; }();
    (void)removeAtExit;
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) return false;
    if (size > 0) std::fwrite(data, 1, size, out);
    std::fclose(out);
    return OpenForReading(file, path);
}
