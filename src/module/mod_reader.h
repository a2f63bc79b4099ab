// Reading module files: the Amiga MOD layout (31 instruments with "M.K.", or the older 15) and
// the little-endian module image.
#pragma once
#include <array>
#include <string>

#include "module/file_cursor.h"
#include "module/module.h"

struct SongExtras;

// Opens name (WithModExtension) and reads it into m. The caller puts m into the empty state
// first; after false m keeps whatever was read. A MOD file's extras go into extras (the image
// layout has none: they stay empty), and where a file is refused for what it is, refusal
// (when given) says why ("8 channels: not supported").
bool LoadModuleFile(const std::string& name, Module& m, SongExtras* extras = nullptr,
                    std::string* refusal = nullptr);
// Reads a module file's bytes into m, as LoadModuleFile reads the file.
bool ReadModuleBytes(const uint8_t* data, size_t size, Module& m, SongExtras* extras = nullptr,
                     std::string* refusal = nullptr);
// The most of a module file any layout reads: 1,084 bytes of header, 64 patterns and 31
// samples of 65,535 bytes at most.
constexpr uint32_t ModuleReachBytes = 1084 + 64 * 1024 + 31 * 65535;
// Tries the module image at the current position, falling back to ReadModFile.
bool ReadModule(FileCursor& file, Module& m, SongExtras* extras = nullptr, std::string* refusal = nullptr);
// Reads a MOD file from the current position: 31 instruments with a four-channel tag ("M.K.",
// "M!K!", "FLT4", "4CHN"), 15 without a tag; a tag of another channel count is refused.
bool ReadModFile(FileCursor& file, Module& m, SongExtras* extras = nullptr, std::string* refusal = nullptr);
// The channels a MOD tag names ("M.K." 4, "8CHN" 8, "16CH" 16, "FLT8" 8, "TDZ2" 2 ...), or
// NoChannelTag when the bytes are no tag (a 15-instrument file has pattern bytes there).
constexpr int NoChannelTag = -1;
int TagChannels(const std::array<uint8_t, 4>& tag);

// The name a module file is opened or created under: ".MOD" appended when it has no "." and
// names no file or device that exists (a folder of that name does not count).
std::string WithModExtension(const std::string& name);
