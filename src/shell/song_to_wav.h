// Writing the song to a WAV file from the main screen (Alt-W), as the current output device
// plays it.
#pragma once
#include <string>

// The module's file name with ".WAV" in place of its extension (or after it, without one).
std::string WavNameFor(const std::string& moduleFileName);
// Asks for a file name (listing "*.WAV") and writes the song there once through; Esc in the
// file selector or in the progress window stops without leaving a file.
void SongToWav();
