// libFuzzer target: any bytes read as a module file the way the editor reads one, then played
// from memory through the standard engine, stereo, with what the file holds beyond the module
// and songs of any channel count. A short stretch of sound and a bounded run of ticks keep each
// input quick, so a campaign reaches millions of them.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "fuzz_common.h"
#include "module/mod_reader.h"
#include "module/module.h"
#include "module/song_channels.h"
#include "module/song_extras.h"
#include "playback/standard/standard_player.h"

namespace {

constexpr size_t MixedFrames = 1000;  // an eighth of a second at the lowest rate
constexpr int SteppedTicks = 500;     // 83 rows at speed 6, 500 at speed 1: jumps, loops and delays
// The player keeps a 16-bit copy of each instrument's sample as long as the instrument says;
// lengths beyond this are cut, which keeps an input's copies small (the repeats and offsets
// past the end still come from the instrument's own fields).
constexpr uint16_t SampleBytesPlayed = 1024;

}  // namespace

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
    for (InstrumentRecord& inst : module->instruments) inst.length = std::min(inst.length, SampleBytesPlayed);

    standard::PlayerOptions options;
    options.rateHz = standard::MinRateHz;
    options.stereo = true;
    standard::StandardPlayer player(*module, options, &extras, &channels);
    std::vector<int16_t> out(2 * MixedFrames);
    player.Render(out.data(), MixedFrames);
    for (int tick = 0; tick < SteppedTicks && player.StepTick(); ++tick) {
    }
    FreeAllSamples(*module);
    return 0;
}
