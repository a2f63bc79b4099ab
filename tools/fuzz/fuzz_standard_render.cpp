// libFuzzer target: any bytes loaded as a module file the way the editor loads one, then
// played through the standard engine, stereo, with what the file holds beyond the module.
#include <cstring>
#include <memory>
#include <vector>

#include "fuzz_common.h"
#include "module/mod_reader.h"
#include "module/module.h"
#include "module/song_channels.h"
#include "module/song_extras.h"
#include "playback/standard/standard_player.h"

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

    standard::PlayerOptions options;
    options.rateHz = standard::MinRateHz;
    options.stereo = true;
    standard::StandardPlayer player(*module, options, &extras, &channels);
    // Ten seconds of sound, then the rest of the song without mixing, up to a bound.
    std::vector<int16_t> out(2 * 8000);
    for (int second = 0; second < 10; ++second) player.Render(out.data(), 8000);
    for (int tick = 0; tick < 200000 && player.StepTick(); ++tick) {
    }
    FreeAllSamples(*module);
    return 0;
}
