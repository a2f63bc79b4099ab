/*
 * Copies the current module byte for byte, without retaining its sample blocks, and blanks a
 * module's song for testing.
 */
#include "instrument/test_module.h"

#include <cstring>

#include "module/editor_state.h"

std::unique_ptr<Module> CopyOfModule() {
    auto copy = std::make_unique<Module>();
    std::memcpy(static_cast<void*>(copy.get()), TheModule, sizeof(Module));
    return copy;
}

void MakeTestSong(Module& m) {
    SongOfOnePattern(m.orders, 0);
    std::memset(m.patterns[0], 0, sizeof(Pattern));
}
