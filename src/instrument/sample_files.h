// Saving the current instrument to a sample file and loading it from one. The file's format
// follows its name: VOC for the extension "VOC" (exactly), a sound file of another program for
// WAV, AIF, AIFF or FLAC in any case, else the program's own SMP file.
#pragma once
#include <string>
#include <string_view>

#include "module/module.h"

// The extension as the sample commands take it: the up to three characters after the last
// "." of the file's own name (a dot in a directory does not count), empty without a dot.
std::string SampleExtension(const std::string& fileName);

// What the box says when a sample would pass the longest one and is cut there.
constexpr std::string_view SampleCutMessage = "Sample cut to 65534 bytes";

// Loads the current instrument from fileName; an empty name opens the file selector.
void LoadSample(const std::string& fileName);
// Saves the current instrument to a sample file chosen by the user.
void SaveSample();

// Writes inst and its sample to fileName in the format its name selects, through the safe
// write path: false when the file cannot be made or written, the old file left as it was, and
// errorText (when given) says why.
bool WriteSampleFile(const InstrumentRecord& inst, const std::string& fileName,
                     std::string* errorText = nullptr);
