// What the fuzz targets share: the readers take the input's bytes straight from memory.
#pragma once
#include <cstddef>
#include <cstdint>

#include "module/file_cursor.h"

// A cursor over the input, as a file read into memory is read.
inline void OpenInput(const uint8_t* data, size_t size, FileCursor& file) {
    OpenBytes(file, data, size);
}
