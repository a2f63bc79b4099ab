#include "shell/channel_keys.h"

#include <algorithm>
#include <array>
#include <string>

#include "gui/command_tables.h"
#include "gui/dialogs.h"
#include "gui/font.h"
#include "gui/framebuffer.h"
#include "gui/modal.h"
#include "gui/text_input.h"
#include "module/editor_state.h"
#include "pattern/pattern_view.h"
#include "shell/main_screen.h"

namespace {

// Four channels on (step 1) or back (-1), as far as the song has them.
void ShowNextChannels(int step) {
    const int last = EditorChannels() - TrackCount;
    const int first = std::clamp(FirstShownChannel + step * TrackCount, 0, last);
    if (first == FirstShownChannel) return;
    FirstShownChannel = static_cast<uint8_t>(first);
    DrawPatternView();
}

// The count typed into a small window (1..32); false on Esc or anything else.
bool AskChannelCount(int& count) {
    const WindowScope window(112, 80, 96, 28, "CHANNELS 1..32");
    DrawText(120, 94, "NOW " + std::to_string(TheSongChannels.count) + ", NEW:");
    int value = 0;
    if (!EditNumber(176, 94, 2, value) || value < 1 || value > MaxChannels) return false;
    count = value;
    return true;
}

// Alt-N: the song gets the channels typed; channels with notes go only when the user says so.
// One step to undo.
void SetChannelsCommand() {
    int count = 0;
    if (!AskChannelCount(count) || count == TheSongChannels.count) return;
    if (HoldsAnythingFrom(*TheModule, TheSongChannels, count) &&
        AskChoice("DROP CHANNELS WITH NOTES ?", " OUI | NON ") != 1)
        return;
    ResizeChannels(*TheModule, TheSongChannels, count);
    KeepShownChannels();
    DrawPatternView();
    ShowTitleNote("< " + std::to_string(count) + (count == 1 ? " CHANNEL >" : " CHANNELS >"));
}

// clang-format off
const auto ChannelKeys = std::to_array<KeyCommand>({
    {KeyCtrlLeft,  KeyCtrlLeft,  [](EventCode) { ShowNextChannels(-1); }},
    {KeyCtrlRight, KeyCtrlRight, [](EventCode) { ShowNextChannels(+1); }},
    {KeyAltN,      KeyAltN,      [](EventCode) { SetChannelsCommand(); }},
});
// clang-format on

}  // namespace

bool DispatchChannelKey(EventCode code) {
    return DispatchKey(ChannelKeys, code);
}
