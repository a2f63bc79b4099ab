/*
 * Opens, reads and owns modules for the command-line tools, turning failures into words.
 * LoadSongToPlay runs the whole path: CanOpenModule first, so that a file problem gets its own
 * message, then MakeEmptyModule and ReadToolModule, then the choice of a single pattern.
 */
#include "common/tool_module.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "module/mod_reader.h"
#include "platform/directory.h"
#include "platform/safe_file.h"

// The samples go first, since they are found through the module that is deleted next.
void ModuleDeleter::operator()(Module* m) const {
    FreeAllSamples(*m);
    delete m;
}

ModulePtr MakeEmptyModule() {
    ModulePtr m(new Module);
    std::memset(static_cast<void*>(m.get()), 0, sizeof(Module));  // no sample blocks to release yet
    ClearModule(*m);
    return m;
}

std::string ModuleHostPath(const std::string& file) {
    return platform::HostPath(WithModExtension(file));
}

bool CanOpenModule(const std::string& file, std::string& why) {
    const std::string path = ModuleHostPath(file);
    std::FILE* f = platform::OpenRegularForReading(path);
    if (f != nullptr) {
        std::fclose(f);
        return true;
    }
    // Kept before stat(), which may overwrite errno.
    int error = errno;
    // A socket, or a FIFO or device that may not be opened, fails in open() itself; it is
    // still "not a regular file".
    struct stat st {};
    // A folder is left out of this and keeps the error the open gave.
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) error = EINVAL;
    why = platform::OpenProblemText(error);
    return false;
}

bool ReadToolModule(const std::string& file, Module& m, SongExtras* extras, SongChannels* channels,
                    std::string& why) {
    std::string refusal;
    if (LoadModuleFile(file, m, {extras, channels, &refusal})) return true;
    // The loader gives a reason just for some failures; the others get the general text.
    why = refusal.empty() ? "not a module, or a damaged one" : refusal;
    return false;
}

ModulePtr LoadSongToPlay(const std::string& command, const std::string& file, int pattern, int& exitCode,
                         SongExtras* extras, SongChannels* channels) {
    // Both early returns below rely on this 1; a pattern out of range changes it to 2.
    exitCode = 1;
    std::string why;
    if (!CanOpenModule(file, why)) {
        std::cerr << "orvane-mod " << command << ": cannot open " << WithModExtension(file) << ": " << why
                  << "\n";
        return nullptr;
    }
    ModulePtr m = MakeEmptyModule();
    if (!ReadToolModule(file, *m, extras, channels, why)) {
        std::cerr << "orvane-mod " << command << ": cannot read " << WithModExtension(file)
                  << " as a module: " << why << "\n";
        return nullptr;
    }
    // With 10 patterns, 9 is the last one accepted; -1 passes here and leaves the orders alone
    // below.
    if (pattern >= m->patternCount) {
        std::cerr << "orvane-mod " << command << ": --pattern " << pattern << " is not one of the "
                  << int{m->patternCount} << " patterns of " << WithModExtension(file) << "\n";
        exitCode = 2;
        return nullptr;
    }
    if (pattern >= 0) SongOfOnePattern(m->orders, static_cast<uint8_t>(pattern));
    exitCode = 0;
    return m;
}
