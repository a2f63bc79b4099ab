/*
 * Turns DOS-style paths and masks into host file lookups, and keeps listing and changing folder
 * within an optional top folder. HostPath swaps backslashes for slashes, and ExistingNameCase
 * gives each part the spelling the host holds. FindFirst reads the whole folder into state.pending
 * and FindNext hands the entries out one by one, so FindFirst has to come first. The top folder
 * and the process's current folder are shared state, and relative paths depend on the latter.
 */
#include "platform/directory.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace platform {
namespace {

// Held in resolved form, because IsTop and InsideTop compare it with resolved paths.
fs::path TopDirectory;  // empty: the host's root

// The folder as an absolute path with no "." or ".." parts and no links.
fs::path Resolved(const fs::path& folder) {
    std::error_code ec;
    // weakly_canonical resolves the part of the path that exists and only normalises the rest, so
    // a folder not made yet still gets a path. The empty path given on failure never counts as
    // inside a top folder that is set.
    const fs::path whole = fs::weakly_canonical(fs::absolute(folder, ec), ec);
    return ec ? fs::path() : whole;
}

bool IsTop(const fs::path& folder) {
    // With no top folder only the spelling is looked at: "/usr/.." normalises to "/" and counts as
    // the root.
    if (TopDirectory.empty()) return folder.lexically_normal() == "/";
    return Resolved(folder) == TopDirectory;
}

bool InsideTop(const fs::path& folder) {
    if (TopDirectory.empty()) return true;
    const fs::path whole = Resolved(folder);
    // Compares whole path parts, not characters: with "/data/songs" on top, "/data/songs/a" is
    // inside and "/data/songs2" is not. The top folder itself counts as inside.
    return std::mismatch(TopDirectory.begin(), TopDirectory.end(), whole.begin(), whole.end()).first ==
           TopDirectory.end();
}

char Upper(char c) {
    // toupper is undefined for negative values, which a plain char may hold for bytes from 128 up.
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// One part of a DOS pattern against one part of a name. "*" matches any run, "?" any one
// character, or nothing once the name part has ended (as in the blank-padded 8.3 fields).
bool MatchPart(const std::string& pattern, size_t p, const std::string& text, size_t t) {
    while (p < pattern.size()) {
        const char pc = pattern[p];
        if (pc == '*') {
            // Tries each length for the run, the empty one included: "a*c" against "abc" fails
            // with "c" against "bc", then succeeds with "c" against "c".
            for (size_t k = t; k <= text.size(); ++k)
                if (MatchPart(pattern, p + 1, text, k)) return true;
            return false;
        }
        if (pc == '?') {
            if (t < text.size()) ++t;
        } else {
            if (t >= text.size() || Upper(pc) != Upper(text[t])) return false;
            ++t;
        }
        ++p;
    }
    // The pattern is used up, so the name part must be too: "AB" does not match "ABC".
    return t == text.size();
}

void SplitAtLastDot(const std::string& s, std::string& base, std::string& ext) {
    // Kept whole as a base with no extension, so "*.*" matches them and "*.MOD" does not.
    // Splitting at the dot would turn ".." into the base ".".
    if (s == "." || s == "..") {
        base = s;
        ext.clear();
        return;
    }
    // Only the last dot divides: "a.b.mod" gives "a.b" and "mod", and ".profile" gives an empty
    // base and "profile".
    const size_t dot = s.rfind('.');
    if (dot == std::string::npos) {
        base = s;
        ext.clear();
    } else {
        base = s.substr(0, dot);
        ext = s.substr(dot + 1);
    }
}

uint8_t HostAttributes(const fs::directory_entry& entry, const std::string& name) {
    std::error_code ec;
    uint8_t attr = 0;
    if (entry.is_directory(ec)) {
        attr = AttrDirectory;
    } else {
        attr = AttrArchive;
        // Asks the system whether the running user may write the file, which the mode bits alone
        // do not tell.
        if (access(entry.path().c_str(), W_OK) != 0) attr |= AttrReadOnly;
    }
    if (name.size() > 1 && name[0] == '.' && name != "..") attr |= AttrHidden;
    return attr;
}

// DOS: ordinary files always; hidden, system and directory entries only when asked for.
bool AttributesWanted(uint8_t entryAttr, uint8_t searchAttr) {
    const uint8_t special = entryAttr & (AttrHidden | AttrSystem | AttrDirectory);
    // Each special bit of the entry must be asked for: a hidden folder searched for with
    // AttrDirectory alone leaves AttrHidden over and is passed by. Read-only and archive never
    // keep an entry out.
    return (special & ~searchAttr) == 0;
}

}  // namespace

#ifdef _WIN32
constexpr bool HostHasDrives = true;
#else
constexpr bool HostHasDrives = false;
#endif

bool HasDrive(const std::string& dosPath) {
    // On a host without drives this is false even for "A:x", so the colon stays an ordinary
    // character of the name.
    return HostHasDrives && dosPath.size() >= 2 && dosPath[1] == ':' &&
           std::isalpha(static_cast<unsigned char>(dosPath[0]));
}

std::string WholePath(const std::string& dosPath) {
    std::error_code ec;
    const fs::path host = HostPath(dosPath);
    const fs::path whole = fs::absolute(host, ec);
    // Normalised by spelling alone: links stay unresolved and the file need not exist.
    return ec ? host.string() : whole.lexically_normal().string();
}

bool NamesExistingFile(const std::string& dosPath) {
    std::error_code ec;
    const fs::path path = HostPath(dosPath);
    // The link itself is enough to exist, so a link to a missing file counts; the folder test
    // follows links, so a link to a folder does not.
    return fs::exists(fs::symlink_status(path, ec)) && !fs::is_directory(fs::status(path, ec));
}

bool NamesRegularFile(const std::string& dosPath) {
    std::error_code ec;
    // Follows links and asks for an ordinary file, so devices, pipes and links to nothing fail
    // here though NamesExistingFile accepts them.
    return fs::is_regular_file(fs::status(HostPath(dosPath), ec));
}

bool SameFile(const std::string& hostA, const std::string& hostB) {
    std::error_code ec;
    // Compares the files themselves, so two spellings or two hard links of one file are the same.
    return fs::equivalent(hostA, hostB, ec) && !ec;
}

std::string HostPath(const std::string& dosPath) {
    // A name the host holds as it stands (a listed file whose name has a "\" in it) is that
    // file, not a path through folders.
    if (dosPath.find('\\') != std::string::npos || HasDrive(dosPath)) {
        std::error_code ec;
        if (fs::exists(fs::symlink_status(dosPath, ec))) return dosPath;
    }
    // Where drives exist the first two characters drop out: "C:\SONGS\A.MOD" becomes
    // "/SONGS/A.MOD".
    std::string path(dosPath.begin() + (HasDrive(dosPath) ? 2 : 0), dosPath.end());
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

bool DosMaskMatch(const std::string& pattern, const std::string& name) {
    std::string patternBase, patternExt, nameBase, nameExt;
    SplitAtLastDot(pattern, patternBase, patternExt);
    SplitAtLastDot(name, nameBase, nameExt);
    // The halves are matched apart, so "*" never runs across the last dot: "*" alone matches
    // "README" but not "SONG.MOD", while "*.*" matches both.
    return MatchPart(patternBase, 0, nameBase, 0) && MatchPart(patternExt, 0, nameExt, 0);
}

bool FindFirst(const std::string& mask, uint8_t attr, FindEntry& entry, FindState& state) {
    state.pending.clear();
    state.next = 0;
    const std::string hostMask = HostPath(mask);
    const size_t slash = hostMask.rfind('/');
    // The folders are matched to the host's spelling as typed names are: "lower/*.mod" typed
    // in capitals lists the folder "lower".
    const std::string directory =
        slash == std::string::npos ? "." : ExistingNameCase(hostMask.substr(0, slash + 1));
    const std::string pattern = slash == std::string::npos ? hostMask : hostMask.substr(slash + 1);

    if (!InsideTop(directory)) {
        // pending is already empty here, so a FindNext after this refusal finds nothing either.
        state.unreadable = true;
        return false;
    }
    std::error_code ec;
    // "." and ".." are listed as DOS lists them in every directory but the root.
    if (!IsTop(directory) && (attr & AttrDirectory)) {
        for (const char* dotName : {".", ".."})
            if (DosMaskMatch(pattern, dotName)) state.pending.push_back({dotName, AttrDirectory});
    }
    // Collected apart from pending, so that the sort leaves "." and ".." at the front.
    std::vector<FindEntry> found;
    // If the folder can't be opened, ec skips the loop and marks the state unreadable. An error
    // partway does the same but keeps the entries found so far.
    fs::directory_iterator it(directory, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const fs::directory_entry& child = *it;
        const std::string name = child.path().filename().string();
        // An error code of its own, so that one entry whose type can't be read is skipped without
        // ending the listing.
        std::error_code typeError;
        if (!child.is_directory(typeError) && !child.is_regular_file(typeError)) continue;
        const uint8_t entryAttr = HostAttributes(child, name);
        if (AttributesWanted(entryAttr, attr) && DosMaskMatch(pattern, name))
            found.push_back({name, entryAttr});
    }
    state.unreadable = static_cast<bool>(ec);
    // The host's own order is arbitrary; a listing sorted by name is stable from run to run.
    std::sort(found.begin(), found.end(), [](const FindEntry& a, const FindEntry& b) {
        return std::lexicographical_compare(
            a.name.begin(), a.name.end(), b.name.begin(), b.name.end(), [](char x, char y) {
                // Compared as unsigned, so bytes from 128 up sort after the ASCII characters
                // whether char is signed or not.
                return static_cast<unsigned char>(Upper(x)) < static_cast<unsigned char>(Upper(y));
            });
    });
    state.pending.insert(state.pending.end(), found.begin(), found.end());
    return FindNext(entry, state);
}

bool FindNext(FindEntry& entry, FindState& state) {
    // At the end the entry is left as it was.
    if (state.next >= state.pending.size()) return false;
    entry = state.pending[state.next++];
    return true;
}

namespace {

// The entry of hostDirectory that part names: part itself when it exists, else the one entry that
// matches it case-insensitively, else part as given.
std::string EntryCase(const std::string& hostDirectory, const std::string& part) {
    std::error_code ec;
    const fs::path directory = hostDirectory.empty() ? fs::path(".") : fs::path(hostDirectory);
    if (fs::exists(fs::symlink_status(directory / part, ec))) return part;
    std::string found;
    int matches = 0;
    fs::directory_iterator it(directory, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string candidate = it->path().filename().string();
        if (candidate.size() == part.size() &&
            std::equal(candidate.begin(), candidate.end(), part.begin(),
                       [](char a, char b) { return Upper(a) == Upper(b); })) {
            found = candidate;
            ++matches;
        }
    }
    // With both "Song.mod" and "SONG.mod" there, "song.mod" is ambiguous and goes back as typed
    // rather than picking one by chance.
    return matches == 1 ? found : part;
}

}  // namespace

std::string ExistingNameCase(const std::string& dosPath) {
    std::string result = dosPath.substr(0, HasDrive(dosPath) ? 2 : 0);
    size_t start = result.size();
    for (;;) {
        const size_t separator = dosPath.find_first_of("\\/", start);
        std::string part =
            dosPath.substr(start, separator == std::string::npos ? std::string::npos : separator - start);
        // Looks in the folders already corrected: for "LOWER\A.MOD", "LOWER" becomes "lower"
        // first, then "A.MOD" is sought inside "lower". Separators stay as typed, and a name not
        // there yet keeps its spelling.
        if (!part.empty() && part != "." && part != "..") part = EntryCase(HostPath(result), part);
        result += part;
        if (separator == std::string::npos) return result;
        result += dosPath[separator];
        start = separator + 1;
    }
}

std::string GetCurrentDir() {
    std::error_code ec;
    const fs::path cwd = fs::current_path(ec);
    return ec ? std::string() : cwd.string();
}

bool SetCurrentDir(const std::string& path) {
    // Checked before the change, so a refused path leaves the current folder, which the whole
    // process shares, as it was.
    if (!InsideTop(HostPath(path))) return false;
    std::error_code ec;
    fs::current_path(HostPath(path), ec);
    return !ec;
}

bool InTopDirectory(const std::string& hostFolder) {
    return InsideTop(hostFolder);
}

void SetTopDirectory(const std::string& hostPath) {
    // An empty path lifts the limit. A relative one is resolved now, so later changes of the
    // current folder do not move the top.
    TopDirectory = hostPath.empty() ? fs::path() : Resolved(hostPath);
}

}  // namespace platform
