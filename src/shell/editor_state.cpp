/*
 * Holds the editor's shared state: the module, the cursor and view positions, the block marks and
 * the file names. Other code, the play screen included, reads and changes these variables
 * directly.
 */
#include "shell/editor_state.h"

#include <memory>

// Null until AllocateModule has run.
Module* TheModule = nullptr;

uint8_t CurrentInstrument = 1;
uint8_t WaveZoom = 5;
uint16_t WaveScroll = 0;
uint8_t SequencePosition = 0;
uint8_t CurrentPattern = 0;
uint8_t CurrentRow = 0;
uint8_t SubColumn = 0;
uint8_t CurrentTrack = 0;
bool ShiftDown = false;
bool ShiftWasDown = false;
int16_t BlockPattern = -1;
int16_t BlockTrack = -1;
int16_t BlockBeginRow = -1;
int16_t BlockEndRow = -1;
bool ModuleSaved = true;
std::string ModuleFileName;
std::string StartDirectory;
std::string SampleMask = "*.SMP";
std::string SampleFileName;

// Leaves ModuleFileName and StartDirectory alone, and the module too; ResetEditorState clears
// those two names as well.
void InitEditorState() {
    CurrentInstrument = 1;
    WaveZoom = 5;
    WaveScroll = 0;
    SequencePosition = 0;
    CurrentPattern = 0;
    CurrentRow = 0;
    SubColumn = 0;
    CurrentTrack = 0;
    ShiftDown = false;
    ShiftWasDown = false;
    BlockPattern = -1;
    BlockTrack = -1;
    BlockBeginRow = -1;
    BlockEndRow = -1;
    ModuleSaved = true;
    SampleMask = "*.SMP";
    SampleFileName.clear();
}

void ResetEditorState() {
    InitEditorState();
    ModuleFileName.clear();
    StartDirectory.clear();
}

Module& AllocateModule() {
    // Allocated once and never freed: every part of the program holds on to it.
    static std::unique_ptr<Module> block;
    // Later calls return the same module with its contents untouched.
    if (!block) block = std::make_unique<Module>();
    TheModule = block.get();
    return *block;
}
