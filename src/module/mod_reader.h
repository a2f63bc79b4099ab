// Reading module files: the Amiga MOD layout (31 instruments with "M.K.", or the older 15) and
// the little-endian module image.
#pragma once
#include <string>

#include "module/file_cursor.h"
#include "module/module.h"

// Opens name (WithModExtension) and reads it into m. The caller puts
// m into the empty state first; after false m keeps whatever was read.
bool LoadModuleFile(const std::string& name, Module& m);
// Reads a module file's bytes into m, as LoadModuleFile reads the file.
bool ReadModuleBytes(const uint8_t* data, size_t size, Module& m);
// The most of a module file any layout reads: 1,084 bytes of header, 64 patterns and 31
// samples of 65,535 bytes at most.
constexpr uint32_t ModuleReachBytes = 1084 + 64 * 1024 + 31 * 65535;
// Tries the module image at the current position, falling back to ReadModFile.
bool ReadModule(FileCursor& file, Module& m);
// Reads a MOD file from the current position.
bool ReadModFile(FileCursor& file, Module& m);

// The name a module file is opened or created under: ".MOD" appended when it has no "." and
// names no file or device that exists (a folder of that name does not count).
std::string WithModExtension(const std::string& name);
