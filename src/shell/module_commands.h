// The commands on the module as a whole: load, save, the module name, and quitting.
#pragma once

// Loads ModuleFileName into the module; interactive asks for the file first and reports a
// failure. Repaints the main screen after every attempt.
void LoadModuleCommand(bool interactive);
// Saves the module under ModuleFileName; interactive asks for the name first.
void SaveModuleCommand(bool interactive);
// Edits the module's 20-character name in its field.
void EditModuleName();
// Ends the program: playback stopped, the start-up video mode and directory back.
[[noreturn]] void QuitCommand();
