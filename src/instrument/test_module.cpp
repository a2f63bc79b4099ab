#include "instrument/test_module.h"

#include <cstring>

#include "module/editor_state.h"
#include "playback/output.h"

std::unique_ptr<Module> CopyOfModule() {
    auto copy = std::make_unique<Module>();
    std::memcpy(static_cast<void*>(copy.get()), TheModule, sizeof(Module));
    return copy;
}

void MakeTestSong(Module& m) {
    m.orders.fill(EndOfSong);
    m.orders[0] = 0;
    std::memset(m.patterns[0], 0, sizeof(Pattern));
}

PlaybackScope::~PlaybackScope() {
    StopPlayback();
}
