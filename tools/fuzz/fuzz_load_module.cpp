// libFuzzer target: any bytes at all, loaded as a module file the way the editor loads one.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "module/mod_reader.h"
#include "module/module.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The reader works on files, so the input goes through one (with a dot: no ".MOD" appended).
    static const std::string path = "/tmp/orvane_fuzz_" + std::to_string(getpid()) + ".bin";
    static const bool removeAtExit = [] { return std::atexit([] { std::remove(path.c_str()); }) == 0; }();
    (void)removeAtExit;
    static const std::unique_ptr<Module> module = [] {
        auto m = std::make_unique<Module>();
        std::memset(m.get(), 0, sizeof(Module));
        return m;
    }();

    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return 0;
    if (size > 0) std::fwrite(data, 1, size, file);
    std::fclose(file);

    ClearModule(*module);
    LoadModuleFile(path, *module);
    if (module->patternCount < 1 || module->patternCount > MaxPatterns) __builtin_trap();
    FreeAllSamples(*module);
    return 0;
}
