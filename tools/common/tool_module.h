// The module as the command-line tools hold it.
#pragma once
#include <memory>
#include <string>

#include "module/module.h"
#include "module/song_channels.h"
#include "module/song_extras.h"

// A heap module whose sample blocks are released with it.
struct ModuleDeleter {
    void operator()(Module* m) const;
};
using ModulePtr = std::unique_ptr<Module, ModuleDeleter>;

// A module in the empty state, as the program's load command makes it before reading.
ModulePtr MakeEmptyModule();

// The host file a module name stands for (".MOD" appended when it has no ".").
std::string ModuleHostPath(const std::string& file);

// Whether the module file can be opened for reading; why not, in words, when it cannot (a
// missing file, a folder, a FIFO or a device, no permission).
bool CanOpenModule(const std::string& file, std::string& why);

// The song that render and play take: FILE read as the program reads it; with pattern >= 0
// that pattern alone, once, as the play screen's pattern command plays it. On failure one
// line on stderr names the file, exitCode is 1 (cannot be opened or read) or 2 (no such
// pattern), and the result is empty. extras (when given) gets what the file held beyond the
// module.
ModulePtr LoadSongToPlay(const std::string& command, const std::string& file, int pattern, int& exitCode,
                         SongExtras* extras = nullptr, SongChannels* channels = nullptr);

// Reads FILE as the program reads it into m, with its extras and channels (without channels a
// song of other than four is refused); on failure the reason in words (the file's tag
// refused, or not a module at all).
bool ReadToolModule(const std::string& file, Module& m, SongExtras* extras, SongChannels* channels,
                    std::string& why);
