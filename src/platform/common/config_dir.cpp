#include "platform/config_dir.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace platform {

std::string ConfigDirectory() {
#ifdef __EMSCRIPTEN__
    // The page keeps the folder it mounts from its storage; the settings live in it.
    return "/orvane/.config";
#endif
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/orvane";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.config/orvane";
    return {};
}

bool MakeDirectories(const std::string& hostPath, std::string& why) {
    std::error_code ec;
    std::filesystem::create_directories(hostPath, ec);
    if (ec || !std::filesystem::is_directory(hostPath, ec)) {
        why = ec ? ec.message() : "not a folder";
        return false;
    }
    return true;
}

}  // namespace platform
