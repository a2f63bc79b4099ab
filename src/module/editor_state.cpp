// The editor's global variables; their start values are given once, by InitEditorState.
#include "module/editor_state.h"

#include <memory>

#include "module/song_extras.h"

// Holds the storage for the editor's shared globals and the functions that set, clamp and reset
// them. TheModule stays null until AllocateModule runs, and SongCell dereferences it, so that call
// must come first. InitEditorState touches neither the module nor the song's extras and channels;
// ResetEditorState also clears the latter two but leaves the module's contents alone.
Module* TheModule;
std::shared_ptr<const SongExtras> TheSongExtras;
SongChannels TheSongChannels;

uint8_t CurrentInstrument;
uint8_t WaveZoom;
uint16_t WaveScroll;
uint8_t SequencePosition;
uint8_t CurrentPattern;
uint8_t CurrentRow;
uint8_t SubColumn;
uint8_t CurrentTrack;
uint8_t FirstShownChannel;
bool ShiftDown;
bool ShiftWasDown;
int16_t BlockPattern;
int16_t BlockTrack;
int16_t BlockBeginRow;
int16_t BlockEndRow;
bool ModuleSaved;
std::string ModuleFileName;
std::string ModuleFilePath;
std::string StartDirectory;
std::string SampleMask;
std::string SampleFileName;
uint8_t RangeInstrument;
uint16_t RangeFirst;
uint16_t RangeLast;
uint8_t EditStep;
bool NotePreview;
bool PianoKeys;
uint8_t BaseOctave;
bool VelocityAsVolume;

void InitEditorState() {
    CurrentInstrument = 1;
    // One waveform column then covers 2^5 = 32 sample bytes.
    WaveZoom = 5;
    WaveScroll = 0;
    SequencePosition = 0;
    CurrentPattern = 0;
    CurrentRow = 0;
    SubColumn = 0;
    CurrentTrack = 0;
    FirstShownChannel = 0;
    ShiftDown = false;
    ShiftWasDown = false;
    BlockPattern = -1;
    BlockTrack = -1;
    BlockBeginRow = -1;
    BlockEndRow = -1;
    ModuleSaved = true;
    SampleMask = "*.SMP";
    SampleFileName.clear();
    RangeInstrument = 0;
    RangeFirst = 0;
    RangeLast = 0;
    EditStep = 0;
    NotePreview = false;
    PianoKeys = false;
    BaseOctave = 2;
    VelocityAsVolume = false;
}

void KeepShownChannels() {
    // Never negative, since EditorChannels is at least TrackCount. With six channels last is 2, so
    // a FirstShownChannel of 5 becomes 2 and the tracks show channels 2..5.
    const int last = EditorChannels() - TrackCount;
    if (FirstShownChannel > last) FirstShownChannel = static_cast<uint8_t>(last);
    // A block on a channel that is gone is dropped; its row bounds stay.
    if (BlockTrack >= EditorChannels()) BlockTrack = BlockPattern = -1;
}

void ResetEditorState() {
    InitEditorState();
    TheSongExtras.reset();
    MakeFourChannels(TheSongChannels);
    ModuleFileName.clear();
    ModuleFilePath.clear();
    StartDirectory.clear();
}

Module& AllocateModule() {
    // Allocated once and never freed: every part of the program holds on to it.
    static std::unique_ptr<Module> block;
    if (!block) block = std::make_unique<Module>();
    TheModule = block.get();
    return *block;
}
