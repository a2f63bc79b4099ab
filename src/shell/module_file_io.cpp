/*
 * Forwards module reads and writes, handing back the bool result unchanged.
 */
#include "shell/module_file_io.h"

#include "module/mod_reader.h"
#include "module/mod_writer.h"

bool ReadModuleFromFile(const std::string& name, Module& m) {
    return LoadModuleFile(name, m);
}

bool WriteModuleToFile(const std::string& name, const Module& m) {
    // Passes no string for the failure's reason.
    return SaveModuleFile(name, m);
}
