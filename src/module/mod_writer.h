// Writing the module as a 31-instrument "M.K." MOD file.
#pragma once
#include <cstdint>
#include <string>

#include "module/module.h"

// Saves m under name (".MOD" appended when it has no ".") through the safe-write path: on
// false the old file is untouched and nothing is left beside it, and errorText (when given)
// says why.
bool SaveModuleFile(const std::string& name, const Module& m, std::string* errorText = nullptr);
