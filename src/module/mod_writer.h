// Writing the module as a 31-instrument MOD file with a four-channel tag ("M.K." unless the
// song came with another).
#pragma once
#include <cstdint>
#include <string>

#include "module/module.h"
#include "platform/safe_file.h"

struct SongExtras;
struct SongChannels;

// Saves m under name (".MOD" appended when it has no ".") through the safe-write path: on
// false the old file is untouched and nothing is left beside it, and errorText (when given)
// says why. A conversion that can be made again need not wait for the disk (Remakeable). The
// song's extras (when given) put back the file's own bytes wherever m is still as it was read;
// channels (when given) are the song's beyond four, written with their tag.
bool SaveModuleFile(const std::string& name, const Module& m, std::string* errorText = nullptr,
                    platform::Durability durability = platform::Durability::Durable,
                    const SongExtras* extras = nullptr, const SongChannels* channels = nullptr);
