// The settings that stay from one run to the next, in one file of the user's configuration
// folder (settings.json), read at the start and written, through the safe-write path, only
// when one of them changed. A file that is missing, unreadable or damaged never stops the
// program: the defaults stand, and one line says why.
#pragma once
#include <string>
#include <string_view>

struct Settings {
    bool pianoKeys = false;  // the note-entry mode: the piano keys, or letter and digit
    int baseOctave = 2;
    bool notePreview = false;
    int editStep = 0;
    bool standardEngine = false;
    bool midiOn = false;
    std::string midiPort;  // empty: every port
    bool velocityAsVolume = false;
    int windowWidth = 0;  // 0: as the display suggests
    int windowHeight = 0;
    bool fullScreen = false;
    std::string lastFolder;  // of the last module loaded or saved
    bool operator==(const Settings&) const = default;
};

// The settings a file's text holds. A field that is missing keeps its default; one of a
// wrong type or out of its range too, and problem names the first such (or says the text is
// no settings at all, and then every field is the default). problem is empty when all was well.
Settings ReadSettingsText(std::string_view text, std::string& problem);
// The file's text for settings; the fields of other text (read before, of a later version)
// that are not ours are kept.
std::string SettingsText(const Settings& settings, std::string_view keptFrom = {});

// The settings file's path, empty when the configuration folder cannot be found.
std::string SettingsPath();

// The program's start: reads the file (one line on stderr when it cannot be used) unless
// settings are off; the window's size goes to the platform. Then, after the editor's state is
// set up, ApplySettings puts the rest in force.
void LoadSettings(bool enabled);
void ApplySettings();
// The settings as they stand in the program now.
Settings CurrentSettings();
// Writes the file when the settings differ from what it holds (nothing with settings off).
void SaveSettingsIfChanged();

// The command line's choices for this run only: the engine, the piano keys, MIDI from every
// port. They are not written back unless the user changes them in the program.
struct SettingsOverrides {
    bool engine = false;
    bool standardEngine = false;
    bool pianoKeys = false;
    bool midi = false;
};
void SetSettingsOverrides(const SettingsOverrides& overrides);
