/*
 * Works out where the program, its installed data and the user's own files live, and makes the
 * folders of a path. An empty string means no such place is known, so check for it before
 * appending a name.
 */
#include "platform/install_dirs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform {

std::string ExecutableDir() {
#ifdef __linux__
    std::vector<char> path(4096);
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (length <= 0) return {};
    // readlink writes no closing zero, so the string is built from the length.
    const std::string exe(path.data(), static_cast<size_t>(length));
    const size_t slash = exe.rfind('/');
    // A program directly under the root gives "/", not an empty string.
    return slash == std::string::npos ? std::string() : exe.substr(0, slash == 0 ? 1 : slash);
#else
    return {};
#endif
}

std::string InstalledDataDir(const std::string& binDir) {
    if (binDir.empty()) return {};
    const std::string dir = binDir + "/../share/orvane";
    struct stat info {};
    // The folder counts only when it holds demo.mod as an ordinary file: "/usr/bin" leads to
    // "/usr/bin/../share/orvane", which may not exist.
    if (stat((dir + "/demo.mod").c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
    return dir;
}

std::string UserDataDir(const char* xdgDataHome, const char* home) {
    // A relative value is passed over and home tried next.
    if (xdgDataHome && xdgDataHome[0] == '/') return std::string(xdgDataHome) + "/orvane";
    if (home && home[0] != '\0') return std::string(home) + "/.local/share/orvane";
    return {};
}

std::string UserDataDir() {
    return UserDataDir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

std::string UserConfigDir(const char* xdgConfigHome, const char* home) {
    if (xdgConfigHome && xdgConfigHome[0] == '/') return std::string(xdgConfigHome) + "/orvane";
    if (home && home[0] != '\0') return std::string(home) + "/.config/orvane";
    return {};
}

std::string UserConfigDir() {
#ifdef __EMSCRIPTEN__
    // The page keeps the folder it mounts from its storage; the settings live in it.
    return "/orvane/.config";
#else
    return UserConfigDir(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
#endif
}

bool MakeFolders(const std::string& path, std::string& errorText) {
    // Starts past a leading "/", so no empty part is tried: "/a/b" gives "/a", then "/a/b" when no
    // slash is left.
    for (size_t at = path.find('/', 1);; at = path.find('/', at + 1)) {
        const std::string part = path.substr(0, at);
        struct stat info {};
        if (stat(part.c_str(), &info) != 0) {
            // EEXIST is no failure, since another process may make the folder between stat and
            // mkdir. Mode 0700 keeps new folders to the user; existing ones keep their mode.
            if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
                errorText = part + ": " + std::strerror(errno);
                return false;
            }
        } else if (!S_ISDIR(info.st_mode)) {
            errorText = part + ": not a folder";
            return false;
        }
        if (at == std::string::npos) return true;
    }
}

}  // namespace platform
