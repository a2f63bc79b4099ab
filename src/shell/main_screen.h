// The editor's one screen: the frame, the captions and buttons of every control, and the
// fields that show the module.
#pragma once
#include <string_view>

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
