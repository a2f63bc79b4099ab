// Reading module files: the Amiga MOD layout (31 instruments with "M.K.", or the older 15) and
// the little-endian module image.
#pragma once
#include <string>

#include "module/file_cursor.h"
#include "module/module.h"

// Opens name (".MOD" appended when it has no "." anywhere) and reads it into m. The caller puts
// m into the empty state first; after false m keeps whatever was read.
bool LoadModuleFile(const std::string& name, Module& m);
// Tries the module image at the current position, falling back to ReadModFile.
bool ReadModule(FileCursor& file, Module& m);
// Reads a MOD file from the current position.
bool ReadModFile(FileCursor& file, Module& m);

// The name a module file is opened or created under: ".MOD" appended when it has no ".".
std::string WithModExtension(const std::string& name);
