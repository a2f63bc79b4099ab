// orvane-mod info: loads a module as the program does and prints what was read.
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "common/tool_module.h"
#include "module/mod_reader.h"
#include "module/module.h"
#include "orvane_mod/subcommands.h"

namespace {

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
    std::string text;
    for (size_t i = 0; i < count; ++i) text += (bytes[i] >= 0x20 && bytes[i] < 0x7F) ? char(bytes[i]) : '.';
    while (!text.empty() && (text.back() == ' ' || text.back() == '.')) text.pop_back();
    return text;
}

uint32_t Crc32(const uint8_t* bytes, size_t count) {
    return static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0), bytes, static_cast<uInt>(count)));
}

// The pattern area in cell field order, whatever the record's memory layout.
uint32_t PatternsCrc32(const Module& m) {
    std::string bytes;
    bytes.reserve(MaxPatterns * RowsPerPattern * TrackCount * 4);
    for (const auto& pattern : m.patterns)
        for (const auto& row : pattern)
            for (const PatternCell& cell : row) {
                bytes += char(cell.note);
                bytes += char(cell.effectParam);
                bytes += char(cell.effectCommand);
                bytes += char(cell.instrument);
            }
    return Crc32(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

int SongLength(const Module& m) {
    int length = 0;
    while (length < OrderCount && m.orders[length] < MaxPatterns) ++length;
    return length;
}

void PrintJson(const Module& m, bool ok) {
    nlohmann::json instruments = nlohmann::json::array();
    for (const InstrumentRecord& inst : m.instruments) {
        nlohmann::json entry = {{"name", Hex(inst.name, sizeof inst.name)},
                                {"length", inst.length},
                                {"volume", inst.volume},
                                {"repeatStart", inst.repeatStart},
                                {"repeatLength", inst.repeatLength},
                                {"sampleCrc32", nullptr}};
        if (inst.sampleSegment != 0)
            entry["sampleCrc32"] =
                Crc32(reinterpret_cast<const uint8_t*>(SampleBytes(inst.sampleSegment)), inst.length);
        instruments.push_back(entry);
    }
    const nlohmann::json out = {{"ok", ok},
                                {"name", Hex(m.name, sizeof m.name)},
                                {"patternCount", m.patternCount},
                                {"restartByte", m.restartByte},
                                {"orders", m.orders},
                                {"instruments", instruments},
                                {"patternsCrc32", PatternsCrc32(m)}};
    std::cout << out.dump() << "\n";
}

void PrintSummary(const Module& m, bool ok) {
    const int songLength = SongLength(m);
    std::cout << "Name:          \"" << Printable(m.name, sizeof m.name) << "\"\n"
              << "Patterns:      " << int(m.patternCount) << "\n"
              << "Song length:   " << songLength << "\n"
              << "Restart byte:  " << int(m.restartByte) << "\n"
              << "Orders:       ";
    for (int k = 0; k < songLength; ++k) std::cout << ' ' << int(m.orders[k]);
    std::cout << "\nInstruments with a sample:\n";
    for (int i = 1; i <= InstrumentCount; ++i) {
        const InstrumentRecord& inst = Instrument(m, i);
        if (inst.length == 0) continue;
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
    auto file = std::make_shared<std::string>();
    auto json = std::make_shared<bool>(false);
    cmd->add_option("FILE", *file, "module file (\".MOD\" is appended when the name has no \".\")")
        ->required();
    cmd->add_flag("--json", *json, "print one JSON object instead of the summary");
    cmd->callback([&exitCode, file, json] {
        const ModulePtr m = MakeEmptyModule();
        const bool ok = LoadModuleFile(*file, *m);
        if (*json)
            PrintJson(*m, ok);
        else
            PrintSummary(*m, ok);
        exitCode = ok ? 0 : 1;
    });
}
