#include "shell/main_loop.h"

#include <array>
#include <string>

#include "gui/command_tables.h"
#include "instrument/instrument_panel.h"
#include "instrument/jam.h"
#include "instrument/note_preview.h"
#include "instrument/sample_files.h"
#include "instrument/sample_range.h"
#include "instrument/sample_test.h"
#include "module/edit_path.h"
#include "module/editor_state.h"
#include "pattern/block_commands.h"
#include "pattern/cell_editing.h"
#include "pattern/pattern_view.h"
#include "pattern/sequence.h"
#include "pattern/track_clipboard.h"
#include "pattern/transpose.h"
#include "platform/console.h"
#include "platform/input.h"
#include "platform/video.h"
#include "playscreen/play_screen.h"
#include "shell/background_play.h"
#include "shell/channel_keys.h"
#include "shell/compose_keys.h"
#include "shell/help_screens.h"
#include "shell/main_screen.h"
#include "shell/midi_window.h"
#include "shell/module_commands.h"
#include "shell/played_notes.h"
#include "shell/settings.h"
#include "shell/song_to_wav.h"
#include "shell/track_mutes.h"

namespace {

int8_t Signed8(int value) {
    return static_cast<int8_t>(value);
}

uint8_t OrderAt(int position) {
    return TheModule->orders[static_cast<size_t>(position) & (OrderCount - 1)];
}

// The current instrument's volume one down (delta -1, not below 0) or up (+1, not past the
// loudest setting).
void StepVolumeOnce(int delta) {
    InstrumentRecord& inst = Instrument(*TheModule, CurrentInstrument);
    if (delta < 0 ? inst.volume > 0 : inst.volume < MaxInstrumentVolume)
        inst.volume = static_cast<uint16_t>(inst.volume + delta);
    ShowInstrument(Signed8(CurrentInstrument));
}

constexpr int HoldBeforeRepeatMs = 400;
constexpr int RepeatEveryMs = 100;
constexpr int HoldSliceMs = 10;  // how soon a release is seen

// Waits up to ms while the button stays down; true if it is still down then.
bool StillHeldAfter(int ms) {
    for (int waited = 0; waited < ms && ButtonDown(); waited += HoldSliceMs) platform::Delay(HoldSliceMs);
    return ButtonDown();
}

// A volume button: one step, and while it is held, after a pause, ten steps a second, timed
// by the platform's clock rather than by the speed of the loop.
void StepVolume(int delta) {
    StepVolumeOnce(delta);
    if (!StillHeldAfter(HoldBeforeRepeatMs)) return;
    do {
        StepVolumeOnce(delta);
    } while (StillHeldAfter(RepeatEveryMs));
}

void ScrollWave(int direction) {
    const int32_t step = static_cast<int32_t>(8) << WaveZoom;
    SetWaveView(static_cast<int32_t>(WaveScroll) + direction * step, Signed8(WaveZoom));
}

// The entry at SequencePosition, one up or down (0 - 1 is -1); read before the call.
void StepSequenceEntry(int delta) {
    SetSequenceEntry(SequencePosition, static_cast<int16_t>(OrderAt(SequencePosition) + delta));
}

void MoveSequencePosition(int delta) {
    SetSequenceEntry(static_cast<int16_t>(SequencePosition + delta), OrderAt(SequencePosition));
}

// Alt-1 .. Alt-9 set a step of 1 to 9 rows, Alt-0 none.
void EditStepKey(EventCode code) {
    const auto rows = static_cast<uint8_t>(code == KeyAlt0 ? 0 : code - KeyAlt1 + 1);
    SetEditStep(rows);
    ShowTitleNote("< EDIT STEP " + std::to_string(rows) + " >");
}

void ToggleNotePreview() {
    NotePreview = !NotePreview;
    if (!NotePreview) StopNotePreview();
    ShowTitleNote(NotePreview ? "< NOTE PREVIEW ON >" : "< NOTE PREVIEW OFF >");
}

// The key's command; then, with the preview on and in the note sub-column, the note the cell
// holds sounds when the key was a note's: a letter, an octave digit, or "#" or "-" that took.
void EnterWithPreview(EventCode code, void (*edit)(EventCode)) {
    const bool noteColumn = SubColumn == 0;
    const PatternCell& cell = SongCell(CurrentPattern, CurrentRow, CurrentChannel());
    const uint8_t before = cell.note;
    edit(code);  // with an edit step the cursor moves on; cell stays the one typed into
    if (!NotePreview || !noteColumn) return;
    const bool noteKey = (code >= 'A' && code <= 'G') || (code >= '0' && code <= '7') ||
                         ((code == '#' || code == '-') && cell.note != before);
    if (noteKey) PreviewNote(cell.note);
}

// The keys of typing into the pattern: the cells' keys, the cursor keys, the step and the
// preview switch. A sounding preview and a note in the title line stay under them; every other
// command first stops the one, so nothing else finds the player busy or the samples in use, and
// takes back the other, so no screen opens over a note that is no longer true.
bool IsTypingKey(EventCode code) {
    return (code >= KeySpace && code <= '~') || (code >= KeyHome && code <= KeyPgDn) ||
           (code >= KeyAlt1 && code <= KeyAlt0) || code == KeyAltP;
}

// The screen follows the song back (or on again); with nothing to take back nothing happens.
void UndoKey() {
    if (UndoChange()) DrawMainScreen();
}

void RedoKey() {
    if (RedoChange()) DrawMainScreen();
}

// clang-format off
// Tested in this order; the first rectangle holding the pointer runs its command.
const auto ClickCommands = std::to_array<ClickCommand>({
    {WaveformArea,             false, [] { EditRepeatRegion(); }},
    {PrevButton.Rect(),        true,  [] { ShowInstrument(Signed8(CurrentInstrument - 1)); }},
    {NextButton.Rect(),        true,  [] { ShowInstrument(Signed8(CurrentInstrument + 1)); }},
    {ZoomOut.rect,             true,  [] { SetWaveView(WaveScroll, Signed8(WaveZoom - 1)); }},
    {ZoomIn.rect,              true,  [] { SetWaveView(WaveScroll, Signed8(WaveZoom + 1)); }},
    {ScrollBack.rect,          false, [] { ScrollWave(-1); }},
    {ScrollOn.rect,            false, [] { ScrollWave(+1); }},
    {EntryDownButton.Rect(),   true,  [] { StepSequenceEntry(-1); }},
    {EntryUpButton.Rect(),     true,  [] { StepSequenceEntry(+1); }},
    {PositionBack.rect,        true,  [] { MoveSequencePosition(-1); }},
    {PositionOn.rect,          true,  [] { MoveSequencePosition(+1); }},
    {PatternBack.rect,         true,  [] { SelectPattern(Signed8(CurrentPattern - 1)); }},
    {PatternOn.rect,           true,  [] { SelectPattern(Signed8(CurrentPattern + 1)); }},
    {InstrumentNameArea,       false, [] { EditInstrumentName(); }},
    {ModuleNameField.Rect(),   false, [] { EditModuleName(); }},
    {SampleLoadButton.Rect(),  false, [] { LoadSample(""); }},
    {SampleSaveButton.Rect(),  false, [] { SaveSample(); }},
    {TestButton.Rect(),        false, [] { TestSample(); }},
    {BankButton.Rect(),        false, [] { BrowseBank(); }},
    {NewButton.Rect(),         false, [] { CreatePattern(); }},
    {DelButton.Rect(),         false, [] { DeletePattern(); }},
    {SaveButton.Rect(),        false, [] { SaveModuleCommand(true); }},
    {LoadButton.Rect(),        false, [] { LoadModuleCommand(true); }},
    {PlayButton.Rect(),        false, [] { PlayModule(); }},
    {PatternButton.Rect(),     false, [] { PlayCurrentPattern(); }},
    {QuitButton.Rect(),        false, [] { QuitCommand(); }},
    {VolumeDownArea,           false, [] { StepVolume(-1); }},
    {VolumeUpArea,             false, [] { StepVolume(+1); }},
});
// clang-format off
// The right button: tested in this order like the left one.
const auto RightClickCommands = std::to_array<ClickCommand>({
    {WaveformArea, false, [] { SelectSampleRange(); }},
});
// clang-format on

// clang-format off
// Codes after the letters were made capitals; every code no entry names does nothing here.
const auto KeyCommands = std::to_array<KeyCommand>({
    {KeyCtrlK,  KeyCtrlK,  [](EventCode) { BlockCommand(); }},
    {KeyCtrlY,  KeyCtrlY,  [](EventCode) { DeleteLine(); }},
    {KeyCtrlZ,  KeyCtrlZ,  [](EventCode) { UndoKey(); }},
    {KeyCtrlR,  KeyCtrlR,  [](EventCode) { RedoKey(); }},
    {KeyCtrlS,  KeyCtrlS,  [](EventCode) { SampleRangeCommand(); }},
    {KeySpace,  KeySpace,  [](EventCode) { ClearField(); }},
    {'#',       '#',       [](EventCode c) { EnterWithPreview(c, [](EventCode) { SharpenNote(); }); }},
    {'+',       '+',       [](EventCode) { PlusKey(); }},
    {'-',       '-',       [](EventCode c) { EnterWithPreview(c, [](EventCode) { MinusKey(); }); }},
    {'0',       '9',       [](EventCode c) { EnterWithPreview(c, EditCell); }},
    {'<',       '<',       EditCell},
    {'>',       '>',       EditCell},
    {'A',       'Z',       [](EventCode c) { EnterWithPreview(c, EditCell); }},
    {KeyAltW,   KeyAltW,   [](EventCode) { SongToWav(); }},
    {KeyAltX,   KeyAltX,   [](EventCode) { QuitCommand(); }},
    {KeyF1,     KeyF1,     [](EventCode) { ShowHelp(); }},
    {KeyF2,     KeyF2,     [](EventCode) { SaveModuleCommand(true); }},
    {KeyF3,     KeyF3,     [](EventCode) { LoadModuleCommand(true); }},
    {KeyF4,     KeyF4,     [](EventCode) { PlayModule(); }},
    {KeyF5,     KeyF5,     [](EventCode) { PlayCurrentPattern(); }},
    {KeyHome,   KeyHome,   MoveCursor},
    {KeyUp,     KeyUp,     MoveCursor},
    {KeyPgUp,   KeyPgUp,   MoveCursor},
    {KeyLeft,   KeyLeft,   MoveCursor},
    {KeyRight,  KeyRight,  MoveCursor},
    {KeyEnd,    KeyEnd,    MoveCursor},
    {KeyDown,   KeyDown,   MoveCursor},
    {KeyPgDn,   KeyPgDn,   MoveCursor},
    {KeyAltF2,  KeyAltF2,  [](EventCode) { SaveSample(); }},
    {KeyAltF3,  KeyAltF3,  [](EventCode) { LoadSample(""); }},
    {KeyAltF4,  KeyAltF4,  [](EventCode) { BrowseBank(); }},
    {KeyAltF5,  KeyAltF5,  [](EventCode) { TestSample(); }},
    {KeyAlt1,   KeyAlt0,   EditStepKey},
    {KeyAltP,   KeyAltP,   [](EventCode) { ToggleNotePreview(); }},
    {KeyAltQ,   KeyAltQ,   [](EventCode) { TransposeTrack(+1); }},
    {KeyAltA,   KeyAltA,   [](EventCode) { TransposeTrack(-1); }},
    {KeyCtrlQ,  KeyCtrlQ,  [](EventCode) { TransposePattern(+1); }},
    {KeyCtrlA,  KeyCtrlA,  [](EventCode) { TransposePattern(-1); }},
    {KeyAltC,   KeyAltC,   [](EventCode) { CopyTrack(); ShowTitleNote("< TRACK COPIED >"); }},
    {KeyAltV,   KeyAltV,   [](EventCode) { PasteTrack(); }},
    {KeyCtrlC,  KeyCtrlC,  [](EventCode) { CopyPattern(); ShowTitleNote("< PATTERN COPIED >"); }},
    {KeyCtrlV,  KeyCtrlV,  [](EventCode) { PastePattern(); }},
    {KeyShiftF4, KeyShiftF4, [](EventCode) { LoopPlayModule(); }},
    {KeyShiftF5, KeyShiftF5, [](EventCode) { LoopPlayCurrentPattern(); }},
    {KeyAltK,   KeyAltK,   [](EventCode) { TogglePianoKeys(); }},
    {KeyAltU,   KeyAltU,   [](EventCode) { PianoOctaveKey(+1); }},
    {KeyAltJ,   KeyAltJ,   [](EventCode) { PianoOctaveKey(-1); }},
    {KeyAltY,   KeyAltY,   [](EventCode) { PianoInstrumentKey(+1); }},
    {KeyAltH,   KeyAltH,   [](EventCode) { PianoInstrumentKey(-1); }},
    {KeyAltD,   KeyAltD,   [](EventCode) { MidiWindow(); }},
});
// clang-format on

}  // namespace

void DispatchEvent(EventCode code) {
    if (!IsTypingKey(code)) {
        StopNotePreview();
        StopJam();
        RestoreTitle();
    }
    BeforeCommandWhilePlaying(code);
    BeginCommand();
    // A left click and Enter both act on the control under the pointer.
    if (code == LeftClick || code == KeyEnter)
        DispatchClick(ClickCommands);
    else if (code == RightClick)
        DispatchClick(RightClickCommands);
    else if (!RecordKey(code) && !DispatchKey(KeyCommands, code) && !DispatchComposeKey(code))
        DispatchChannelKey(code);
    EndCommand();
    AfterCommandWhilePlaying();
}

namespace {

// The song's title, or its file name when it has none.
std::string SongName() {
    std::string name(reinterpret_cast<const char*>(TheModule->name), sizeof TheModule->name);
    name = name.substr(0, name.find('\0'));
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name.empty() ? ModuleFileName : name;
}

}  // namespace

void MainLoopStep() {
    platform::ShowSongState(SongName(), !ModuleSaved);
    DrawEditCursor(9);
    ShiftWasDown = ShiftDown;
    const bool background = BackgroundPlaying();
    platform::SetTextlessKeys(PianoKeys);
    EventCode code = background         ? PollWhilePlaying()
                     : TitleNoteShown() ? PollEventOrDropWithin(TitleNoteMsLeft)
                                        : PollEventOrDrop();
    platform::SetTextlessKeys(false);
    if (code == NotePlayed) {
        TakePlayedNotes();
        AfterCommandWhilePlaying();
        SaveSettingsIfChanged();
        return;
    }
    if (code == TimedOut) {
        if (!background) RestoreTitle();
        return;
    }
    if (code == FileDropped) {
        DrawEditCursor(5);
        StopNotePreview();
        BeforeCommandWhilePlaying(code);
        BeginCommand();
        LoadDroppedModule();
        EndCommand();
        AfterCommandWhilePlaying();
        return;
    }
    ShiftDown = platform::ShiftState();
    // Shift is part of these keys: they mark no block.
    if (code == KeyShiftF4 || code == KeyShiftF5) ShiftDown = false;
    InsDelShifted = (code == KeyIns || code == KeyDel) && ShiftDown;
    if (InsDelShifted) ShiftDown = false;
    if (ShiftDown && !ShiftWasDown) {
        // A Shift key went down since the last event: a block starts at the cursor.
        BlockTrack = static_cast<int16_t>(CurrentChannel());
        BlockPattern = CurrentPattern;
        BlockBeginRow = CurrentRow;
        BlockEndRow = CurrentRow;
    }
    code = UpperCase(code);
    DrawEditCursor(5);
    const uint8_t shownBefore = FirstShownChannel;
    if (PlayPianoKey(code))
        AfterCommandWhilePlaying();
    else
        DispatchEvent(code);
    // Other channels came into view: the track titles name them.
    if (FirstShownChannel != shownBefore) DrawTrackTitles();
    if (ShiftDown && CurrentChannel() == BlockTrack && CurrentPattern == BlockPattern) {
        BlockEndRow = CurrentRow;
        DrawPatternView();
    }
    SaveSettingsIfChanged();
}

void MainLoop() {
    for (;;) MainLoopStep();
}
