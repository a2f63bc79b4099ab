// libFuzzer target: any bytes at all, read as a module file the way the editor reads one, songs
// of any channel count included.
#include <cstring>
#include <memory>

#include "fuzz_common.h"
#include "module/mod_reader.h"
#include "module/module.h"
#include "module/song_channels.h"
#include "module/song_extras.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::unique_ptr<Module> module = [] {
        auto m = std::make_unique<Module>();
        std::memset(m.get(), 0, sizeof(Module));
        return m;
    }();

    ClearModule(*module);
    SongExtras extras;
    SongChannels channels;
    ReadModuleBytes(data, size, *module, {&extras, &channels});
    if (module->patternCount < 1 || module->patternCount > MaxPatterns) __builtin_trap();
    if (channels.count < 1 || channels.count > MaxChannels) __builtin_trap();
    if (channels.cells.size() != static_cast<size_t>(MaxPatterns * RowsPerPattern * WideChannels(channels)))
        __builtin_trap();
    FreeAllSamples(*module);
    return 0;
}
