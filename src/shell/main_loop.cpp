#include "shell/main_loop.h"

#include <array>

#include "instrument/instrument_panel.h"
#include "instrument/sample_files.h"
#include "instrument/sample_test.h"
#include "pattern/block_commands.h"
#include "pattern/cell_editing.h"
#include "pattern/pattern_view.h"
#include "pattern/sequence.h"
#include "platform/input.h"
#include "playscreen/play_screen.h"
#include "shell/editor_state.h"
#include "shell/help_screens.h"
#include "shell/module_commands.h"

namespace {

constexpr EventCode KeyCtrlK = 11;
constexpr EventCode KeyEnter = 13;
constexpr EventCode KeyCtrlY = 25;
constexpr EventCode KeyAltX = 1045;
constexpr EventCode KeyF1 = 1059;
constexpr EventCode KeyF2 = 1060;
constexpr EventCode KeyF3 = 1061;
constexpr EventCode KeyF4 = 1062;
constexpr EventCode KeyF5 = 1063;
constexpr EventCode KeyAltF2 = 1105;
constexpr EventCode KeyAltF3 = 1106;
constexpr EventCode KeyAltF4 = 1107;
constexpr EventCode KeyAltF5 = 1108;
constexpr uint16_t MaxVolume = 64;

int8_t Signed8(int value) {
    return static_cast<int8_t>(value);
}

uint8_t OrderAt(int position) {
    return TheModule->orders[static_cast<size_t>(position) & (OrderCount - 1)];
}

void VolumeDown() {
    InstrumentRecord& inst = Instrument(*TheModule, CurrentInstrument);
    if (inst.volume > 0) --inst.volume;
    ShowInstrument(Signed8(CurrentInstrument));
}

void VolumeUp() {
    InstrumentRecord& inst = Instrument(*TheModule, CurrentInstrument);
    if (inst.volume < MaxVolume) ++inst.volume;
    ShowInstrument(Signed8(CurrentInstrument));
}

void ScrollWave(int direction) {
    const int32_t step = static_cast<int32_t>(8) << WaveZoom;
    SetWaveView(static_cast<int32_t>(WaveScroll) + direction * step, Signed8(WaveZoom));
}

// The entry at SequencePosition, one up or down; read before the call, plain arithmetic.
void StepSequenceEntry(int delta) {
    SetSequenceEntry(SequencePosition, static_cast<uint8_t>(OrderAt(SequencePosition) + delta));
}

void MoveSequencePosition(int delta) {
    SetSequenceEntry(static_cast<int16_t>(SequencePosition + delta), OrderAt(SequencePosition));
}

struct ClickCommand {
    int16_t x1, y1, x2, y2;
    bool waits;  // one step per click: the button must be let go before the next event
    void (*run)();
};

// clang-format off
// Tested in this order; the first rectangle holding the pointer runs its command.
const std::array<ClickCommand, 28> ClickCommands = {{
    {120,  10, 311,  73, false, [] { EditRepeatRegion(); }},
    {  6,  10,  29,  18, true,  [] { ShowInstrument(Signed8(CurrentInstrument - 1)); }},
    { 88,  10, 111,  18, true,  [] { ShowInstrument(Signed8(CurrentInstrument + 1)); }},
    { 64,  34,  71,  39, true,  [] { SetWaveView(WaveScroll, Signed8(WaveZoom - 1)); }},
    {108,  34, 115,  39, true,  [] { SetWaveView(WaveScroll, Signed8(WaveZoom + 1)); }},
    {  8,  34,  15,  39, false, [] { ScrollWave(-1); }},
    { 52,  34,  59,  39, false, [] { ScrollWave(+1); }},
    {168, 175, 176, 183, true,  [] { StepSequenceEntry(-1); }},
    {190, 175, 198, 183, true,  [] { StepSequenceEntry(+1); }},
    {150, 177, 157, 181, true,  [] { MoveSequencePosition(-1); }},
    {210, 177, 217, 181, true,  [] { MoveSequencePosition(+1); }},
    {  8, 164,  16, 172, true,  [] { SelectPattern(Signed8(CurrentPattern - 1)); }},
    {120, 164, 128, 172, true,  [] { SelectPattern(Signed8(CurrentPattern + 1)); }},
    { 14,  21, 104,  29, false, [] { EditInstrumentName(); }},
    { 64, 175, 146, 183, false, [] { EditModuleName(); }},
    {  4,  50,  39,  58, false, [] { LoadSample(""); }},
    { 44,  50,  79,  58, false, [] { SaveSample(); }},
    { 84,  50, 111,  58, false, [] { TestSample(); }},
    {  4,  61,  39,  69, false, [] { BrowseBank(); }},
    {192, 162, 213, 170, false, [] { CreatePattern(); }},
    {220, 162, 241, 170, false, [] { DeletePattern(); }},
    {  4, 188,  43, 196, false, [] { SaveModuleCommand(true); }},
    { 48, 188,  87, 196, false, [] { LoadModuleCommand(true); }},
    { 92, 188, 131, 196, false, [] { PlayModule(); }},
    {136, 188, 195, 196, false, [] { PlayCurrentPattern(); }},
    {200, 188, 255, 196, false, [] { QuitCommand(); }},
    { 44,  61,  55,  69, false, [] { VolumeDown(); }},
    {102,  61, 113,  69, false, [] { VolumeUp(); }},
}};
// clang-format on

void DispatchClick() {
    for (const ClickCommand& c : ClickCommands) {
        if (!MouseIn(c.x1, c.y1, c.x2, c.y2)) continue;
        c.run();
        if (c.waits) WaitMouseRelease();
        return;
    }
}

bool IsEditingGroup(EventCode code) {
    return (code >= '0' && code <= '9') || code == '<' || code == '>' || (code >= 'A' && code <= 'Z');
}

}  // namespace

void DispatchEvent(EventCode code) {
    if (code == LeftClick || code == KeyEnter) {
        DispatchClick();
        return;
    }
    if (IsEditingGroup(code)) {
        EditCell(code);
        return;
    }
    switch (code) {
        case KeyCtrlK:
            BlockCommand();
            break;
        case KeyCtrlY:
            DeleteLine();
            break;
        case ' ':
            ClearField();
            break;
        case '#':
            SharpenNote();
            break;
        case '+':
            PlusKey();
            break;
        case '-':
            MinusKey();
            break;
        case KeyAltX:
            QuitCommand();
            break;
        case KeyF1:
            ShowHelp();
            break;
        case KeyF2:
            SaveModuleCommand(true);
            break;
        case KeyF3:
            LoadModuleCommand(true);
            break;
        case KeyF4:
            PlayModule();
            break;
        case KeyF5:
            PlayCurrentPattern();
            break;
        case 1071:
        case 1072:
        case 1073:
        case 1075:
        case 1077:
        case 1079:
        case 1080:
        case 1081:
            MoveCursor(code);
            break;
        case KeyAltF2:
            SaveSample();
            break;
        case KeyAltF3:
            LoadSample("");
            break;
        case KeyAltF4:
            BrowseBank();
            break;
        case KeyAltF5:
            TestSample();
            break;
        default:
            break;  // every other key and button does nothing here
    }
}

void MainLoopStep() {
    DrawEditCursor(9);
    ShiftWasDown = ShiftDown;
    EventCode code = PollEvent();
    ShiftDown = platform::ShiftState();
    if (ShiftDown && !ShiftWasDown) {
        // A Shift key went down since the last event: a block starts at the cursor.
        BlockTrack = CurrentTrack;
        BlockPattern = CurrentPattern;
        BlockBeginRow = CurrentRow;
        BlockEndRow = CurrentRow;
    }
    if (code >= 'a' && code <= 'z') code = static_cast<EventCode>(code - 32);
    DrawEditCursor(5);
    DispatchEvent(code);
    if (ShiftDown && CurrentTrack == BlockTrack && CurrentPattern == BlockPattern) {
        BlockEndRow = CurrentRow;
        DrawPatternView();
    }
}

void MainLoop() {
    for (;;) MainLoopStep();
}
