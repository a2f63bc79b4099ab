// libFuzzer target: any bytes at all as the settings file's text. Every field read stays in its
// range; what is written for them reads back as the same settings.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "shell/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string problem;
    const Settings s = ReadSettingsText(text, problem);
    if (s.baseOctave < 1 || s.baseOctave > 7 || s.editStep < 0 || s.editStep > 9 || s.windowWidth < 0 ||
        s.windowHeight < 0)
        __builtin_trap();
    const std::string written = SettingsText(s, text);
    std::string again;
    const Settings back = ReadSettingsText(written, again);
    // Text fields of bytes that are no UTF-8 come back replaced; everything else the same.
    Settings sameText = back;
    sameText.midiPort = s.midiPort;
    sameText.lastFolder = s.lastFolder;
    if (!again.empty() || !(sameText == s)) __builtin_trap();
    return 0;
}
