// The module reader and writer as the shell's commands call them. The reader's header also
// names a file-name helper after the editor's ModuleFileName field, so the two are kept in
// separate files.
#pragma once
#include <string>

#include "module/module.h"

bool ReadModuleFromFile(const std::string& name, Module& m);
bool WriteModuleToFile(const std::string& name, const Module& m);
