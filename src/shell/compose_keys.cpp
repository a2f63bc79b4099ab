/*
 * Binds the composing keys to their commands through one table and, while a song plays in the
 * background with record on, turns letters into notes. RecordKey and DispatchComposeKey both
 * answer whether they took the key. The table's handlers work on the editor's song or on the
 * background play.
 */
#include "shell/compose_keys.h"

#include <array>
#include <string>

#include "gui/command_tables.h"
#include "instrument/finetune.h"
#include "module/editor_state.h"
#include "pattern/row_tools.h"
#include "shell/background_play.h"
#include "shell/main_screen.h"
#include "shell/track_mutes.h"

// Ins and Del have one table entry each, so Shift reaches their handlers through this flag; it has
// to be right before the key is dispatched.
bool InsDelShifted = false;

namespace {

// Changes the editor's song only; a song playing in the background gets the record through
// CopyChangesToPlayer.
void StepFinetune(int delta) {
    InstrumentRecord& inst = Instrument(*TheModule, CurrentInstrument);
    SetFinetune(inst, Finetune(inst) + delta);
    // The value is read back, so the title tells what was stored, not what was asked for.
    ShowTitleNote("< INSTRUMENT " + std::to_string(CurrentInstrument) + " FINETUNE " +
                  FinetuneText(Finetune(inst)) + " >");
}

void InsKey() {
    if (InsDelShifted)
        InsertRowAllTracksCommand();
    else
        InsertRowCommand();
}

// Del alone stays free, as in the design; with Shift it deletes the row in every track.
void DelKey() {
    if (InsDelShifted) DeleteRowAllTracksCommand();
}

// clang-format off
const auto ComposeKeys = std::to_array<KeyCommand>({
    {KeyIns,     KeyIns,     [](EventCode) { InsKey(); }},
    {KeyDel,     KeyDel,     [](EventCode) { DelKey(); }},
    {KeyAltL,    KeyAltL,    [](EventCode) { ScaleBlockVolumeCommand(); }},
    {KeyAltI,    KeyAltI,    [](EventCode) { InterpolateBlockCommand(); }},
    {KeyCtrlF8,  KeyCtrlF8,  [](EventCode) { StepFinetune(-1); }},
    {KeyCtrlF9,  KeyCtrlF9,  [](EventCode) { StepFinetune(+1); }},
    {KeyCtrlF4,  KeyCtrlF4,  [](EventCode) { BackgroundPlayKey(false); }},
    {KeyCtrlF5,  KeyCtrlF5,  [](EventCode) { BackgroundPlayKey(true); }},
    {KeyEsc,     KeyEsc,     [](EventCode) { StopBackgroundPlay(); }},
    {KeyCtrlF6,  KeyCtrlF6,  [](EventCode) { ToggleRecord(); }},
    {KeyCtrlF7,  KeyCtrlF7,  [](EventCode) { ToggleFollow(); }},
    {KeyAltM,    KeyAltM,    [](EventCode) { ToggleMuteTrack(); }},
    {KeyAltS,    KeyAltS,    [](EventCode) { SoloTrack(); }},
});
// clang-format on

}  // namespace

bool RecordKey(EventCode code) {
    if (!RecordNotes || !BackgroundPlaying() || SubColumn != 0) return false;
    if (code >= '1' && code <= '7') {
        RecordOctave = static_cast<uint8_t>(code - '0');
        ShowTitleNote("< RECORD OCTAVE " + std::to_string(RecordOctave) + " >");
        return true;
    }
    // clang-format off
    constexpr std::array<int, 7> Semitones = {9, 11, 0, 2, 4, 5, 7};  // A .. G
    // clang-format on
    if (code < 'A' || code > 'G') return false;
    // Octaves begin at C: in octave 2, C gives 32 and A gives 41. RecordNote may still refuse the
    // note, and then the letter counts as not taken.
    return RecordNote(static_cast<uint8_t>(RecordOctave * 16 + Semitones[static_cast<size_t>(code - 'A')]));
}

bool DispatchComposeKey(EventCode code) {
    return DispatchKey(ComposeKeys, code);
}
