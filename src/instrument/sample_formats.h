// The two sample file layouts of the program: the raw SMP file (the instrument's first five
// fields, then its signed bytes) and the VOC file with one block of unsigned 8-bit sound data.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "module/module.h"

struct FileCursor;

constexpr size_t SmpHeaderBytes = 30;
constexpr uint32_t VocLengthCap = 64000;  // a block this size or larger loads this many bytes

// A sample as read from a file: the instrument's fields and its length bytes. Bytes the file
// is too short for are silence.
struct LoadedSample {
    InstrumentRecord record{};  // sampleSegment stays 0
    std::vector<int8_t> bytes;
};

// The fields a load starts from: the first 22 characters of the file name (zero-filled), no
// sample, volume 64, no repeat.
InstrumentRecord SampleDefaults(std::string_view fileName);

// Reads the 30-byte header over sample.record's first five fields (those the file is too short
// for keep their values), then record.length bytes.
void ReadSmpSample(FileCursor& f, LoadedSample& sample);
// Reads the first block of a VOC file: record.length from its size, then that many bytes,
// turned from unsigned into signed. Only the block's offset at 20, its size and its data are
// looked at.
void ReadVocSample(FileCursor& f, LoadedSample& sample);

// The whole file: the instrument's header and its sample bytes (as many as inst.length).
std::vector<uint8_t> SmpFileBytes(const InstrumentRecord& inst, std::span<const int8_t> samples);
// The whole file: the sample bytes alone.
std::vector<uint8_t> VocFileBytes(std::span<const int8_t> samples);
