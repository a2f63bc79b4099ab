#include "shell/compose_keys.h"

#include <array>
#include <string>

#include "gui/command_tables.h"
#include "instrument/finetune.h"
#include "module/editor_state.h"
#include "pattern/row_tools.h"
#include "shell/main_screen.h"

bool InsDelShifted = false;

namespace {

void StepFinetune(int delta) {
    InstrumentRecord& inst = Instrument(*TheModule, CurrentInstrument);
    SetFinetune(inst, Finetune(inst) + delta);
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
});
// clang-format on

}  // namespace

bool DispatchComposeKey(EventCode code) {
    return DispatchKey(ComposeKeys, code);
}
