// libFuzzer target: any bytes at all, read as a VOC sample file.
#include "fuzz_common.h"
#include "instrument/sample_formats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FileCursor file;
    OpenInput(data, size, file);
    LoadedSample sample;
    sample.record = SampleDefaults("FUZZ.VOC");
    ReadVocSample(file, sample);
    CloseFile(file);
    if (sample.bytes.size() != sample.record.length) __builtin_trap();
    if (sample.record.volume != 64 || sample.record.repeatLength != 1) __builtin_trap();
    return 0;
}
