// Directory services: DOS find first / find next by mask and attributes over the host file
// system, and the current directory.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

constexpr uint8_t AttrReadOnly = 0x01;
constexpr uint8_t AttrHidden = 0x02;
constexpr uint8_t AttrSystem = 0x04;
constexpr uint8_t AttrVolume = 0x08;
constexpr uint8_t AttrDirectory = 0x10;
constexpr uint8_t AttrArchive = 0x20;

struct FindEntry {
    std::string name;  // the host name, whole (never cut to 8.3)
    uint8_t attr = 0;
};

struct FindState {
    std::vector<FindEntry> pending;
    size_t next = 0;
    bool unreadable = false;  // the directory could not be read (missing, no permission)
};

// Finds the first entry matching mask (a DOS pattern, possibly behind a directory part with
// "/" or "\" separators and a drive prefix, which is ignored). The folders may be spelt in any
// case. As under DOS, ordinary files always match; hidden, system and directory entries only
// when attr names them. false when nothing (more) matches; state.unreadable tells a directory
// that could not be read from one where nothing matched.
bool FindFirst(const std::string& mask, uint8_t attr, FindEntry& entry, FindState& state);
bool FindNext(FindEntry& entry, FindState& state);

// The DOS name match: case-insensitive, "*" and "?" on the name and on the extension (split
// at the last "."), "*" alone also matching names without an extension.
bool DosMaskMatch(const std::string& pattern, const std::string& name);

// A typed path as the host spells it: each part that does not exist as written but matches one
// entry of its directory case-insensitively takes that entry's name; the other parts stay as
// written.
std::string ExistingNameCase(const std::string& dosPath);

std::string GetCurrentDir();
// false when the folder cannot be entered, or lies outside the top folder.
bool SetCurrentDir(const std::string& path);

// The folder the directory services treat as the root (for a backend whose files outside one
// folder are not kept, the browser's): it lists no "." and "..", and SetCurrentDir goes
// nowhere outside it. Empty (the default) for the host's own root.
void SetTopDirectory(const std::string& hostPath);
// true when the folder is the top folder or lies inside it (always without one).
bool InTopDirectory(const std::string& hostFolder);

// The host path for a DOS-style path: a drive prefix dropped, "\" taken as "/"; a path that
// exists as written (a host name with "\" in it) stays as it is.
std::string HostPath(const std::string& dosPath);
// true when the path begins with a drive prefix: a letter and ":", on a host that has drives.
// Elsewhere "x:demo.mod" is an ordinary name.
bool HasDrive(const std::string& dosPath);
// The whole host path a DOS-style path names from the current directory (absolute, with "."
// and ".." parts resolved by name), so that it names the same file after the current
// directory changes.
std::string WholePath(const std::string& dosPath);
// true when the path names something that exists other than a folder: a file, a device, a
// FIFO, a link.
bool NamesExistingFile(const std::string& dosPath);
// true when the path names a regular file that exists (through any links): what a save
// would replace.
bool NamesRegularFile(const std::string& dosPath);
// true when both host paths name one file that exists (the same device and inode), whatever
// the links and spellings between.
bool SameFile(const std::string& hostA, const std::string& hostB);

}  // namespace platform
