// Reading module files: the Amiga MOD layout (31 instruments with "M.K.", or the older 15) and
// the little-endian module image.
#pragma once
#include <array>
#include <string>

#include "module/file_cursor.h"
#include "module/module.h"

struct SongExtras;
struct SongChannels;

// What a read gives beside the module; each may be nullptr.
struct ReadBeside {
    SongExtras* extras = nullptr;      // what a MOD file holds beyond the module (none for an image)
    SongChannels* channels = nullptr;  // the song's channel count and the cells past four; without
                                       // it a song of other than four channels is refused
    std::string* refusal = nullptr;    // why a file was refused for what it is ("33 channels: not supported")
};

// Opens name (WithModExtension) and reads it into m. The caller puts m into the empty state
// first; after false m keeps whatever was read.
bool LoadModuleFile(const std::string& name, Module& m, const ReadBeside& beside = {});
// Reads a module file's bytes into m, as LoadModuleFile reads the file.
bool ReadModuleBytes(const uint8_t* data, size_t size, Module& m, const ReadBeside& beside = {});
// The most of a module file any layout reads: 1,084 bytes of header, 64 patterns of 32
// channels and 31 samples of 65,535 bytes at most.
constexpr uint32_t ModuleReachBytes = 1084 + 64 * 8192 + 31 * 65535;
// Tries the module image at the current position, falling back to ReadModFile.
bool ReadModule(FileCursor& file, Module& m, const ReadBeside& beside = {});
// Reads a MOD file from the current position: 31 instruments with a tag of 1 to 32 channels
// ("M.K.", "M!K!", "FLT4", "4CHN" for four), 15 without a tag; other tags are refused.
bool ReadModFile(FileCursor& file, Module& m, const ReadBeside& beside = {});
// The channels a MOD tag names ("M.K." 4, "8CHN" 8, "16CH" 16, "FLT8" 8, "TDZ2" 2 ...), or
// NoChannelTag when the bytes are no tag (a 15-instrument file has pattern bytes there).
constexpr int NoChannelTag = -1;
int TagChannels(const std::array<uint8_t, 4>& tag);

// The name a module file is opened or created under: ".MOD" appended when it has no "." and
// names no file or device that exists (a folder of that name does not count).
std::string WithModExtension(const std::string& name);
