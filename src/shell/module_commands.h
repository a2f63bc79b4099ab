// The commands on the module as a whole: load, save, the module name, and quitting.
#pragma once

// Loads ModuleFileName into the module; interactive asks for the file first and reports a
// failure. Repaints the main screen after every attempt. true when a file was loaded.
bool LoadModuleCommand(bool interactive);
// Loads the file dropped on the window, as the command line names a module, and reports a
// failure. Nothing happens when no file is waiting.
void LoadDroppedModule();
// Saves the module under ModuleFileName; interactive asks for the name first. true when the
// module was written; a failure is reported and leaves the old file as it was.
bool SaveModuleCommand(bool interactive);
// Edits the module's 20-character name in its field.
void EditModuleName();
// Ends the program, after offering to save unsaved work: playback stopped, the start-up video
// mode and directory back, the exit text printed. Returns to the editor when the user cancels
// or the save fails.
void QuitCommand();
