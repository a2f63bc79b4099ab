#include "shell/module_commands.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "gui/dialogs.h"
#include "gui/file_selector.h"
#include "gui/framebuffer.h"
#include "gui/input_events.h"
#include "gui/text_input.h"
#include "module/edit_path.h"
#include "module/editor_state.h"
#include "module/mod_reader.h"
#include "module/mod_writer.h"
#include "module/song_extras.h"
#include "platform/directory.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "platform/safe_file.h"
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

// Where a module is read while the song stays as it is; allocated once, on the first load.
Module& SpareModule() {
    static const std::unique_ptr<Module> spare = [] {
        auto m = std::make_unique<Module>();
        std::memset(static_cast<void*>(m.get()), 0, sizeof(Module));
        return m;
    }();
    return *spare;
}

// Loads the module file at path as the song. On failure the song, its file names and
// ModuleSaved stay as they were and, when asked for, the error box says why. Repaints.
bool LoadAsSong(const std::string& name, const std::string& path, bool report) {
    StopPlayback();
    int loadedChannels = TrackCount;
    Module& loaded = SpareModule();
    SongExtras extras;
    SongChannels channels;
    std::string why;
    const bool ok = LoadModuleApart(path, loaded, extras, channels, why);
    if (ok) {
        TakeLoadedModule(loaded, std::move(extras), std::move(channels));
        ModuleFileName = name;
        ModuleFilePath = path;
        MarkSongLoaded();
        loadedChannels = TheSongChannels.count;
    } else if (report) {
        ErrorBox("ERROR OPENING FILE", why);
    }
    DrawMainScreen();
    // Said once: the design's engine plays four channels, this song the standard engine.
    if (ok && loadedChannels != TrackCount)
        ShowTitleNote("< " + std::to_string(loadedChannels) + " CHANNELS: THE STANDARD ENGINE PLAYS >");
    return ok;
}

// The name the save selector proposes: the name as shown while it still names the module's
// file from the current directory, else the file's whole path.
std::string ProposedSaveName() {
    if (platform::WholePath(WithModExtension(ModuleFileName)) == ModuleFilePath) return ModuleFileName;
    return ModuleFilePath;
}

}  // namespace

std::string ModulePathOf(const std::string& name) {
    return platform::WholePath(WithModExtension(name));
}

bool LoadModuleApart(const std::string& path, Module& m, SongExtras& extras, SongChannels& channels,
                     std::string& why) {
    ClearModule(m);
    std::string refusal;
    if (LoadModuleFile(path, m, {&extras, &channels, &refusal})) return true;
    FreeAllSamples(m);
    const std::string problem = platform::ReadProblem(platform::HostPath(WithModExtension(path)));
    why = !problem.empty() ? problem : !refusal.empty() ? refusal : "not a module, or a damaged one";
    return false;
}

void TakeLoadedModule(Module& m, SongExtras extras, SongChannels channels) {
    FreeAllSamples(*TheModule);
    *TheModule = m;
    TheSongExtras = std::make_shared<const SongExtras>(std::move(extras));
    TheSongChannels = std::move(channels);
    RangeInstrument = 0;  // a range of the song that is gone
    // The blocks are the song's now.
    for (InstrumentRecord& inst : m.instruments) inst.sampleSegment = 0;
}

bool LoadModuleCommand(bool interactive) {
    SampleFileName.clear();
    if (!interactive) return LoadAsSong(ModuleFileName, ModuleFilePath, false);
    WaitMouseRelease();
    const std::string chosen = SelectFile("LOAD", "*.MOD");
    if (chosen.empty()) return false;
    return LoadAsSong(chosen, ModulePathOf(chosen), true);
}

void LoadDroppedModule() {
    std::string path;
    if (!platform::TakeDroppedFile(path)) return;
    SampleFileName.clear();
    LoadAsSong(WithModExtension(path), ModulePathOf(path), true);
}

bool SaveModuleCommand(bool interactive) {
    // The song's file names as they were, put back unless the save succeeds (also when the
    // run ends while the error box is up).
    struct FileNamesBack {
        std::string name = ModuleFileName, path = ModuleFilePath;
        bool saved = false;
        ~FileNamesBack() {
            if (saved) return;
            ModuleFileName = name;
            ModuleFilePath = path;
        }
    } back;
    const std::string& oldPath = back.path;
    if (interactive) {
        WaitMouseRelease();
        const std::string chosen = SelectFile("SAVE AS", ProposedSaveName());
        if (chosen.empty()) return false;
        const std::string path = ModulePathOf(chosen);
        // The file the song came from or last went to is saved over in one key; any other
        // file that is there is replaced only when the user says so.
        const bool ownFile = path == oldPath || platform::SameFile(path, oldPath);
        if (!ownFile && !MayReplaceFile(WithModExtension(chosen))) return false;
        ModuleFileName = chosen;
        ModuleFilePath = path;
        DrawFileNameField();
    }
    StopPlayback();
    std::string why;
    if (SaveModuleFile(ModuleFilePath, *TheModule, &why, platform::Durability::Durable, TheSongExtras.get(),
                       &TheSongChannels)) {
        back.saved = true;
        MarkSongSaved();
        return true;
    }
    ErrorBox("CANNOT WRITE " + ModuleFileName, why);
    // The song keeps the file it had: the name that failed is not shown or proposed again.
    const bool renamed = ModuleFileName != back.name;
    ModuleFileName = back.name;
    ModuleFilePath = back.path;
    if (renamed) DrawFileNameField();
    return false;
}

void EditModuleName() {
    EditNameField(66, 177, TheModule->name, sizeof TheModule->name);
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
