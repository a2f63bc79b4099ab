// The editor's global state: the one module and the cursor, block, view and file fields
// that the shell, the pattern editor, the instrument editor and the play screen share.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "module/module.h"
#include "module/song_channels.h"

// The one module, allocated once at start-up and kept until the program ends.
extern Module* TheModule;
struct SongExtras;
// What the song's file held beyond the module (module/song_extras.h), replaced whole by a
// load and kept with the song by the edit path; nullptr: nothing.
extern std::shared_ptr<const SongExtras> TheSongExtras;
// The song's channel count and its cells past the module's four tracks
// (module/song_channels.h); kept with the song by the edit path.
extern SongChannels TheSongChannels;

extern uint8_t CurrentInstrument;  // 1..31
extern uint8_t WaveZoom;           // 0..8, one waveform column is 2^WaveZoom sample bytes
extern uint16_t WaveScroll;        // first sample byte in the waveform's leftmost column
extern uint8_t SequencePosition;   // 0..127
extern uint8_t CurrentPattern;
extern uint8_t CurrentRow;    // 0..63
extern uint8_t SubColumn;     // 0 note, 1 instrument, 2 effect
extern uint8_t CurrentTrack;  // 0..3: the track on the screen
// The song's channel shown in track 0: 0 but in songs of more than four channels, which the
// pattern view shows four at a time. The cursor's channel is FirstShownChannel + CurrentTrack.
extern uint8_t FirstShownChannel;
extern bool ShiftDown;
extern bool ShiftWasDown;
extern int16_t BlockPattern;   // -1 when no block
extern int16_t BlockTrack;     // the block's channel, -1 when no block
extern int16_t BlockBeginRow;  // -1 when unset
extern int16_t BlockEndRow;    // -1 when unset
// The song equals what its file holds; kept by the edit path (module/edit_path.h), never by a
// command.
extern bool ModuleSaved;
extern std::string ModuleFileName;  // as typed or chosen, and shown
extern std::string ModuleFilePath;  // the whole host path that loads and saves go to
extern std::string StartDirectory;
extern std::string SampleMask;
extern std::string SampleFileName;
// The sample range picked with the right button on the waveform: bytes RangeFirst..RangeLast
// of instrument RangeInstrument; RangeInstrument 0 while none is picked.
extern uint8_t RangeInstrument;
extern uint16_t RangeFirst;
extern uint16_t RangeLast;
extern uint8_t EditStep;  // 0..9 rows the cursor moves down once a cell's entry is complete
extern bool NotePreview;  // a note typed in the editor sounds on the current instrument
// Playing notes in: the piano laid over the keyboard in the note sub-column (off: the letter
// and digit entry), its base octave (1..7), and a MIDI note's velocity as a set-volume effect.
extern bool PianoKeys;
extern uint8_t BaseOctave;
extern bool VelocityAsVolume;

// The channel under the cursor, and a cell of the song by its channel.
inline int CurrentChannel() {
    return FirstShownChannel + CurrentTrack;
}
inline PatternCell& SongCell(int pattern, int row, int channel) {
    return CellAt(*TheModule, TheSongChannels, pattern, row, channel);
}
// The channels the editor shows and edits: the song's, but never fewer than the four tracks.
inline int EditorChannels() {
    return TheSongChannels.count > TrackCount ? TheSongChannels.count : TrackCount;
}
// Brings FirstShownChannel inside the song (after a load or a change of its channels).
void KeepShownChannels();

// The fields' values at start-up. StartDirectory, ModuleFileName and ModuleFilePath come from
// the machine and the command line and are left alone.
void InitEditorState();
// Everything back to the state before start-up, the strings emptied (for tests).
void ResetEditorState();
// The module block, allocated on the first call.
Module& AllocateModule();
