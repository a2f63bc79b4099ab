// Writing the module as a 31-instrument "M.K." MOD file.
#pragma once
#include <cstdint>
#include <string>

#include "module/module.h"

// Saves m under name (".MOD" appended when it has no "."). The bytes go to a temporary file
// beside the target, which replaces the target only once everything was written and closed;
// on false the old file is untouched.
bool SaveModuleFile(const std::string& name, const Module& m);

// Test hook: the writes fail once this many bytes were written (-1 = never).
void SetSaveFaultAfterBytes(int64_t bytes);
