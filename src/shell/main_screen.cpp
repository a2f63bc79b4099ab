#include "shell/main_screen.h"

#include <algorithm>
#include <array>
#include <string>

#include "gui/font.h"
#include "gui/framebuffer.h"
#include "gui/widgets.h"
#include "instrument/instrument_panel.h"
#include "module/editor_state.h"
#include "pattern/pattern_view.h"
#include "pattern/sequence.h"
#include "shell/track_mutes.h"

const std::string_view TitleText = "< THE ORVANE v 2.41 BY ITS DEVELOPERS >";

int TitleNoteMsLeft = 0;

namespace {

constexpr size_t FileNameFieldChars = 13;

// The frame's top line inside its edges, where the title's caption stands, and its pixels
// while a note covers it.
constexpr int16_t TitleLineX = 1;
constexpr int16_t TitleLineY = 1;
constexpr int16_t TitleLineW = 318;
constexpr int16_t TitleLineH = 8;
constexpr int TitleNoteMs = 1000;
std::array<uint8_t, TitleLineW * TitleLineH> TitlePixels;
bool TitleCovered = false;

struct TextElement {
    int16_t x, y;
    const char* text;
};

// clang-format off
// Elements 2 to 8: the command buttons and the instrument stepping.
constexpr std::array<ScreenButton, 7> CommandButtons = {
    SaveButton, LoadButton, PlayButton, PatternButton, QuitButton, PrevButton, NextButton,
};

// Elements 9 and 10: the sequence position arrows.
constexpr std::array<ScreenText, 2> SequenceArrows = {PositionBack, PositionOn};

// Elements 11 and 12: the sequence entry buttons.
constexpr std::array<ScreenButton, 2> SequenceButtons = {EntryDownButton, EntryUpButton};

// Elements 13 to 21: labels and arrows.
constexpr std::array<TextElement, 9> Labels = {{
    {  8, 177, "MODULE NAME :"               },
    { 34,  12, "INSTRUMENT"                  },
    {ZoomOut.x,     ZoomOut.y,     ZoomOut.text    },
    {ZoomIn.x,      ZoomIn.y,      ZoomIn.text     },
    {ScrollBack.x,  ScrollBack.y,  ScrollBack.text },
    {ScrollOn.x,    ScrollOn.y,    ScrollOn.text   },
    {PatternBack.x, PatternBack.y, PatternBack.text},
    {PatternOn.x,   PatternOn.y,   PatternOn.text  },
    {  8,  43, "REPEAT FROM 00000 TO 00000." },
}};

// Elements 22 to 27: the sample buttons, the volume box and the pattern box.
constexpr std::array<ScreenButton, 6> PanelButtons = {
    SampleLoadButton, SampleSaveButton, TestButton, BankButton, VolumeBox, PatternBox,
};

// Elements 29 and 30: the pattern management buttons.
constexpr std::array<ScreenButton, 2> PatternButtons = {NewButton, DelButton};
// clang-format on

void DrawButtons(const auto& buttons) {
    for (const ScreenButton& b : buttons) DrawButton(b.x, b.y, b.w, b.h, false, b.caption);
}

void DrawTexts(const auto& texts) {
    for (const auto& t : texts) DrawText(t.x, t.y, t.text);
}

}  // namespace

void DrawMainScreen() {
    DrawButton(0, 0, 320, 200, false, TitleText);
    TitleCovered = false;  // the title is whole again
    TitleNoteMsLeft = 0;
    DrawButtons(CommandButtons);
    DrawTexts(SequenceArrows);
    DrawButtons(SequenceButtons);
    DrawTexts(Labels);
    DrawButtons(PanelButtons);
    DrawText(132, 164, "POSITION =");
    DrawButtons(PatternButtons);
    for (int t = 0; t < TrackCount; ++t) {
        const int16_t x = static_cast<int16_t>(72 * t);
        DrawButton(static_cast<int16_t>(20 + x), 80, 64, 72, false, "TRACK " + std::to_string(t + 1));
        DrawButton(static_cast<int16_t>(24 + x), 88, 56, 59, true, "");
        FillRect(static_cast<int16_t>(25 + x), 113, static_cast<int16_t>(78 + x), 121, 5);
    }

    SetWaveView(WaveScroll, static_cast<int8_t>(WaveZoom));
    SelectPattern(static_cast<int8_t>(CurrentPattern));
    DrawModuleNameField();
    DrawSequence();
    DrawFileNameField();
    DrawTrackTitles(true);
}

// A name longer than the field shows the file's own name, or the end of it, so one sees which
// file is open rather than where its path starts.
void DrawFileNameField() {
    std::string_view shown = ModuleFileName;
    if (shown.size() > FileNameFieldChars) {
        const size_t slash = shown.find_last_of("/\\");
        if (slash != std::string_view::npos) shown.remove_prefix(slash + 1);
        if (shown.size() > FileNameFieldChars) shown.remove_prefix(shown.size() - FileNameFieldChars);
    }
    DrawButton(260, 188, 56, 9, false, shown);
}

void DrawModuleNameField() {
    const ScreenButton& f = ModuleNameField;
    DrawButton(f.x, f.y, f.w, f.h, true,
               std::string_view(reinterpret_cast<const char*>(TheModule->name), sizeof TheModule->name));
}

void ShowTitleNote(std::string_view text) {
    if (!TitleCovered) SaveRect(TitlePixels.data(), TitleLineX, TitleLineY, TitleLineW, TitleLineH);
    TitleCovered = true;
    TitleNoteMsLeft = TitleNoteMs;
    FillRect(TitleLineX, TitleLineY, TitleLineX + TitleLineW - 1, TitleLineY + TitleLineH - 1, BevelFace);
    // Placed and coloured as the frame's own caption.
    const uint8_t savedFore = TextFore;
    const uint8_t savedBack = TextBack;
    TextFore = BevelDark;
    TextBack = BevelFace;
    const int n = static_cast<int>(text.size());
    DrawText(static_cast<int16_t>(FrameWidth / 2 + 1 - (FontMetrics.cellWidth / 2) * n), 2, text);
    TextFore = savedFore;
    TextBack = savedBack;
}

bool TitleNoteShown() {
    return TitleCovered;
}

void RestoreTitle() {
    if (TitleCovered) RestoreRect(TitlePixels.data(), TitleLineX, TitleLineY, TitleLineW, TitleLineH);
    TitleCovered = false;
    TitleNoteMsLeft = 0;
}
