// libFuzzer target: any bytes at all, read as a module file the way the editor reads one.
#include <cstring>
#include <memory>

#include "fuzz_common.h"
#include "module/mod_reader.h"
#include "module/module.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::unique_ptr<Module> module = [] {
        auto m = std::make_unique<Module>();
        std::memset(m.get(), 0, sizeof(Module));
        return m;
    }();

    ClearModule(*module);
    ReadModuleBytes(data, size, *module);
    if (module->patternCount < 1 || module->patternCount > MaxPatterns) __builtin_trap();
    FreeAllSamples(*module);
    return 0;
}
