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
