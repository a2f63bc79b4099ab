/*
 * Recovers the song length, the order table and the tempo commands from a MOD file's raw bytes.
 * ReadSongExtrasFile loads just enough of the file and hands it to ReadSongExtras, which finds the
 * header's layout and scans the pattern cells. StoredTempo then looks a cell up by binary search,
 * relying on the ascending order of that scan.
 */
#include "playback/standard/song_extras.h"

#include <algorithm>

#include "module/file_cursor.h"
#include "module/mod_reader.h"
#include "platform/directory.h"

namespace standard {

namespace {

constexpr size_t SignatureOffset = 1080;
constexpr size_t PatternBytes = RowsPerPattern * TrackCount * 4;

}  // namespace

SongExtras ReadSongExtras(const uint8_t* bytes, size_t size, const Module& m) {
    SongExtras extras;
    // 600 is the end of the shorter header: 20 + 15 * 30 bytes, the length byte, one more byte and
    // 128 orders. With 31 instruments the length byte is at 950.
    if (size < 600) return extras;
    const bool mk = size >= SignatureOffset + 4 && bytes[1080] == 'M' && bytes[1081] == '.' &&
                    bytes[1082] == 'K' && bytes[1083] == '.';
    const size_t songLengthAt = mk ? 950 : 470;
    const size_t patternsAt = mk ? 1084 : 600;
    const uint8_t length = bytes[songLengthAt];
    extras.songLength = length >= 1 && length <= OrderCount ? length : 0;
    std::copy_n(bytes + songLengthAt + 2, OrderCount, extras.fileOrders.begin());

    for (int p = 0; p < m.patternCount; ++p)
        for (int r = 0; r < RowsPerPattern; ++r)
            for (int t = 0; t < TrackCount; ++t) {
                // With the signature, pattern 1, row 2, track 3 lies at 1084 + 1024 + 11 * 4 =
                // 2152.
                const size_t at = patternsAt + p * PatternBytes + (r * TrackCount + t) * 4;
                // A file cut short keeps the tempos found so far.
                if (at + 4 > size) return extras;
                const uint8_t command = bytes[at + 2] & 0x0F;
                const uint8_t param = bytes[at + 3];
                if (command == 0xF && param >= 32)
                    extras.tempos.push_back({static_cast<uint16_t>(p * 256 + r * 4 + t), param});
            }
    return extras;
}

SongExtras ReadSongExtrasFile(const std::string& name, const Module& m) {
    FileCursor file;
    if (!OpenForReading(file, platform::HostPath(WithModExtension(name)))) return {};
    // The header and the patterns are all that is needed.
    const size_t wanted = 1084 + size_t{m.patternCount} * PatternBytes;
    std::vector<uint8_t> bytes(wanted);
    bytes.resize(ReadBytes(file, bytes.data(), wanted));
    CloseFile(file);
    TakeIoResult(file);
    return ReadSongExtras(bytes.data(), bytes.size(), m);
}

uint8_t StoredTempo(const SongExtras& extras, int pattern, int row, int track) {
    const auto cell = static_cast<uint16_t>(pattern * 256 + row * 4 + track);
    const auto it = std::lower_bound(extras.tempos.begin(), extras.tempos.end(), cell,
                                     [](const TempoCell& c, uint16_t v) { return c.cell < v; });
    return it != extras.tempos.end() && it->cell == cell ? it->param : 0;
}

}  // namespace standard
