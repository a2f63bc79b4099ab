#include "common/tool_module.h"

#include <cstring>
#include <iostream>

#include "module/mod_reader.h"
#include "playback/output.h"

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

ModulePtr LoadSongToPlay(const std::string& command, const std::string& file, int pattern, int& exitCode) {
    ModulePtr m = MakeEmptyModule();
    if (!LoadModuleFile(file, *m)) {
        std::cerr << "orvane-mod " << command << ": cannot read " << WithModExtension(file)
                  << " as a module\n";
        exitCode = 1;
        return nullptr;
    }
    if (pattern >= m->patternCount) {
        std::cerr << "orvane-mod " << command << ": --pattern " << pattern << " is not one of the "
                  << int{m->patternCount} << " patterns of " << WithModExtension(file) << "\n";
        exitCode = 2;
        return nullptr;
    }
    if (pattern >= 0) {
        m->orders.fill(EndOfSong);
        m->orders[0] = static_cast<uint8_t>(pattern);
    }
    exitCode = 0;
    return m;
}

uint8_t DeviceByName(const std::string& name) {
    if (name == "speaker") return DeviceSpeaker;
    if (name == "covox") return DeviceCovox;
    return DeviceSoundBlaster;
}
