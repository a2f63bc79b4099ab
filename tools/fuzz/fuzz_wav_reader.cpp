// libFuzzer target: any bytes at all, read as a sound file of another program (WAV, AIFF,
// FLAC and whatever else libsndfile recognises).
#include <vector>

#include "fuzz_common.h"
#include "instrument/sound_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FileCursor file;
    OpenInput(data, size, file);
    std::vector<int8_t> samples;
    const bool read = ReadSoundFile(file, samples);
    CloseFile(file);
    if (read && samples.size() > MaxSoundFileSamples) __builtin_trap();
    return 0;
}
