// The command line the program starts from, as a desktop program is started: from a menu
// without a module, or from a file manager with one or several.
#pragma once
#include <string>
#include <vector>

// The demo song's name in the user's folder.
constexpr const char* DemoSongName = "DEMO.MOD";

// args (the program's path first) as the program runs them, and the lines to tell the user:
// - Several modules named (a file manager's selection): the first is opened, and a line says
//   which were not.
// - An installed program (dataDir, its data folder, not empty) started without a module works
//   in userDir: the folder is made, the demo song is copied into it as DEMO.MOD when it is not
//   there yet, it becomes the current folder and DEMO.MOD is opened, so a save never touches
//   the installed copy. When that fails a line says why and the program starts as it does
//   without a module.
std::vector<std::string> StartArguments(const std::vector<std::string>& args, const std::string& dataDir,
                                        const std::string& userDir, std::vector<std::string>& notes);
