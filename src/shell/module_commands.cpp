#include "shell/module_commands.h"

#include <cstdio>
#include <string>

#include "gui/dialogs.h"
#include "gui/file_selector.h"
#include "gui/framebuffer.h"
#include "gui/input_events.h"
#include "gui/text_input.h"
#include "module/editor_state.h"
#include "module/mod_reader.h"
#include "module/mod_writer.h"
#include "platform/directory.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "playback/output.h"
#include "shell/main_screen.h"

namespace {

// clang-format off
constexpr const char* ExitText =
    "ORVANE v 2.41 - 1994 - by the ORVANE developers\n"
    "(who learnt their trade in a fine school)\n"
    "Syntax: MODULE FileName [/S Speaker] [/C Covox on LPT1]\n"
    "\n"
    "\n"
    "The next version of ORVANE will come out on your usual bulletin board.\n";
// clang-format on

// The module emptied and ModuleFileName read into it; a failure is reported when asked for.
// true when the file was read.
bool LoadCurrentName(bool report) {
    StopPlayback();
    ClearModule(*TheModule);
    const bool loaded = LoadModuleFile(ModuleFileName, *TheModule);
    if (loaded)
        ModuleSaved = true;
    else if (report)
        ErrorBox("ERROR OPENING FILE");
    DrawMainScreen();
    return loaded;
}

}  // namespace

bool LoadModuleCommand(bool interactive) {
    SampleFileName.clear();
    RangeInstrument = 0;
    if (interactive) {
        WaitMouseRelease();
        const std::string chosen = SelectFile("LOAD", "*.MOD");
        if (chosen.empty()) return false;
        ModuleFileName = chosen;
    }
    return LoadCurrentName(interactive);
}

void LoadDroppedModule() {
    std::string path;
    if (!platform::TakeDroppedFile(path)) return;
    SampleFileName.clear();
    RangeInstrument = 0;
    ModuleFileName = WithModExtension(path);
    LoadCurrentName(true);
}

bool SaveModuleCommand(bool interactive) {
    if (interactive) {
        WaitMouseRelease();
        const std::string chosen = SelectFile("SAVE AS", ModuleFileName);
        if (chosen.empty()) return false;
        ModuleFileName = chosen;
        DrawFileNameField();
    }
    StopPlayback();
    if (SaveModuleFile(ModuleFileName, *TheModule)) {
        ModuleSaved = true;
        return true;
    }
    ErrorBox("CANNOT WRITE " + ModuleFileName);
    return false;
}

void EditModuleName() {
    if (EditNameField(66, 177, TheModule->name, sizeof TheModule->name)) ModuleSaved = false;
    DrawModuleNameField();
}

void QuitCommand() {
    if (!ModuleSaved) {
        const uint8_t choice = AskChoice("SAUVEGARDER AVANT DE QUITTER ?", " OUI | NON |ANNULER");
        // A save that fails keeps the user in the editor with the work still there.
        if (choice == 1 && !SaveModuleCommand(false)) return;
        if (choice != 1 && choice != 2) return;
    }
    StopPlayback();
    RestoreVideoMode();
    if (!platform::SetCurrentDir(StartDirectory)) {
        std::fprintf(stderr, "I/O error: cannot return to %s\n", StartDirectory.c_str());
        platform::PlatformExit(1);
    }
    std::fputs(ExitText, stdout);
    std::fflush(stdout);
    platform::PlatformExit(0);
}
