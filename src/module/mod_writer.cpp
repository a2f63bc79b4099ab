// The MOD writer: 31 instruments, "M.K.", the song up to its first entry of 60 or more.
#include "module/mod_writer.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "module/byte_order.h"
#include "module/mod_reader.h"
#include "platform/directory.h"
#include "platform/memory.h"
#include "platform/safe_file.h"

namespace {

constexpr uint8_t WrittenRestartByte = 120;
constexpr int PatternBytes = RowsPerPattern * TrackCount * 4;

// The format's own periods for its three octaves (C-1 to B-3), as other trackers write them.
// Halving the octave-1 periods rounds three of them down by one; the rest are the same.
// clang-format off
constexpr std::array<std::array<uint16_t, 12>, 3> StandardPeriods = {{
    {856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453},
    {428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226},
    {214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113},
}};
// clang-format on

// The period a note is written with: the standard one within the format's octaves, the
// halved or doubled table beyond them.
uint16_t WrittenPeriod(uint8_t note) {
    const unsigned octave = note >> 4;
    const unsigned semitone = note & 0x0F;
    if (octave >= 1 && octave <= 3 && semitone < 12) return StandardPeriods[octave - 1][semitone];
    return NoteToPeriod(note);
}

bool HoldsAnything(const Pattern& pattern) {
    for (const auto& row : pattern)
        for (const PatternCell& cell : row)
            if (cell != PatternCell{}) return true;
    return false;
}

// The module file being written; a failed write is remembered and the later ones are skipped.
using OutputFile = platform::SafeFile;

void WriteBytes(OutputFile& out, const void* data, size_t count) {
    if (count > 0) platform::SafeWrite(out, data, count);
}

void WriteByte(OutputFile& out, uint8_t value) {
    WriteBytes(out, &value, 1);
}

void WriteInstrument(OutputFile& out, const InstrumentRecord& inst) {
    std::array<uint8_t, 30> b{};
    std::memcpy(b.data(), inst.name, sizeof inst.name);
    WriteU16BE(&b[22], static_cast<uint16_t>(inst.length >> 1));
    WriteU16BE(&b[24], inst.volume);  // high byte first: the finetune position
    WriteU16BE(&b[26], inst.repeatStart);
    WriteU16BE(&b[28], inst.repeatLength);
    WriteBytes(out, b.data(), b.size());
}

void WritePattern(OutputFile& out, const Module& m, int p) {
    std::array<uint8_t, PatternBytes> b{};
    const PatternCell* cells = &m.patterns[p][0][0];
    for (int c = 0; c < RowsPerPattern * TrackCount; ++c) {
        const PatternCell& cell = cells[c];
        const uint16_t period = cell.note != 0 ? WrittenPeriod(cell.note) : 0;
        b[c * 4 + 0] = static_cast<uint8_t>((period >> 8) + (cell.instrument & 0xF0));
        b[c * 4 + 1] = static_cast<uint8_t>(period & 0xFF);
        b[c * 4 + 2] = static_cast<uint8_t>(((cell.instrument & 0x0F) << 4) + (cell.effectCommand & 0x0F));
        b[c * 4 + 3] = cell.effectParam;
    }
    WriteBytes(out, b.data(), b.size());
}

// Writes every byte of the MOD file; false when any write failed.
bool WriteModFile(OutputFile& out, const Module& m) {
    WriteBytes(out, m.name, sizeof m.name);
    for (const InstrumentRecord& inst : m.instruments) WriteInstrument(out, inst);

    int songLength = 0;
    while (songLength < OrderCount && m.orders[songLength] < MaxPatterns) ++songLength;
    WriteByte(out, static_cast<uint8_t>(songLength));
    WriteByte(out, WrittenRestartByte);
    std::array<uint8_t, OrderCount> orders{};
    int patternsToWrite = 1;
    for (int k = 0; k < songLength; ++k) {
        orders[k] = m.orders[k];
        if (m.orders[k] + 1 > patternsToWrite) patternsToWrite = m.orders[k] + 1;
    }
    // A pattern the song does not reach but that holds something is kept too: the entry after
    // the song names the last of them, and every player stores patterns up to the highest
    // entry of the whole table.
    int lastKept = patternsToWrite - 1;
    for (int p = patternsToWrite; p < m.patternCount && p < MaxPatterns; ++p)
        if (HoldsAnything(m.patterns[p])) lastKept = p;
    const int keptAt = std::max(songLength, 1);
    if (lastKept >= patternsToWrite && keptAt < OrderCount) {
        orders[keptAt] = static_cast<uint8_t>(lastKept);
        patternsToWrite = lastKept + 1;
    }
    WriteBytes(out, orders.data(), orders.size());
    WriteBytes(out, "M.K.", 4);

    for (int p = 0; p < patternsToWrite; ++p) WritePattern(out, m, p);

    // The declared word count: an odd last byte is not written.
    for (const InstrumentRecord& inst : m.instruments) {
        if (inst.length == 0) continue;
        const size_t bytes = 2u * (inst.length >> 1);
        // Only the block's own bytes are read; anything the record claims beyond them is written as silence.
        const int8_t* data = SampleBytes(inst.sampleSegment);
        const size_t inBlock =
            data == nullptr ? 0 : std::min<size_t>(bytes, platform::BlockSize(inst.sampleSegment));
        static constexpr std::array<uint8_t, 65536> Silence{};
        WriteBytes(out, data, inBlock);
        WriteBytes(out, Silence.data(), bytes - inBlock);
    }
    return out.error == 0;
}

}  // namespace

bool SaveModuleFile(const std::string& name, const Module& m, std::string* errorText,
                    platform::Durability durability) {
    OutputFile out;
    if (platform::SafeOpen(out, platform::HostPath(WithModExtension(name)), durability) &&
        WriteModFile(out, m) && platform::SafeCommit(out))
        return true;
    platform::SafeAbort(out);
    if (errorText != nullptr) *errorText = platform::SafeErrorText(out);
    return false;
}
