// The commands on the module as a whole: load, save, the module name, and quitting.
#pragma once
#include <string>

#include "module/module.h"
#include "module/song_channels.h"
#include "module/song_extras.h"

// The whole host path a module name stands for from the current directory (WithModExtension).
std::string ModulePathOf(const std::string& name);
// A load in two steps, so that the song changes only when the file was read: reads the
// module file at path into m (put into the empty state first, its old blocks released);
// after false m holds no blocks and why says what went wrong. extras gets what the file held
// beyond the module, channels its channels past four.
bool LoadModuleApart(const std::string& path, Module& m, SongExtras& extras, SongChannels& channels,
                     std::string& why);
// The song becomes m with its extras and channels: the song's old sample blocks are released
// and m's pass to it.
void TakeLoadedModule(Module& m, SongExtras extras, SongChannels channels);

// Loads ModuleFilePath into the module; interactive asks for the file first and reports a
// failure, which leaves the song and its names as they were. Repaints the main screen after
// every attempt. true when a file was loaded.
bool LoadModuleCommand(bool interactive);
// Loads the file dropped on the window, as the command line names a module, and reports a
// failure. Nothing happens when no file is waiting.
void LoadDroppedModule();
// Saves the module to ModuleFilePath; interactive asks for the name first. true when the
// module was written; a failure is reported and leaves the old file as it was.
bool SaveModuleCommand(bool interactive);
// Edits the module's 20-character name in its field.
void EditModuleName();
// Ends the program, after offering to save unsaved work: playback stopped, the start-up video
// mode and directory back, the exit text printed. Returns to the editor when the user cancels
// or the save fails.
void QuitCommand();
