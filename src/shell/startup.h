// The program's start: the layers brought up in order, the command line read, the first
// load, and the main loop.
#pragma once
#include <string>
#include <vector>

// The command line as the program received it, its path first.
extern std::vector<std::string> CommandLine;

// The module file named by the command line: its first argument ("NONAME" when absent),
// with ".MOD" appended when it holds no "." anywhere.
std::string ModuleFileNameFrom(const std::vector<std::string>& args);
// The output option of the last argument: the device it selects, or -1 when it names none.
int OutputOptionFrom(const std::vector<std::string>& args);

// Graphics, palette, editor state (the Shift state with it), file name, first load, output option.
void StartEditor();
// The whole program on args (args[0] the program's path); ends only through the quit command.
int RunOrvane(const std::vector<std::string>& args);
