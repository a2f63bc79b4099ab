// Where the program keeps its own files on the host: the user's configuration folder.
#pragma once
#include <string>

namespace platform {

// $XDG_CONFIG_HOME/orvane, or ~/.config/orvane when that is unset or not an absolute path;
// empty when neither can be found. In the browser: a folder in the page's kept storage.
std::string ConfigDirectory();
// Makes the folder and the ones above it that are missing; false (why in words) when it cannot.
bool MakeDirectories(const std::string& hostPath, std::string& why);

}  // namespace platform
