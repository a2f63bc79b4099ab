// orvane-mod info: loads a module as the program does and prints what was read.
#include <array>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "common/tool_arguments.h"
#include "common/tool_module.h"
#include "module/mod_reader.h"
#include "module/module.h"
#include "module/song_channels.h"
#include "module/song_extras.h"
#include "orvane_mod/subcommands.h"
#include "playback/output.h"
#include "playback/sequencer.h"
#include "playback/standard/standard_player.h"

namespace {

// Two lower-case digits a byte, high half first: 0x4D gives "4d", so the text is twice count long.
std::string Hex(const uint8_t* bytes, size_t count) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        text += Digits[bytes[i] >> 4];
        text += Digits[bytes[i] & 0x0F];
    }
    return text;
}

// A fixed-width name field as text: unprintable bytes become ".", trailing blanks go.
std::string Printable(const uint8_t* bytes, size_t count) {
    // Zero bytes at the end turn into dots and are cut with the blanks. A real dot at the end goes
    // too: "ABC." followed by zeros gives "ABC", and a field of zeros gives the empty text.
    std::string text;
    for (size_t i = 0; i < count; ++i) text += (bytes[i] >= 0x20 && bytes[i] < 0x7F) ? char(bytes[i]) : '.';
    while (!text.empty() && (text.back() == ' ' || text.back() == '.')) text.pop_back();
    return text;
}

// The CRC-32 of zip and PNG (reflected polynomial 0xEDB88320), a byte at a time.
constexpr std::array<uint32_t, 256> MakeCrcTable() {
    // Entry n is what eight single-bit steps make of the value n, so Crc32 can take a whole byte
    // with one lookup.
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
// Worked out at compile time, so nothing has to set it up before the first checksum.
constexpr std::array<uint32_t, 256> CrcTable = MakeCrcTable();

uint32_t Crc32(const uint8_t* bytes, size_t count) {
    // The register starts with all bits set and is inverted at the end, so no bytes at all give 0.
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < count; ++i) c = CrcTable[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// The song from its start to its end as players count it (where it comes back to a row it
// played, or its end mark), in ticks.
struct SongTime {
    uint64_t ticks;
    double soundBlasterSeconds;
    double speakerSeconds;  // the Covox's too
};

SongTime MeasureSong(Module& m) {
    const uint64_t ticks = SongTicks(m, 1);
    const DeviceRate sb = TickRate(DeviceSoundBlaster);
    const DeviceRate speaker = TickRate(DeviceSpeaker);
    // A rate is numerator / denominator ticks a second, so the time is ticks * denominator /
    // numerator: 500 ticks at 100/2 take 10 seconds. Converting ticks to double first keeps the
    // fraction that whole-number division would drop.
    return {ticks, double(ticks) * sb.denominator / sb.numerator,
            double(ticks) * speaker.denominator / speaker.numerator};
}

// "M:SS.S" for a number of seconds.
std::string Clock(double seconds) {
    // Rounded to tenths before it is split, so the seconds never show as 60: 59.96 becomes 600
    // tenths and prints "1:00.0", and 75.26 becomes 753 and prints "1:15.3".
    const auto tenths = static_cast<long long>(seconds * 10 + 0.5);
    char text[40];
    std::snprintf(text, sizeof text, "%lld:%02lld.%lld", tenths / 600, tenths / 10 % 60, tenths % 10);
    return text;
}

// The stored patterns in cell field order, whatever the record's memory layout.
// A song of more than four channels has its rows whole, channel after channel.
uint32_t PatternsCrc32(const Module& m, const SongChannels& channels) {
    std::string bytes;
    // A song of fewer channels than TrackCount still counts TrackCount cells a row.
    const int perRow = std::max<int>(channels.count, TrackCount);
    // Room for the largest song at four bytes a cell; the loop below adds only the patterns the
    // module has.
    bytes.reserve(static_cast<size_t>(MaxPatterns) * RowsPerPattern * perRow * 4);
    for (int p = 0; p < m.patternCount && p < MaxPatterns; ++p)
        for (int r = 0; r < RowsPerPattern; ++r)
            for (int c = 0; c < perRow; ++c) {
                const PatternCell& cell = CellAt(m, channels, p, r, c);
                // The order of these four bytes is part of the checksum: changing it changes the
                // result for the same song.
                bytes += char(cell.note);
                bytes += char(cell.effectParam);
                bytes += char(cell.effectCommand);
                bytes += char(cell.instrument);
            }
    return Crc32(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

int SongLength(const Module& m) {
    // Counts the orders before the first value that is no pattern number, or all OrderCount of
    // them when there is none: 0, 1, 1, 255 gives 3.
    int length = 0;
    while (length < OrderCount && m.orders[length] < MaxPatterns) ++length;
    return length;
}

void PrintJson(const Module& m, const SongChannels& channels, bool ok, const SongTime& time,
               const standard::SongLength* standardTime) {
    nlohmann::json instruments = nlohmann::json::array();
    for (const InstrumentRecord& inst : m.instruments) {
        // Names go out as hex because they may hold any bytes, and dump() throws on text that is
        // not valid UTF-8.
        nlohmann::json entry = {{"name", Hex(inst.name, sizeof inst.name)},
                                {"length", inst.length},
                                {"volume", inst.volume},
                                {"repeatStart", inst.repeatStart},
                                {"repeatLength", inst.repeatLength},
                                {"sampleCrc32", nullptr}};
        // Without a sample block there is nothing to read, and the checksum stays null.
        if (inst.sampleSegment != 0)
            entry["sampleCrc32"] =
                Crc32(reinterpret_cast<const uint8_t*>(SampleBytes(inst.sampleSegment)), inst.length);
        instruments.push_back(entry);
    }
    // The orders are given whole, past the end of the song too, unlike in PrintSummary.
    // songSeconds is the Sound Blaster's time.
    const nlohmann::json out = {{"ok", ok},
                                {"name", Hex(m.name, sizeof m.name)},
                                {"patternCount", m.patternCount},
                                {"channels", channels.count},
                                {"restartByte", m.restartByte},
                                {"orders", m.orders},
                                {"instruments", instruments},
                                {"patternsCrc32", PatternsCrc32(m, channels)},
                                {"songTicks", time.ticks},
                                {"songSeconds", time.soundBlasterSeconds}};
    // A null pointer means the standard engine was not asked for, and its two keys are then absent
    // rather than null. They are added to a copy, as out is const.
    if (standardTime != nullptr) {
        nlohmann::json withStandard = out;
        withStandard["standardTicks"] = standardTime->ticks;
        withStandard["standardSeconds"] = standardTime->seconds;
        std::cout << withStandard.dump() << "\n";
        return;
    }
    std::cout << out.dump() << "\n";
}

void PrintSummary(const Module& m, const SongChannels& channels, bool ok, const SongTime& time,
                  const standard::SongLength* standardTime) {
    const int songLength = SongLength(m);
    std::cout << "Name:          \"" << Printable(m.name, sizeof m.name) << "\"\n";
    // Shown only when the count is not the usual TrackCount.
    if (channels.count != TrackCount) std::cout << "Channels:      " << int(channels.count) << "\n";
    // The int conversions here and below make the stream print numbers; a byte-sized value would
    // come out as a character.
    std::cout << "Patterns:      " << int(m.patternCount) << "\n"
              << "Song length:   " << songLength << "\n";
    if (standardTime != nullptr)
        std::cout << "Play time:     " << Clock(standardTime->seconds) << " by the standard engine ("
                  << standardTime->ticks << " ticks)\n";
    else
        std::cout << "Play time:     " << Clock(time.soundBlasterSeconds) << " on the Sound Blaster, "
                  << Clock(time.speakerSeconds) << " on the speaker or the Covox (" << time.ticks
                  << " ticks)\n";
    std::cout << "Restart byte:  " << int(m.restartByte) << "\n"
              << "Orders:       ";
    for (int k = 0; k < songLength; ++k) std::cout << ' ' << int(m.orders[k]);
    std::cout << "\nInstruments with a sample:\n";
    // Instruments are numbered from 1 here, as Instrument() is asked for them.
    for (int i = 1; i <= InstrumentCount; ++i) {
        const InstrumentRecord& inst = Instrument(m, i);
        // Empty slots are skipped without renumbering, so the list may have gaps.
        if (inst.length == 0) continue;
        // snprintf cuts the line to this size should it ever be longer.
        char line[160];
        std::snprintf(line, sizeof line, "  %2d  %-22s  length %5u  volume %5u  repeat %5u +%5u\n", i,
                      Printable(inst.name, sizeof inst.name).c_str(), inst.length, inst.volume,
                      inst.repeatStart, inst.repeatLength);
        std::cout << line;
    }
    if (!ok) std::cout << "The reader reported an error: the file is damaged or not a module.\n";
}

}  // namespace

void AddInfoCommand(CLI::App& app, int& exitCode) {
    auto* cmd = app.add_subcommand("info", "Load a module as the editor does and print what was read");
    // Shared pointers, because the options and the callback use these values after this function
    // has returned. Each starting value is what holds when its option is left out.
    auto file = std::make_shared<std::string>();
    auto json = std::make_shared<bool>(false);
    auto engine = std::make_shared<std::string>("design");
    cmd->add_option("FILE", *file, "module file (\".MOD\" is appended when the name has no \".\")")
        ->required()
        ->check(NameCheck());
    cmd->add_flag("--json", *json, "print one JSON object instead of the summary");
    cmd->add_option("--engine", *engine,
                    "design (the default) or standard: whose rules the play time follows (standard: "
                    "jumps, loops and delays followed, up to where the song comes back)")
        ->check(EngineCheck());
    cmd->callback([&exitCode, file, json, engine] {
        std::string why;
        if (!CanOpenModule(*file, why)) {
            std::cerr << "orvane-mod info: cannot open " << WithModExtension(*file) << ": " << why << "\n";
            exitCode = 1;
            return;
        }
        const ModulePtr m = MakeEmptyModule();
        SongExtras extras;
        SongChannels channels;
        // Stays empty unless the loader gives a reason, which tells a refused file from one that
        // merely failed.
        std::string refusal;
        // Called directly, not through ReadToolModule, which turns every failure into a message.
        // Here a failure without a refusal still prints what was read, with ok false.
        const bool ok = LoadModuleFile(*file, *m, {&extras, &channels, &refusal});
        // A refused file gets a line on stderr and no report, so --json prints nothing on stdout
        // in this case.
        if (!refusal.empty()) {
            std::cerr << "orvane-mod info: cannot read " << WithModExtension(*file)
                      << " as a module: " << refusal << "\n";
            exitCode = 1;
            return;
        }
        // Measured for either engine, since the JSON object carries these ticks and seconds along
        // with the standard ones.
        const SongTime time = MeasureSong(*m);
        standard::SongLength standardTime{};
        const bool useStandard = *engine == "standard";
        // Needs the extras and channels as well as the module, and is worked out only on request.
        if (useStandard) standardTime = standard::StandardSongLength(*m, &extras, &channels);
        if (*json)
            PrintJson(*m, channels, ok, time, useStandard ? &standardTime : nullptr);
        else
            PrintSummary(*m, channels, ok, time, useStandard ? &standardTime : nullptr);
        // A damaged file has had its report printed by now, but scripts still see the failure as
        // 1.
        exitCode = ok ? 0 : 1;
    });
}
