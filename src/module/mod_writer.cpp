// The MOD writer: 31 instruments, "M.K.", the song up to its first entry of 60 or more.
#include "module/mod_writer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "module/byte_order.h"
#include "module/mod_reader.h"
#include "module/song_channels.h"
#include "module/song_extras.h"
#include "platform/directory.h"
#include "platform/memory.h"
#include "platform/safe_file.h"

namespace {

constexpr uint8_t WrittenRestartByte = 120;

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

// The song as it is written: the module, what its file held beyond it, its channels.
struct Written {
    const Module& m;
    const SongExtras* extras;
    const SongChannels& channels;
    int count;  // channels written
    bool flt8;  // eight channels as two four-channel patterns, as the file came
};

void WritePattern(OutputFile& out, const Written& song, int p) {
    std::vector<uint8_t> b(static_cast<size_t>(RowsPerPattern) * song.count * 4);
    for (int r = 0; r < RowsPerPattern; ++r)
        for (int c = 0; c < song.count; ++c) {
            const PatternCell& cell = CellAt(song.m, song.channels, p, r, c);
            uint16_t period = WrittenPeriod(cell.note);
            uint8_t param = cell.effectParam;
            // Where the cell is as it was read, the file's own bytes go back.
            if (const CellExtra* extra = ExtraOf(song.extras, cell, p, r, c)) {
                if (extra->period != 0) period = extra->period;
                if (extra->speed != 0) param = extra->speed;
            }
            const size_t half = static_cast<size_t>(c / 4) * RowsPerPattern * 4;
            uint8_t* at = song.flt8 ? &b[(half + static_cast<size_t>(r * 4 + c % 4)) * 4]
                                    : &b[static_cast<size_t>(r * song.count + c) * 4];
            at[0] = static_cast<uint8_t>((period >> 8) + (cell.instrument & 0xF0));
            at[1] = static_cast<uint8_t>(period & 0xFF);
            at[2] = static_cast<uint8_t>(((cell.instrument & 0x0F) << 4) + (cell.effectCommand & 0x0F));
            at[3] = param;
        }
    WriteBytes(out, b.data(), b.size());
}

// The tag other players read for the song: the file's own while it names the same channels in
// the usual layout, else "M.K." for four, "8CHN" or "16CH" for others.
std::array<uint8_t, 4> TagFor(const Written& song) {
    if (song.extras != nullptr && TagChannels(song.extras->tag) == song.count) return song.extras->tag;
    if (song.count == TrackCount) return {'M', '.', 'K', '.'};
    const auto digit = [](int d) { return static_cast<uint8_t>('0' + d); };
    if (song.count < 10) return {digit(song.count), 'C', 'H', 'N'};
    return {digit(song.count / 10), digit(song.count % 10), 'C', 'H'};
}

// The samples, each its declared word count: an odd last byte is not written.
void WriteSamples(OutputFile& out, const Module& m) {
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
}

bool HoldsAnything(const Written& song, int p) {
    for (int r = 0; r < RowsPerPattern; ++r)
        for (int c = 0; c < song.count; ++c)
            if (CellAt(song.m, song.channels, p, r, c) != PatternCell{}) return true;
    return false;
}

// Writes every byte of the MOD file; false when any write failed.
bool WriteModFile(OutputFile& out, const Written& song) {
    const Module& m = song.m;
    const SongExtras* extras = song.extras;
    WriteBytes(out, m.name, sizeof m.name);
    for (const InstrumentRecord& inst : m.instruments) WriteInstrument(out, inst);

    // The file's own song-length byte, order table and tag while the song's are still as read.
    if (OrdersAsStored(extras, m)) {
        WriteByte(out, extras->songLengthByte);
        WriteByte(out, WrittenRestartByte);
        WriteBytes(out, extras->fileOrders.data(), extras->fileOrders.size());
        WriteBytes(out, TagFor(song).data(), 4);
        for (int p = 0; p < m.patternCount; ++p) WritePattern(out, song, p);
        WriteSamples(out, m);
        return out.error == 0;
    }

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
        if (HoldsAnything(song, p)) lastKept = p;
    const int keptAt = std::max(songLength, 1);
    if (lastKept >= patternsToWrite && keptAt < OrderCount) {
        orders[keptAt] = static_cast<uint8_t>(lastKept);
        patternsToWrite = lastKept + 1;
    }
    // "FLT8" names the first of each pattern's two halves.
    if (song.flt8)
        for (int k = 0; k < OrderCount; ++k) orders[k] = static_cast<uint8_t>(orders[k] * 2);
    WriteBytes(out, orders.data(), orders.size());
    WriteBytes(out, TagFor(song).data(), 4);

    for (int p = 0; p < patternsToWrite; ++p) WritePattern(out, song, p);
    WriteSamples(out, m);
    return out.error == 0;
}

}  // namespace

bool SaveModuleFile(const std::string& name, const Module& m, std::string* errorText,
                    platform::Durability durability, const SongExtras* extras, const SongChannels* channels) {
    static const SongChannels FourChannels{};
    const SongChannels& wide = channels != nullptr ? *channels : FourChannels;
    const int count = ChannelsInUse(m, wide);
    const Written song{m, extras, wide, count, count == 8 && extras != nullptr && IsFlt8Tag(extras->tag)};
    OutputFile out;
    if (platform::SafeOpen(out, platform::HostPath(WithModExtension(name)), durability) &&
        WriteModFile(out, song) && platform::SafeCommit(out))
        return true;
    platform::SafeAbort(out);
    if (errorText != nullptr) *errorText = platform::SafeErrorText(out);
    return false;
}
