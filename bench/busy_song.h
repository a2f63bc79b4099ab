// The editor's song of the benchmarks, a busy one: every cell of 20 patterns set, 31
// instruments of 8 KB, the edit path begun on it.
#pragma once
#include <cstring>

#include "module/edit_path.h"
#include "module/editor_state.h"
#include "platform/headless/headless.h"

inline void StartBusySong() {
    headless::Reset();
    AllocateModule();
    InitEditorState();
    std::memset(static_cast<void*>(TheModule), 0, sizeof(Module));
    ClearModule(*TheModule);
    TheModule->patternCount = 20;
    for (int p = 0; p < 20; ++p)
        for (auto& row : TheModule->patterns[p])
            for (PatternCell& cell : row) cell = {0x24, 0x10, 0xC, 3};
    for (InstrumentRecord& inst : TheModule->instruments) {
        inst.length = 8192;
        AllocateBlock(inst.sampleSegment, ParagraphsFor(inst.length));
        std::memset(SampleBytes(inst.sampleSegment), 7, inst.length);
    }
    BeginEditPath();
}
