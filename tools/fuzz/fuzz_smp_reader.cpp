// libFuzzer target: any bytes at all, read as an SMP sample file.
#include "fuzz_common.h"
#include "instrument/sample_formats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FileCursor file;
    OpenInput(data, size, file);
    LoadedSample sample;
    sample.record = SampleDefaults("FUZZ.SMP");
    ReadSmpSample(file, sample);
    CloseFile(file);
    if (sample.bytes.size() != sample.record.length) __builtin_trap();
    return 0;
}
