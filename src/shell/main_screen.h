// The editor's one screen: the frame, the captions and buttons of every control, and the
// fields that show the module.
#pragma once
#include <cstdint>
#include <string_view>

#include "gui/input_events.h"

// A button of the main screen, drawn at its origin and size; the same record is where a click
// finds it.
struct ScreenButton {
    int16_t x, y, w, h;
    const char* caption;

    constexpr HitRect Rect() const {
        return {x, y, static_cast<int16_t>(x + w - 1), static_cast<int16_t>(y + h - 1)};
    }
};

// A text of the main screen that a click also finds (the arrows), and the place that finds it.
struct ScreenText {
    int16_t x, y;
    const char* text;
    HitRect rect;
};

// clang-format off
// The buttons, by what they do.
constexpr ScreenButton SaveButton       = {  4, 188, 40, 9, "SAVE  F2"             };
constexpr ScreenButton LoadButton       = { 48, 188, 40, 9, "LOAD  F3"             };
constexpr ScreenButton PlayButton       = { 92, 188, 40, 9, "PLAY  F4"             };
constexpr ScreenButton PatternButton    = {136, 188, 60, 9, "PATTERN F5"           };
constexpr ScreenButton QuitButton       = {200, 188, 56, 9, "QUIT (ALT-X)"         };
constexpr ScreenButton PrevButton       = {  6,  10, 24, 9, "PREV"                 };
constexpr ScreenButton NextButton       = { 88,  10, 24, 9, "NEXT"                 };
constexpr ScreenButton EntryDownButton  = {168, 175,  9, 9, "-"                    };
constexpr ScreenButton EntryUpButton    = {190, 175,  9, 9, "+"                    };
constexpr ScreenButton SampleLoadButton = {  4,  50, 36, 9, "SMP LOAD"             };
constexpr ScreenButton SampleSaveButton = { 44,  50, 36, 9, "SMP SAVE"             };
constexpr ScreenButton TestButton       = { 84,  50, 30, 9, "<TEST>"               };
constexpr ScreenButton BankButton       = {  4,  61, 36, 9, "BANK"                 };
constexpr ScreenButton VolumeBox        = { 44,  61, 70, 9, "- VOLUME :    +"      };
constexpr ScreenButton PatternBox       = { 20, 162, 96, 9, "CURRENT PATTERN :   " };
constexpr ScreenButton NewButton        = {192, 162, 22, 9, "NEW"                  };
constexpr ScreenButton DelButton        = {220, 162, 22, 9, "DEL"                  };
constexpr ScreenButton ModuleNameField  = { 64, 175, 83, 9, ""                     };

// The arrows, and the places that find their clicks.
constexpr ScreenText PositionBack = {150, 177, "<<", {150, 177, 157, 181}};
constexpr ScreenText PositionOn   = {210, 177, ">>", {210, 177, 217, 181}};
constexpr ScreenText ZoomOut      = { 64,  34, "<<", { 64,  34,  71,  39}};
constexpr ScreenText ZoomIn       = {108,  34, ">>", {108,  34, 115,  39}};
constexpr ScreenText ScrollBack   = {  8,  34, "<<", {  8,  34,  15,  39}};
constexpr ScreenText ScrollOn     = { 52,  34, ">>", { 52,  34,  59,  39}};
constexpr ScreenText PatternBack  = {  8, 164, "<<", {  8, 164,  16, 172}};
constexpr ScreenText PatternOn    = {120, 164, ">>", {120, 164, 128, 172}};

// The other places a click finds: the waveform, the instrument's name, the volume box's
// "-" and "+".
constexpr HitRect WaveformArea       = {120, 10, 311, 73};
constexpr HitRect InstrumentNameArea = { 14, 21, 104, 29};
constexpr HitRect VolumeDownArea     = { 44, 61,  55, 69};
constexpr HitRect VolumeUpArea       = {102, 61, 113, 69};
// clang-format on

// The title on the frame's top line.
extern const std::string_view TitleText;

// Paints the whole screen, then the instrument panel, the pattern view, the module name, the
// order table and the file name.
void DrawMainScreen();
// The file name as a button caption, its first 13 characters.
void DrawFileNameField();
// The module's 20 name bytes in a sunken field.
void DrawModuleNameField();

// A short note in the frame's top line, in place of the title, for about a second of waiting
// in the main loop: shown by ShowTitleNote, put back by RestoreTitle when TitleNoteMsLeft has
// been used up. The title's pixels come back exactly.
void ShowTitleNote(std::string_view text);
bool TitleNoteShown();
void RestoreTitle();
// The waiting time the note has left, which the main loop's wait uses up.
extern int TitleNoteMsLeft;
