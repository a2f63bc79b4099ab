#include "shell/module_commands.h"

#include <cstdio>

#include "gui/framebuffer.h"
#include "gui/input_events.h"
#include "module/editor_state.h"
#include "module/mod_reader.h"
#include "platform/directory.h"
#include "platform/platform.h"
#include "playback/output.h"
#include "shell/main_screen.h"

void LoadModuleCommand(bool interactive) {
    SampleFileName.clear();
    if (interactive) {
        // Choosing a file comes with the file selector; until then the command stops here.
        WaitMouseRelease();
        return;
    }
    StopPlayback();
    ClearModule(*TheModule);
    if (LoadModuleFile(ModuleFileName, *TheModule)) ModuleSaved = true;
    DrawMainScreen();
}

// Saving and the name edit come with their dialogs; until then the controls are bound and do
// nothing.
void SaveModuleCommand(bool interactive) {
    if (interactive) WaitMouseRelease();
}

void EditModuleName() {}

void QuitCommand() {
    StopPlayback();
    RestoreVideoMode();
    if (!platform::SetCurrentDir(StartDirectory)) {
        std::fprintf(stderr, "I/O error: cannot return to %s\n", StartDirectory.c_str());
        platform::PlatformExit(1);
    }
    platform::PlatformExit(0);
}
