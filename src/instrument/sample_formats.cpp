/*
 * Converts between sample files and instrument samples, for the raw SMP layout and for VOC. Both
 * readers work in two steps: the header sets record.length, then ReadSampleBytes sizes the buffer
 * from it and fills it from the file's current position, so the length must be stored and the
 * position set before that call. SampleDefaults prepares the record beforehand, since
 * ReadSmpSample keeps its values for fields the file lacks. The writers touch no file; they return
 * the complete image as bytes.
 */
#include "instrument/sample_formats.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "module/byte_order.h"
#include "module/file_cursor.h"

namespace {

// The program's own identification text, ended by the format's 1Ah.
constexpr std::string_view VocHeaderText = "Converted sample . \x1A";
// The 20 text bytes and three 16-bit words put the first block at 26.
constexpr uint16_t VocFirstBlockOffset = 26;
constexpr uint16_t VocVersion = 0x010A;    // 1.10
// ~010Ah is FEF5h; adding 1234h gives 11129h, of which 16 bits keep 1129h. It must change along
// with the version.
constexpr uint16_t VocCheckWord = 0x1129;  // ~version + 1234h
constexpr uint8_t VocSoundData = 1;
constexpr uint8_t VocTimeConstant = 135;  // 1,000,000 / (256 - 135), about 8,264 Hz
constexpr uint8_t VocUnpacked = 0;
constexpr uint8_t VocTerminator = 0;
constexpr size_t VocBlockOffsetAt = 20;
constexpr size_t VocHeaderBytes = 26;
constexpr uint8_t SignFlip = 128;  // unsigned <-> signed 8-bit

static_assert(VocHeaderText.size() == 20);

using HeaderImage = std::array<uint8_t, SmpHeaderBytes>;

// clang-format off
// The first five fields as the SMP header and the record hold them.
constexpr size_t NameAt         = 0;
constexpr size_t LengthAt       = 22;
constexpr size_t VolumeAt       = 24;
constexpr size_t RepeatStartAt  = 26;
constexpr size_t RepeatLengthAt = 28;
// clang-format on

HeaderImage HeaderOf(const InstrumentRecord& inst) {
    // Fields are placed one by one, so the file's layout depends neither on the record's padding
    // nor on the machine's byte order.
    HeaderImage image{};
    std::memcpy(image.data() + NameAt, inst.name, sizeof inst.name);
    WriteU16LE(image.data() + LengthAt, inst.length);
    WriteU16LE(image.data() + VolumeAt, inst.volume);
    WriteU16LE(image.data() + RepeatStartAt, inst.repeatStart);
    WriteU16LE(image.data() + RepeatLengthAt, inst.repeatLength);
    return image;
}

void FieldsFrom(const HeaderImage& image, InstrumentRecord& inst) {
    std::memcpy(inst.name, image.data() + NameAt, sizeof inst.name);
    inst.length = ReadU16LE(image.data() + LengthAt);
    inst.volume = ReadU16LE(image.data() + VolumeAt);
    inst.repeatStart = ReadU16LE(image.data() + RepeatStartAt);
    inst.repeatLength = ReadU16LE(image.data() + RepeatLengthAt);
}

// Reads record.length bytes from the file's position; how many the file held.
size_t ReadSampleBytes(FileCursor& f, LoadedSample& sample) {
    // Zeroed first, so bytes the file cannot supply are already silence.
    sample.bytes.assign(sample.record.length, 0);
    const size_t got = ReadBytes(f, sample.bytes.data(), sample.bytes.size());
    // A short file is not an error here: the rest of the sample stays silent.
    TakeIoResult(f);
    return got;
}

void Append(std::vector<uint8_t>& out, std::span<const uint8_t> bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

}  // namespace

InstrumentRecord SampleDefaults(std::string_view fileName) {
    InstrumentRecord inst{};
    // A name that fills the field leaves no ending zero, so its readers must go by the field's
    // size.
    std::memcpy(inst.name, fileName.data(), std::min(fileName.size(), sizeof inst.name));
    inst.length = 0;
    inst.volume = MaxInstrumentVolume;
    inst.repeatStart = 0;
    inst.repeatLength = 1;
    inst.sampleSegment = 0;
    return inst;
}

void ReadSmpSample(FileCursor& f, LoadedSample& sample) {
    // Starts from the record's own values: a file of only 24 bytes replaces name and length, while
    // volume and repeat stay.
    HeaderImage image = HeaderOf(sample.record);
    ReadBytes(f, image.data(), image.size());
    TakeIoResult(f);
    FieldsFrom(image, sample.record);
    ReadSampleBytes(f, sample);
}

void ReadVocSample(FileCursor& f, LoadedSample& sample) {
    std::array<uint8_t, 2> offset{};
    SeekTo(f, VocBlockOffsetAt);
    ReadBytes(f, offset.data(), offset.size());
    const uint32_t blockAt = ReadU16LE(offset.data());
    // The block type is not looked at; its size is 24 bits after it.
    std::array<uint8_t, 3> size{};
    SeekTo(f, blockAt + 1);
    ReadBytes(f, size.data(), size.size());
    // Low byte first: EAh 03h 00h gives 1002, which is 1000 samples.
    const uint32_t blockSize = size[0] | size[1] << 8 | size[2] << 16;
    // The size counts the time constant and the pack type: 0 and 1 wrap to 65,534 and 65,535.
    sample.record.length = static_cast<uint16_t>(blockSize >= VocLengthCap ? VocLengthCap : blockSize - 2);
    // Skips the type, three size bytes, time constant and pack type; for a block at 26 the data
    // starts at 32.
    SeekTo(f, blockAt + 6);
    TakeIoResult(f);
    const size_t got = ReadSampleBytes(f, sample);
    // Only bytes really read are flipped; the silent rest is already signed, and flipping would
    // turn its 0 into -128.
    for (size_t i = 0; i < got; ++i)
        sample.bytes[i] = static_cast<int8_t>(static_cast<uint8_t>(sample.bytes[i]) + SignFlip);
}

// The header takes its length from inst, not from samples, so the caller must pass exactly
// inst.length bytes.
std::vector<uint8_t> SmpFileBytes(const InstrumentRecord& inst, std::span<const int8_t> samples) {
    std::vector<uint8_t> out;
    out.reserve(SmpHeaderBytes + samples.size());
    Append(out, HeaderOf(inst));
    for (int8_t s : samples) out.push_back(static_cast<uint8_t>(s));
    return out;
}

std::vector<uint8_t> VocFileBytes(std::span<const int8_t> samples) {
    std::vector<uint8_t> out;
    out.reserve(VocHeaderBytes + 6 + samples.size() + 1);
    for (char c : VocHeaderText) out.push_back(static_cast<uint8_t>(c));
    std::array<uint8_t, 6> words{};
    WriteU16LE(words.data(), VocFirstBlockOffset);
    WriteU16LE(words.data() + 2, VocVersion);
    WriteU16LE(words.data() + 4, VocCheckWord);
    Append(out, words);
    const uint32_t blockSize = static_cast<uint32_t>(samples.size()) + 2;
    const std::array<uint8_t, 6> block = {
        VocSoundData,
        static_cast<uint8_t>(blockSize),
        static_cast<uint8_t>(blockSize >> 8),
        static_cast<uint8_t>(blockSize >> 16),
        VocTimeConstant,
        VocUnpacked,
    };
    Append(out, block);
    // The sum wraps within 8 bits: -128 becomes 0, 0 becomes 128 and 127 becomes 255.
    for (int8_t s : samples) out.push_back(static_cast<uint8_t>(static_cast<uint8_t>(s) + SignFlip));
    out.push_back(VocTerminator);
    return out;
}
