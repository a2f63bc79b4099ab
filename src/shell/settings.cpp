/*
 * Carries the editor's options between a JSON file and the globals that hold them during a run.
 * LoadSettings fills S from the file, SetSettingsOverrides adds the command line's choices, and
 * ApplySettings puts both into the globals. The calls must come in that order, because
 * LoadSettings resets S, overrides included. SaveSettingsIfChanged later gathers the globals again
 * and writes the file only when they differ from S.held.
 */
#include "shell/settings.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "module/editor_state.h"
#include "pattern/cell_editing.h"
#include "platform/directory.h"
#include "platform/install_dirs.h"
#include "platform/safe_file.h"
#include "platform/video.h"
#include "playback/standard/standard_output.h"
#include "shell/midi_window.h"
#include "shell/played_notes.h"

namespace {

using nlohmann::json;

constexpr size_t MaxFileBytes = 64 * 1024;  // far more than settings take; more is no settings file
// The largest window side accepted from the file; 0 is accepted too and stands for no stored size.
constexpr int MaxWindowSide = 16384;

struct SettingsState {
    bool enabled = false;
    // Also what SaveSettingsIfChanged compares with, so it moves on with each save.
    Settings held;         // what the file holds (the defaults when it holds nothing usable)
    std::string heldText;  // its text, for the fields not ours
    SettingsOverrides overrides;
    // The last folder a readable module file was in; CurrentSettings keeps it up to date.
    std::string lastFolder;
};

// Not enabled until LoadSettings(true), so a save before that does nothing.
SettingsState S;

// Reads one field of object into value when it is there; false (and the field's name in
// problem, if none came before) when it is of the wrong kind or outside lo..hi.
bool TakeBool(const json& object, const char* name, bool& value, std::string& problem) {
    const auto it = object.find(name);
    // A missing field is no error: value keeps the default the caller put there.
    if (it == object.end()) return true;
    if (it->is_boolean()) {
        value = it->get<bool>();
        return true;
    }
    if (problem.empty()) problem = std::string("\"") + name + "\" is not true or false";
    return false;
}

bool TakeInt(const json& object, const char* name, int lo, int hi, int& value, std::string& problem) {
    const auto it = object.find(name);
    if (it == object.end()) return true;
    // A number written with a fraction, such as 3.0, is not an integer here and is refused.
    if (it->is_number_integer()) {
        const auto v = it->get<int64_t>();
        // The range is checked in 64 bits before narrowing: 4294967297 is refused for baseOctave,
        // where a cast made first would turn it into 1.
        if (v >= lo && v <= hi) {
            value = static_cast<int>(v);
            return true;
        }
    }
    if (problem.empty())
        problem = std::string("\"") + name + "\" is not a whole number from " + std::to_string(lo) + " to " +
                  std::to_string(hi);
    return false;
}

bool TakeString(const json& object, const char* name, std::string& value, std::string& problem) {
    const auto it = object.find(name);
    if (it == object.end()) return true;
    if (it->is_string()) {
        value = it->get<std::string>();
        return true;
    }
    if (problem.empty()) problem = std::string("\"") + name + "\" is not a text";
    return false;
}

// A choice of two words: first gives false, second true.
bool TakeChoice(const json& object, const char* name, const char* first, const char* second, bool& value,
                std::string& problem) {
    const auto it = object.find(name);
    if (it == object.end()) return true;
    // The words must match exactly, case included: "Piano" is refused where "piano" is meant.
    if (it->is_string() && (*it == first || *it == second)) {
        value = *it == second;
        return true;
    }
    if (problem.empty())
        problem = std::string("\"") + name + "\" is neither \"" + first + "\" nor \"" + second + "\"";
    return false;
}

// The last argument of parse turns exceptions off: bad text gives a discarded value, which is no
// object, so empty or damaged text ends as an empty object.
json ParsedObject(std::string_view text) {
    json parsed = json::parse(text.begin(), text.end(), nullptr, false);
    return parsed.is_object() ? parsed : json::object();
}

// "/songs/a.mod" gives "/songs", "/a.mod" gives "/", and a path with no slash gives an empty
// string.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : slash == 0 ? std::string("/") : path.substr(0, slash);
}

}  // namespace

// Fields stand or fall singly: a baseOctave of 9 keeps its default and sets problem, while the
// fields after it are still read. Only the first problem is reported. Text that is no JSON object
// gives all the defaults.
Settings ReadSettingsText(std::string_view text, std::string& problem) {
    problem.clear();
    Settings s;
    const json parsed = json::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded()) {
        problem = "not a settings file (no JSON)";
        return s;
    }
    if (!parsed.is_object()) {
        problem = "not a settings file (no JSON object)";
        return s;
    }
    TakeChoice(parsed, "noteEntry", "letters", "piano", s.pianoKeys, problem);
    TakeInt(parsed, "baseOctave", 1, 7, s.baseOctave, problem);
    TakeBool(parsed, "notePreview", s.notePreview, problem);
    TakeInt(parsed, "editStep", 0, 9, s.editStep, problem);
    TakeChoice(parsed, "engine", "design", "standard", s.standardEngine, problem);
    TakeBool(parsed, "midi", s.midiOn, problem);
    TakeString(parsed, "midiPort", s.midiPort, problem);
    TakeBool(parsed, "velocityAsVolume", s.velocityAsVolume, problem);
    TakeInt(parsed, "windowWidth", 0, MaxWindowSide, s.windowWidth, problem);
    TakeInt(parsed, "windowHeight", 0, MaxWindowSide, s.windowHeight, problem);
    TakeBool(parsed, "fullScreen", s.fullScreen, problem);
    TakeString(parsed, "lastFolder", s.lastFolder, problem);
    return s;
}

// Starts from the fields in keptFrom and overwrites its own, so fields this code does not know
// survive a save. The JSON object sorts its names, so their order in the old text is not kept.
std::string SettingsText(const Settings& s, std::string_view keptFrom) {
    json out = ParsedObject(keptFrom);
    out["noteEntry"] = s.pianoKeys ? "piano" : "letters";
    out["baseOctave"] = s.baseOctave;
    out["notePreview"] = s.notePreview;
    out["editStep"] = s.editStep;
    out["engine"] = s.standardEngine ? "standard" : "design";
    out["midi"] = s.midiOn;
    out["midiPort"] = s.midiPort;
    out["velocityAsVolume"] = s.velocityAsVolume;
    out["windowWidth"] = s.windowWidth;
    out["windowHeight"] = s.windowHeight;
    out["fullScreen"] = s.fullScreen;
    out["lastFolder"] = s.lastFolder;
    // Names and folders of any bytes: invalid UTF-8 is written as the replacement character.
    return out.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

// Empty when there is no configuration folder; callers must test for that before using the path.
std::string SettingsPath() {
    const std::string folder = platform::UserConfigDir();
    return folder.empty() ? std::string() : folder + "/settings.json";
}

namespace {

// The file's text, or why there is none to use (empty when it is simply not there yet).
bool ReadSettingsFile(const std::string& path, std::string& text, std::string& why) {
    std::FILE* file = platform::OpenRegularForReading(path);
    if (!file) {
        why = platform::ReadProblem(path);
        if (why == "No such file or directory") why.clear();  // a first run: nothing to say
        return false;
    }
    char block[4096];
    for (size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;) {
        text.append(block, got);
        // Tested after each block, so a huge file is given up at most one block past the limit.
        if (text.size() > MaxFileBytes) {
            why = "too large for a settings file";
            break;
        }
    }
    // fread returns 0 at the end of the file and on an error alike; only ferror tells them apart.
    if (why.empty() && std::ferror(file)) why = "cannot be read";
    std::fclose(file);
    return why.empty();
}

}  // namespace

// When not enabled, S keeps its defaults, no file is touched, and ApplySettings takes nothing from
// S but the overrides.
void LoadSettings(bool enabled) {
    S = SettingsState();
    S.enabled = enabled;
    if (!enabled) return;
    const std::string path = SettingsPath();
    std::string text, why;
    if (path.empty()) {
        why = "no home folder to keep it in";
    } else if (ReadSettingsFile(path, text, why)) {
        // ReadSettingsText clears why and sets it again if a field is bad, so the message below
        // covers both an unreadable file and a bad field.
        S.held = ReadSettingsText(text, why);
        S.heldText = text;
    }
    if (!why.empty())
        std::fprintf(stderr, "settings %s: %s; the defaults stand for it\n",
                     path.empty() ? "file" : path.c_str(), why.c_str());
    S.lastFolder = S.held.lastFolder;
    platform::WindowGeometry geometry{S.held.windowWidth, S.held.windowHeight, S.held.fullScreen};
    // With no stored width and no full screen, the video code is not told anything.
    if (geometry.width > 0 || geometry.fullScreen) platform::VideoSetWindowGeometry(geometry);
}

void SetSettingsOverrides(const SettingsOverrides& overrides) {
    S.overrides = overrides;
}

// The overrides come after the held settings so that they win, and they count even when the
// settings file is not enabled. Those for the piano and MIDI can only switch on.
void ApplySettings() {
    const Settings& s = S.held;
    if (S.enabled) {
        PianoKeys = s.pianoKeys;
        // The narrowing loses nothing: reading let only 1 to 7 through here, and 0 to 9 for the
        // edit step.
        BaseOctave = static_cast<uint8_t>(s.baseOctave);
        NotePreview = s.notePreview;
        SetEditStep(static_cast<uint8_t>(s.editStep));
        UseStandardEngine = s.standardEngine;
        VelocityAsVolume = s.velocityAsVolume;
        MidiChoice = {s.midiOn, s.midiPort};
    }
    if (S.overrides.engine) UseStandardEngine = S.overrides.standardEngine;
    if (S.overrides.pianoKeys) PianoKeys = true;
    if (S.overrides.midi) MidiChoice = {true, ""};
    // These two hand PianoKeys and MidiChoice on to the platform, so they must follow the last
    // change to either.
    FollowPianoKeys();
    ApplyMidiChoice();
}

// Not a pure read: it also moves S.lastFolder on when the module file is in a new folder.
Settings CurrentSettings() {
    Settings s;
    s.pianoKeys = PianoKeys;
    s.baseOctave = BaseOctave;
    s.notePreview = NotePreview;
    s.editStep = EditStep;
    s.standardEngine = UseStandardEngine;
    s.midiOn = MidiChoice.on;
    s.midiPort = MidiChoice.port;
    s.velocityAsVolume = VelocityAsVolume;
    platform::WindowGeometry geometry;
    if (platform::VideoGetWindowGeometry(geometry)) {
        s.windowWidth = geometry.width;
        s.windowHeight = geometry.height;
        s.fullScreen = geometry.fullScreen;
    } else {
        // With no geometry to be had, the held values stand in, so this alone never counts as a
        // change.
        s.windowWidth = S.held.windowWidth;
        s.windowHeight = S.held.windowHeight;
        s.fullScreen = S.held.fullScreen;
    }
    // The folder of the module file, once there is one there (loaded, or saved).
    const std::string folder = FolderOf(ModuleFilePath);
    // The file is looked at last, and only when the folder differs. A module name with no readable
    // file behind it leaves the remembered folder alone.
    if (folder != S.lastFolder && !folder.empty() && platform::ReadProblem(ModuleFilePath).empty())
        S.lastFolder = folder;
    s.lastFolder = S.lastFolder;
    return s;
}

void SaveSettingsIfChanged() {
    if (!S.enabled) return;
    Settings now = CurrentSettings();
    // What the command line chose for this run stays out of the file while it stands.
    if (S.overrides.engine && now.standardEngine == S.overrides.standardEngine)
        now.standardEngine = S.held.standardEngine;
    // Example: the file says letters and the command line chose the piano. While the piano is on,
    // the held false is put back and nothing differs. With a held true, switching the piano off is
    // saved as false.
    if (S.overrides.pianoKeys && now.pianoKeys) now.pianoKeys = S.held.pianoKeys;
    // Only the override's own state, on with every port, is hidden; picking one port or switching
    // off is the user's choice and is saved.
    if (S.overrides.midi && now.midiOn && now.midiPort.empty()) {
        now.midiOn = S.held.midiOn;
        now.midiPort = S.held.midiPort;
    }
    if (now == S.held) return;
    const std::string path = SettingsPath();
    std::string why;
    if (path.empty() || !platform::MakeFolders(platform::UserConfigDir(), why)) {
        S.held = now;  // said once; tried again at the next change
        return;
    }
    // Built on the text last read or written, which moves on only when a write succeeds, so a
    // failed write does not lose the unknown fields.
    const std::string text = SettingsText(now, S.heldText);
    // Settings can be made again: the rename keeps the old file whole, no flush is waited for.
    if (platform::SafeWriteFile(path, text.data(), text.size(), &why, platform::Durability::Remakeable))
        S.heldText = text;
    else
        std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), why.c_str());
    // Set even after a failed write, so the same settings are not tried, and the message not
    // printed, at every call; the next change tries again.
    S.held = now;
}
