#include "platform/safe_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/common/backend.h"
#include "platform/directory.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

constexpr int NotRegularFile = -1;  // our own error code beside errno's
int64_t FaultAfterBytes = -1;
uint64_t FilesFlushed = 0;

void Fail(SafeFile& f, int error) {
    if (f.error == 0) f.error = error;
}

// The file a name stands for: a symbolic link is followed so that saving keeps the link.
fs::path ResolveTarget(const fs::path& path) {
    std::error_code ec;
    fs::path target = path;
    for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(target, ec)); ++hops) {
        const fs::path next = fs::read_symlink(target, ec);
        if (ec) break;
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return target;
}

int OpenUnnamed(const std::string& directory) {
#ifdef O_TMPFILE
    // The unnamed file gets its name through /proc when it is committed.
    if (::access("/proc/self/fd", X_OK) != 0) return -1;
    return ::open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
#else
    (void)directory;
    errno = EOPNOTSUPP;
    return -1;
#endif
}

// The temporary's name at the given attempt: the process and the attempt keep it apart from
// those of other writers in the same folder.
std::string TemporaryName(const std::string& directory, int attempt) {
    return (fs::path(directory) /
            (".orvane-" + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".tmp"))
        .string();
}

// The process that a temporary's name says made it (".orvane-<pid>-<attempt>.tmp"), or 0
// for a name of another shape.
pid_t TemporaryOwner(std::string_view name) {
    constexpr std::string_view Prefix = ".orvane-", Suffix = ".tmp";
    if (name.size() <= Prefix.size() + Suffix.size() || !name.starts_with(Prefix) || !name.ends_with(Suffix))
        return 0;
    const char* const first = name.data() + Prefix.size();
    const char* const last = name.data() + name.size() - Suffix.size();
    int pid = 0, attempt = 0;
    const auto [afterPid, pidError] = std::from_chars(first, last, pid);
    if (pidError != std::errc{} || pid <= 0 || afterPid == last || *afterPid != '-') return 0;
    const auto [afterAttempt, attemptError] = std::from_chars(afterPid + 1, last, attempt);
    if (attemptError != std::errc{} || afterAttempt != last || attempt < 0) return 0;
    return static_cast<pid_t>(pid);
}

// A save killed between naming its temporary and the rename leaves the temporary behind:
// those of processes that no longer run are removed from the folder a new save goes to.
void RemoveDeadTemporaries(const std::string& directory) {
    DIR* folder = ::opendir(directory.c_str());
    if (folder == nullptr) return;
    const pid_t self = ::getpid();
    while (const dirent* entry = ::readdir(folder)) {
        const pid_t owner = TemporaryOwner(entry->d_name);
        if (owner == 0 || owner == self) continue;
        if (::kill(owner, 0) == 0 || errno != ESRCH) continue;  // still running, or not ours to ask
        ::unlinkat(::dirfd(folder), entry->d_name, 0);
    }
    ::closedir(folder);
}

// A name in the folder that does not exist yet.
int OpenNamed(const std::string& directory, std::string& name) {
    for (int attempt = 0; attempt < 1000; ++attempt) {
        name = TemporaryName(directory, attempt);
        const int fd = ::open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Gives the unnamed temporary a name beside the target, so it can be renamed over it.
bool NameTemporary(SafeFile& f) {
    const std::string procPath = "/proc/self/fd/" + std::to_string(f.fd);
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const std::string name = TemporaryName(f.directory, attempt);
        if (::linkat(AT_FDCWD, procPath.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            f.temporary = name;
            return true;
        }
        if (errno != EEXIST) break;
    }
    Fail(f, errno);
    return false;
}

// Writes all count bytes, at offset or (offset -1) where the file stands.
bool WriteAll(SafeFile& f, const uint8_t* bytes, size_t count, int64_t offset) {
    while (count > 0) {
        const ssize_t put = offset < 0 ? ::write(f.fd, bytes, count)
                                       : ::pwrite(f.fd, bytes, count, static_cast<off_t>(offset));
        if (put < 0) {
            if (errno == EINTR) continue;
            Fail(f, errno);
            return false;
        }
        if (put == 0) {
            Fail(f, ENOSPC);
            return false;
        }
        bytes += put;
        count -= static_cast<size_t>(put);
        if (offset >= 0) offset += put;
    }
    return true;
}

// Puts the temporary in the target's place. A remakeable file swaps names with the old one,
// which is then removed: renaming over an existing file makes some file systems start
// writing the new one out at once, and a remakeable file need not wait for the disk. Where
// the swap is not to be had (no old file, or a file system without it), a plain rename.
bool Replace(SafeFile& f) {
#ifdef RENAME_EXCHANGE
    if (f.durability == Durability::Remakeable) {
        if (::renameat2(AT_FDCWD, f.temporary.c_str(), AT_FDCWD, f.target.c_str(), RENAME_EXCHANGE) == 0) {
            ::unlink(f.temporary.c_str());  // the old file now
            return true;
        }
    }
#endif
    if (::rename(f.temporary.c_str(), f.target.c_str()) == 0) return true;
    Fail(f, errno);
    return false;
}

}  // namespace

std::FILE* OpenRegularForReading(const std::string& hostPath) {
    // Non-blocking, so that opening a FIFO does not wait for a writer; the type is checked on
    // what was opened, not on the name.
    const int fd = ::open(hostPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return nullptr;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::FILE* file = ::fdopen(fd, "rb");
    if (file == nullptr) ::close(fd);
    return file;
}

std::string ReadProblem(const std::string& hostPath) {
    std::FILE* file = OpenRegularForReading(hostPath);
    if (file != nullptr) {
        std::fclose(file);
        return {};
    }
    if (errno == EISDIR) return "is a directory";
    return OpenProblemText(errno);
}

std::string OpenProblemText(int error) {
    if (error == EINVAL) return "not a regular file";
    return std::strerror(error);
}

bool SafeOpen(SafeFile& f, const std::string& hostPath, Durability durability) {
    f = SafeFile{};
    f.durability = durability;
    const fs::path target = ResolveTarget(hostPath.empty() ? fs::path(".") : fs::path(hostPath));
    f.target = target.string();
    f.directory = target.has_parent_path() ? target.parent_path().string() : std::string(".");
    // Outside the top folder nothing is kept (the browser's storage holds that folder only).
    if (!InTopDirectory(f.directory)) {
        Fail(f, EACCES);
        return false;
    }

    struct stat st {};
    if (::stat(f.target.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            Fail(f, S_ISDIR(st.st_mode) ? EISDIR : NotRegularFile);
            return false;
        }
    } else if (errno != ENOENT) {
        Fail(f, errno);
        return false;
    }

    RemoveDeadTemporaries(f.directory);
    f.fd = OpenUnnamed(f.directory);
    if (f.fd < 0) f.fd = OpenNamed(f.directory, f.temporary);
    if (f.fd < 0) {
        Fail(f, errno);
        return false;
    }
    return true;
}

bool SafeWrite(SafeFile& f, const void* data, size_t count) {
    if (f.error != 0 || f.fd < 0) return false;
    size_t allowed = count;
    if (FaultAfterBytes >= 0) {
        const auto room = static_cast<uint64_t>(std::max<int64_t>(FaultAfterBytes - f.written, 0));
        allowed = static_cast<size_t>(std::min<uint64_t>(room, count));
    }
    if (!WriteAll(f, static_cast<const uint8_t*>(data), allowed, -1)) return false;
    f.written += static_cast<int64_t>(allowed);
    if (allowed < count) {
        Fail(f, ENOSPC);
        return false;
    }
    return true;
}

bool SafeWriteAt(SafeFile& f, int64_t offset, const void* data, size_t count) {
    if (f.error != 0 || f.fd < 0) return false;
    if (offset < 0 || static_cast<uint64_t>(offset) + count > static_cast<uint64_t>(f.written)) {
        Fail(f, EINVAL);
        return false;
    }
    return WriteAll(f, static_cast<const uint8_t*>(data), count, offset);
}

bool SafeCommit(SafeFile& f) {
    if (f.fd < 0) {
        Fail(f, EBADF);
        return false;
    }
    if (f.error == 0) {
        // The saved file keeps the permissions of the one it replaces.
        struct stat old {};
        if (::stat(f.target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(f.fd, old.st_mode & 07777);
        // On the disk before it replaces the old file.
        if (f.durability == Durability::Durable) {
            if (::fsync(f.fd) != 0) Fail(f, errno);
            ++FilesFlushed;
        }
    }
    // A host whose storage is full refuses before the old file is touched.
    if (f.error == 0 && !detail::BackendRoomFor(f.target, f.written)) Fail(f, ENOSPC);
    if (f.error == 0 && f.temporary.empty()) NameTemporary(f);
    if (::close(f.fd) != 0) Fail(f, errno);
    f.fd = -1;
    if (f.error == 0) Replace(f);
    if (f.error != 0) {
        if (!f.temporary.empty()) ::unlink(f.temporary.c_str());
        f.temporary.clear();
        return false;
    }
    f.temporary.clear();
    detail::BackendFileWritten(f.target);
    if (f.durability != Durability::Durable) return true;
    // The rename itself is made durable with the folder.
    const int dir = ::open(f.directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

void SafeAbort(SafeFile& f) {
    if (f.fd >= 0) ::close(f.fd);
    f.fd = -1;
    if (!f.temporary.empty()) ::unlink(f.temporary.c_str());
    f.temporary.clear();
}

std::string SafeErrorText(const SafeFile& f) {
    if (f.error == 0) return {};
    if (f.error == NotRegularFile) return "not a regular file";
    return std::strerror(f.error);
}

bool SafeWriteFile(const std::string& hostPath, const void* data, size_t count, std::string* errorText,
                   Durability durability) {
    SafeFile f;
    const bool ok = SafeOpen(f, hostPath, durability) && SafeWrite(f, data, count) && SafeCommit(f);
    if (!ok) {
        SafeAbort(f);
        if (errorText) *errorText = SafeErrorText(f);
    }
    return ok;
}

uint64_t SafeFilesFlushed() {
    return FilesFlushed;
}

int64_t SetSafeWriteFaultAfterBytes(int64_t bytes) {
    const int64_t before = FaultAfterBytes;
    FaultAfterBytes = bytes;
    return before;
}

}  // namespace platform
