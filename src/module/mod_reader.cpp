// The MOD reader and the module-image attempt in front of it.
#include "module/mod_reader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "module/byte_order.h"
#include "module/song_channels.h"
#include "module/song_extras.h"
#include "platform/directory.h"

namespace {

constexpr int InstrumentEntryBytes = 30;
constexpr int PatternBytes = RowsPerPattern * TrackCount * 4;
constexpr uint32_t SignatureOffset = 1080;
constexpr uint8_t MaxSpeedParam = 31;

using EntryBytes = std::array<uint8_t, InstrumentEntryBytes>;

// An instrument's first 30 bytes as they lie in memory (little-endian words). A read that ends
// early overwrites only a prefix of them, so what follows keeps its old value.
EntryBytes EntryInMemory(const InstrumentRecord& inst) {
    EntryBytes b{};
    std::memcpy(b.data(), inst.name, sizeof inst.name);
    WriteU16LE(&b[22], inst.length);
    WriteU16LE(&b[24], inst.volume);
    WriteU16LE(&b[26], inst.repeatStart);
    WriteU16LE(&b[28], inst.repeatLength);
    return b;
}

void ReadImageEntry(FileCursor& file, InstrumentRecord& inst) {
    EntryBytes b = EntryInMemory(inst);
    ReadBytes(file, b.data(), b.size());
    std::memcpy(inst.name, b.data(), sizeof inst.name);
    inst.length = ReadU16LE(&b[22]);
    inst.volume = ReadU16LE(&b[24]);
    inst.repeatStart = ReadU16LE(&b[26]);
    inst.repeatLength = ReadU16LE(&b[28]);
}

// The words are big-endian in the file, so a field the file ends before keeps its value as it
// was; a word cut after its first byte is not taken either.
void ReadModEntry(FileCursor& file, InstrumentRecord& inst) {
    EntryBytes b{};
    const size_t got = ReadBytes(file, b.data(), b.size());
    std::memcpy(inst.name, b.data(), std::min(got, sizeof inst.name));
    const auto word = [&](size_t at, uint16_t old) { return got >= at + 2 ? ReadU16BE(&b[at]) : old; };
    if (got >= 24) inst.length = static_cast<uint16_t>(ReadU16BE(&b[22]) * 2);  // words to bytes, wrapping
    inst.volume = word(24, inst.volume);                                        // finetune in the high byte
    inst.repeatStart = word(26, inst.repeatStart);
    inst.repeatLength = word(28, inst.repeatLength);
}

// Reads count patterns of 4-byte cells (in PatternCell field order) over the pattern area. A
// read that ends early changes only the fields it reached; the rest keep their values.
void ReadPatternCells(FileCursor& file, Module& m, int count) {
    std::vector<uint8_t> bytes(static_cast<size_t>(count) * PatternBytes);
    const size_t got = ReadBytes(file, bytes.data(), bytes.size());
    PatternCell* cells = &m.patterns[0][0][0];
    const uint8_t* b = bytes.data();
    const size_t whole = got / 4;
    for (size_t c = 0; c < whole; ++c, b += 4) {
        cells[c].note = b[0];
        cells[c].effectParam = b[1];
        cells[c].effectCommand = b[2];
        cells[c].instrument = b[3];
    }
    const size_t part = got % 4;
    if (part > 0) cells[whole].note = b[0];
    if (part > 1) cells[whole].effectParam = b[1];
    if (part > 2) cells[whole].effectCommand = b[2];
}

// Turns a MOD cell b0 b1 b2 b3, read into the PatternCell's four bytes, into the cell itself.
// What the cell cannot hold of the bytes goes into extra: true when there is any.
bool ConvertModCell(PatternCell& cell, CellExtra& extra) {
    const uint8_t b0 = cell.note, b1 = cell.effectParam, b2 = cell.effectCommand, b3 = cell.instrument;
    const uint16_t period = static_cast<uint16_t>((b0 & 0x0F) * 256 + b1);
    cell.note = PeriodToNote(period);
    cell.effectParam = b3;
    cell.effectCommand = b2 & 0x0F;
    cell.instrument = static_cast<uint8_t>((b0 & 0xF0) + (b2 >> 4));
    if (cell.effectCommand == EffectSetSpeed && cell.effectParam > MaxSpeedParam)
        cell.effectParam = MaxSpeedParam;
    extra.made = cell;
    extra.period = WrittenPeriod(cell.note) != period ? period : 0;
    extra.speed = cell.effectParam != b3 ? b3 : 0;
    return extra.period != 0 || extra.speed != 0;
}

// Releases the blocks of instruments first..1 (1-based, inclusive) and clears their handles.
void ReleaseBlocksDownFrom(Module& m, int first) {
    for (int j = first; j >= 1; --j) {
        InstrumentRecord& inst = Instrument(m, j);
        FreeBlock(inst.sampleSegment);
        inst.sampleSegment = 0;
    }
}

void ReadSample(FileCursor& file, InstrumentRecord& inst) {
    ReadBytes(file, SampleBytes(inst.sampleSegment), inst.length);
}

}  // namespace

std::string WithModExtension(const std::string& name) {
    // A name that already names a file or a device (/dev/null) is taken as it stands; beside a
    // folder of the song's name, the module file is still the name with ".MOD". The extension is
    // never cut off a long name: the host refuses a name it cannot keep, and the box says so.
    if (name.find('.') != std::string::npos || platform::NamesExistingFile(name)) return name;
    // A name that ends in a separator names a folder, never a file in it called ".MOD".
    if (!name.empty() && name.back() == '/') return name;
    return name + ".MOD";
}

namespace {

// Pattern slots past the stored ones hold nothing, whatever a layout tried before.
void ClearUnusedPatterns(Module& m) {
    for (int p = m.patternCount; p < MaxPatterns; ++p) std::memset(&m.patterns[p], 0, sizeof(Pattern));
}

bool ReadWholeModule(FileCursor& file, Module& m, const ReadBeside& beside) {
    const bool result = ReadModule(file, m, beside);
    TakeIoResult(file);
    ClearUnusedPatterns(m);
    return result;
}

}  // namespace

bool LoadModuleFile(const std::string& name, Module& m, const ReadBeside& beside) {
    FileCursor file;
    if (!OpenForReading(file, platform::HostPath(WithModExtension(name)), ModuleReachBytes)) return false;
    return ReadWholeModule(file, m, beside);
}

bool ReadModuleBytes(const uint8_t* data, size_t size, Module& m, const ReadBeside& beside) {
    FileCursor file;
    OpenBytes(file, data, size);
    return ReadWholeModule(file, m, beside);
}

bool ReadModule(FileCursor& file, Module& m, const ReadBeside& beside) {
    const uint32_t start = FilePosition(file);
    ReadBytes(file, m.name, sizeof m.name);
    for (InstrumentRecord& inst : m.instruments) ReadImageEntry(file, inst);
    ReadBytes(file, &m.patternCount, 1);
    ReadBytes(file, &m.restartByte, 1);
    ReadBytes(file, m.orders.data(), m.orders.size());

    bool ok = m.restartByte >= 1 && m.restartByte <= 31;
    if (m.patternCount <= MaxPatterns)
        ReadPatternCells(file, m, m.patternCount);
    else
        ok = false;

    if (ok) {
        for (int i = 1; i <= InstrumentCount; ++i) {
            InstrumentRecord& inst = Instrument(m, i);
            if (inst.length == 0) continue;
            if (inst.volume > 127) ok = false;
            const bool allocated = AllocateBlock(inst.sampleSegment, ParagraphsFor(inst.length));
            if (allocated && ok) {
                ReadSample(file, inst);
                continue;
            }
            // This attempt's own blocks go back: this instrument's, if it got one, and the earlier ones.
            if (allocated) {
                FreeBlock(inst.sampleSegment);
                inst.sampleSegment = 0;
            }
            ReleaseBlocksDownFrom(m, i - 1);
            ok = false;
            break;
        }
    }

    // Reaching the end of the file does not count against the image layout.
    TakeIoResult(file);
    if (ok) {
        // An image may declare no pattern at all; the module always has at least one.
        if (m.patternCount == 0) m.patternCount = 1;
        if (beside.extras != nullptr) *beside.extras = SongExtras{};
        if (beside.channels != nullptr) MakeFourChannels(*beside.channels);
        return true;
    }
    SeekTo(file, start);
    return ReadModFile(file, m, beside);
}

int TagChannels(const std::array<uint8_t, 4>& tag) {
    const auto is = [&](const char* text) { return std::memcmp(tag.data(), text, 4) == 0; };
    const auto digit = [](uint8_t c) { return c >= '0' && c <= '9'; };
    if (is("M.K.") || is("M!K!") || is("FLT4") || is("4CHN")) return 4;
    if (is("FLT8") || is("OCTA") || is("CD81")) return 8;
    if (tag[0] == 'T' && tag[1] == 'D' && tag[2] == 'Z' && digit(tag[3])) return tag[3] - '0';
    if (digit(tag[0]) && tag[1] == 'C' && tag[2] == 'H' && tag[3] == 'N') return tag[0] - '0';
    if (digit(tag[0]) && digit(tag[1]) && tag[2] == 'C' && tag[3] == 'H')
        return (tag[0] - '0') * 10 + (tag[1] - '0');
    return NoChannelTag;
}

bool ReadModFile(FileCursor& file, Module& m, const ReadBeside& beside) {
    const uint32_t start = FilePosition(file);
    std::array<uint8_t, 4> signature{};
    SeekTo(file, start + SignatureOffset);
    ReadBytes(file, signature.data(), signature.size());
    SeekTo(file, start);
    const int tagged = TagChannels(signature);
    const bool supported =
        tagged == TrackCount || (beside.channels != nullptr && tagged >= 1 && tagged <= MaxChannels);
    if (tagged != NoChannelTag && !supported) {
        if (beside.refusal != nullptr) *beside.refusal = std::to_string(tagged) + " channels: not supported";
        // The image attempt before may have left a pattern count the module never holds.
        m.patternCount = static_cast<uint8_t>(std::clamp<int>(m.patternCount, 1, MaxPatterns));
        return false;
    }
    const int instrumentsInFile = tagged != NoChannelTag ? 31 : 15;
    const int channels = tagged != NoChannelTag ? tagged : TrackCount;
    SongExtras read;
    if (instrumentsInFile == 31) read.tag = signature;
    SongChannels wide;
    SetChannelCount(wide, channels);

    bool ok = true;
    ReadBytes(file, m.name, sizeof m.name);
    for (int i = 1; i <= InstrumentCount; ++i) {
        InstrumentRecord& inst = Instrument(m, i);
        if (i <= instrumentsInFile) {
            ReadModEntry(file, inst);
        } else {
            std::memset(inst.name, 0, sizeof inst.name);
            inst.length = inst.volume = inst.repeatStart = inst.repeatLength = 0;
        }
    }

    ReadBytes(file, &m.patternCount, 1);
    ReadBytes(file, &m.restartByte, 1);
    read.songLengthByte = m.patternCount;
    ReadBytes(file, read.fileOrders.data(), read.fileOrders.size());

    // Every entry below 64 counts towards the stored patterns, those past the song length too:
    // other players store and count them so. A true song length ends the song; without one,
    // trailing entries of pattern 0 are taken as the unused rest of the table.
    const bool flt8 = IsFlt8Tag(signature);
    const std::array<uint8_t, OrderCount> songOrders = SongOrdersOf(read);
    int storedCount = StoredPatternCount(songOrders);
    m.orders = OrdersAsRead(songOrders, read.songLengthByte);
    m.patternCount = static_cast<uint8_t>(std::min(storedCount, MaxPatterns));
    if (m.patternCount == 0) {
        m.patternCount = 1;
        ok = false;
    }

    if (instrumentsInFile == 31) ReadBytes(file, signature.data(), signature.size());
    const auto convert = [&](PatternCell& cell, int p, int r, int c) {
        CellExtra extra{};
        if (ConvertModCell(cell, extra)) {
            extra.cell = CellIndex(p, r, c);
            read.cells.push_back(extra);
        }
    };
    const size_t patternBytes = static_cast<size_t>(RowsPerPattern) * channels * 4;
    if (channels == TrackCount) {
        ReadPatternCells(file, m, m.patternCount);
        static constexpr Pattern EmptyPattern{};
        for (int p = 0; p < m.patternCount; ++p) {
            // An empty cell converts to itself, so an empty pattern needs no look at its cells.
            if (std::memcmp(m.patterns[p], EmptyPattern, sizeof(Pattern)) == 0) continue;
            for (int r = 0; r < RowsPerPattern; ++r)
                for (int t = 0; t < TrackCount; ++t) convert(m.patterns[p][r][t], p, r, t);
        }
    } else {
        // Row by row, channel by channel; what the file ends before stays empty, and so do
        // the module's tracks past the song's channels (whatever the image attempt left there).
        std::memset(static_cast<void*>(m.patterns), 0, sizeof m.patterns);
        std::vector<uint8_t> bytes(m.patternCount * patternBytes);
        const size_t got = ReadBytes(file, bytes.data(), bytes.size());
        for (int p = 0; p < m.patternCount; ++p)
            for (int r = 0; r < RowsPerPattern; ++r)
                for (int c = 0; c < channels; ++c) {
                    // "FLT8" keeps channels 4..7 in a four-channel pattern of their own after 0..3.
                    const size_t at = flt8 ? p * patternBytes +
                                                 static_cast<size_t>(c / 4) * (patternBytes / 2) +
                                                 (r * 4 + c % 4) * 4
                                           : p * patternBytes + (static_cast<size_t>(r) * channels + c) * 4;
                    if (at + 4 > got) continue;
                    PatternCell& cell = CellAt(m, wide, p, r, c);
                    cell = {bytes[at], bytes[at + 1], bytes[at + 2], bytes[at + 3]};
                    convert(cell, p, r, c);
                }
    }

    std::vector<uint8_t> skipped(patternBytes);
    for (; storedCount > MaxPatterns; --storedCount) ReadBytes(file, skipped.data(), skipped.size());

    for (int i = 1; i <= instrumentsInFile; ++i) {
        InstrumentRecord& inst = Instrument(m, i);
        if (inst.length == 0) continue;
        if (!AllocateBlock(inst.sampleSegment, ParagraphsFor(inst.length))) {
            ReleaseBlocksDownFrom(m, i - 1);
            ok = false;
            break;
        }
        ReadSample(file, inst);
    }

    std::sort(read.cells.begin(), read.cells.end(),
              [](const CellExtra& a, const CellExtra& b) { return a.cell < b.cell; });
    if (beside.extras != nullptr) *beside.extras = std::move(read);
    if (beside.channels != nullptr) *beside.channels = std::move(wide);
    return TakeIoResult(file) == 0 && ok;
}
