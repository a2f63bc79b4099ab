// Host file services for the program's files: opening a file for reading that cannot block,
// and the one safe-write path by which every file the program and its tools write reaches
// the disk. A written file goes to a temporary beside its target (unnamed where the file
// system allows, so a killed process leaves nothing behind), is flushed to the disk and then
// renamed over the target; until then the old file is untouched, and after any failure it
// is byte-identical and no temporary is left.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace platform {

// Opens an existing regular file for reading; nullptr (and errno set) for anything else: a
// missing file, a directory, a FIFO, a device or a socket is never opened in a way that can
// block.
std::FILE* OpenRegularForReading(const std::string& hostPath);
// Why OpenRegularForReading fails on hostPath, in words ("No such file or directory", "is a
// directory", "not a regular file", "Permission denied"); empty when it opens.
std::string ReadProblem(const std::string& hostPath);
// The words for the errno of a failed OpenRegularForReading: EINVAL, which it sets for
// anything that is neither a regular file nor a directory, is "not a regular file"; any
// other is the system's text ("Is a directory", "No such file or directory").
std::string OpenProblemText(int error);

// How long a commit waits for the disk. The user's work (modules, samples) is Durable: the
// file and then its folder reach the disk before the commit reports success. What a command
// can make again (renders, WAV exports, conversions, screenshots) is Remakeable: the same
// temporary and rename, so a failure still leaves the old file, but the system writes it out
// in its own time; a power cut soon after may cost the new file, never the old one's place.
enum class Durability { Durable, Remakeable };

// A file being written in place of its target.
struct SafeFile {
    int fd = -1;
    std::string target;     // the file that will be replaced (a link's target, the link kept)
    std::string directory;  // where the temporary lives: the target's folder
    std::string temporary;  // the named temporary; empty while it is unnamed
    int64_t written = 0;
    int error = 0;  // errno of the first failure, 0 while all went well
    Durability durability = Durability::Durable;
};

// Starts writing hostPath. false when the temporary cannot be made or the target exists and
// is not a regular file (a directory, a FIFO, a device, a socket); f.error tells why.
bool SafeOpen(SafeFile& f, const std::string& hostPath, Durability durability = Durability::Durable);
// Writes count bytes; a failure is remembered and later writes are skipped.
bool SafeWrite(SafeFile& f, const void* data, size_t count);
// Writes count bytes at offset of what was written so far, without moving on (a header
// filled in last); a failure is remembered like SafeWrite's.
bool SafeWriteAt(SafeFile& f, int64_t offset, const void* data, size_t count);
// Gives the temporary the old file's permissions, flushes it to the disk (when Durable) and
// renames it over the target. false on any failure now or before: the old file is left and the temporary
// removed.
bool SafeCommit(SafeFile& f);
// Gives up: the temporary is removed, the target untouched. Harmless after a commit.
void SafeAbort(SafeFile& f);
// What went wrong, in words ("No space left on device", "not a regular file").
std::string SafeErrorText(const SafeFile& f);

// The whole file at once through the same path.
bool SafeWriteFile(const std::string& hostPath, const void* data, size_t count,
                   std::string* errorText = nullptr, Durability durability = Durability::Durable);

// Test hook: how many commits have flushed their file to the disk since the program started.
uint64_t SafeFilesFlushed();

// Test hook: writes fail with "no space left" once this many bytes went into one file
// (-1 = never). Gives back the setting it replaces.
int64_t SetSafeWriteFaultAfterBytes(int64_t bytes);

}  // namespace platform
