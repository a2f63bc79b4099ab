// Where an installed program finds its data and keeps the user's songs: the folders of the
// host's desktop conventions, found from the running executable and the environment.
#pragma once
#include <string>

namespace platform {

// The folder that holds the running program's executable; empty when the host cannot tell.
std::string ExecutableDir();
// The data folder of a program installed in binDir (PREFIX/bin): PREFIX/share/orvane, when it
// holds the demo song; empty for a program run from its build tree.
std::string InstalledDataDir(const std::string& binDir);
// The user's folder for the program's songs: XDG_DATA_HOME/orvane when XDG_DATA_HOME is an
// absolute path (relative ones are ignored, as the convention says), else
// HOME/.local/share/orvane; empty without either. The pointers may be null (variable unset).
std::string UserDataDir(const char* xdgDataHome, const char* home);
// The same from this process's environment.
std::string UserDataDir();
// The user's folder for the program's settings: XDG_CONFIG_HOME/orvane when XDG_CONFIG_HOME is
// an absolute path, else HOME/.config/orvane; empty without either. In the browser: a folder in
// the storage the page keeps.
std::string UserConfigDir(const char* xdgConfigHome, const char* home);
std::string UserConfigDir();
// Makes path and every missing folder above it (owner only, as a place for private work).
// false when one cannot be made; errorText then says why.
bool MakeFolders(const std::string& path, std::string& errorText);

}  // namespace platform
