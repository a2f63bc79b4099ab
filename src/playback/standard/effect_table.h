// The effect commands of a MOD cell as the standard engine plays them: one row per command
// (and per sub-command of E), with its name, what its parameter means and when it acts within
// its row. The engine reads the timing to know which channels need work on later ticks; the
// editor's help and checks can read the rest.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace standard {

// When a command acts within the ticks of its row.
enum class EffectTiming : uint8_t {
    Never,       // kept in the pattern, no effect on the sound
    FirstTick,   // once, when the row starts
    LaterTicks,  // on every tick after the first
    EveryTick,   // on every tick, the first included
    ChosenTick,  // on the tick its parameter names
    RowEnd,      // decides which row comes next
};

struct EffectCommandInfo {
    uint8_t command;  // 0x0..0xF
    int8_t extended;  // sub-command 0x0..0xF of command E, -1 for the others
    std::string_view name;
    std::string_view parameter;
    EffectTiming timing;
};

// clang-format off
constexpr std::array<EffectCommandInfo, 31> EffectCommands = {{
    {0x0, -1, "Arpeggio",                     "x, y: semitones above the note on the 2nd and 3rd tick of each three", EffectTiming::EveryTick},
    {0x1, -1, "Portamento up",                "xx: period units taken off per tick",                   EffectTiming::LaterTicks},
    {0x2, -1, "Portamento down",              "xx: period units added per tick",                       EffectTiming::LaterTicks},
    {0x3, -1, "Tone portamento",              "xx: period units per tick towards the note (00: as before)", EffectTiming::LaterTicks},
    {0x4, -1, "Vibrato",                      "x: speed, y: depth (0: as before)",                     EffectTiming::LaterTicks},
    {0x5, -1, "Tone portamento + volume slide", "x: volume up per tick, else y: down",                 EffectTiming::LaterTicks},
    {0x6, -1, "Vibrato + volume slide",       "x: volume up per tick, else y: down",                   EffectTiming::LaterTicks},
    {0x7, -1, "Tremolo",                      "x: speed, y: depth (0: as before)",                     EffectTiming::LaterTicks},
    {0x8, -1, "Panning",                      "xx: not played (four fixed channels)",                  EffectTiming::Never},
    {0x9, -1, "Sample offset",                "xx: the note starts xx * 256 bytes in (00: as before)", EffectTiming::FirstTick},
    {0xA, -1, "Volume slide",                 "x: volume up per tick, else y: down",                   EffectTiming::LaterTicks},
    {0xB, -1, "Position jump",                "xx: order position played next, from row 0",            EffectTiming::RowEnd},
    {0xC, -1, "Set volume",                   "xx: volume 00..40",                                     EffectTiming::FirstTick},
    {0xD, -1, "Pattern break",                "xy: row x * 10 + y of the next position (row 0 in songs of the earlier trackers)",               EffectTiming::RowEnd},
    {0xE, 0x0, "Filter",                      "x: the Amiga's filter on or off, not played",           EffectTiming::Never},
    {0xE, 0x1, "Fine portamento up",          "x: period units taken off once",                        EffectTiming::FirstTick},
    {0xE, 0x2, "Fine portamento down",        "x: period units added once",                            EffectTiming::FirstTick},
    {0xE, 0x3, "Glissando",                   "x: 1 makes tone portamento move by semitones, 0 smoothly", EffectTiming::FirstTick},
    {0xE, 0x4, "Vibrato waveform",            "x: 0 sine, 1 ramp, 2 square; +4 keeps the phase on a new note", EffectTiming::FirstTick},
    {0xE, 0x5, "Set finetune",                "x: finetune 0..7, 8..F for -8..-1",                     EffectTiming::FirstTick},
    {0xE, 0x6, "Pattern loop",                "x: 0 marks the loop start, else plays back to it x times", EffectTiming::RowEnd},
    {0xE, 0x7, "Tremolo waveform",            "x: 0 sine, 1 ramp, 2 square; +4 keeps the phase on a new note", EffectTiming::FirstTick},
    {0xE, 0x8, "Unused",                      "x: not played",                                         EffectTiming::Never},
    {0xE, 0x9, "Retrigger",                   "x: the note starts again every x ticks",                EffectTiming::EveryTick},
    {0xE, 0xA, "Fine volume slide up",        "x: volume up once",                                     EffectTiming::FirstTick},
    {0xE, 0xB, "Fine volume slide down",      "x: volume down once",                                   EffectTiming::FirstTick},
    {0xE, 0xC, "Note cut",                    "x: the volume becomes 0 on tick x",                     EffectTiming::ChosenTick},
    {0xE, 0xD, "Note delay",                  "x: the note starts on tick x",                          EffectTiming::ChosenTick},
    {0xE, 0xE, "Pattern delay",               "x: the row lasts x rows more, its notes not started again", EffectTiming::RowEnd},
    {0xE, 0xF, "Invert loop",                 "x: speed at which the repeat's bytes are inverted in turn (0: stop)", EffectTiming::EveryTick},
    {0xF, -1, "Set speed / tempo",            "01..1F: ticks per row, 20..FF: beats per minute (00: no change)", EffectTiming::FirstTick},
}};
// clang-format on

// The row of a cell's command and parameter (command E is split by its parameter's high digit).
constexpr const EffectCommandInfo& EffectCommandOf(uint8_t command, uint8_t param) {
    command &= 0x0F;
    if (command < 0xE) return EffectCommands[command];
    if (command == 0xE) return EffectCommands[0xE + (param >> 4)];
    return EffectCommands[30];
}

// Whether a command does anything on the ticks after the first of its row.
constexpr bool ActsOnLaterTicks(const EffectCommandInfo& info) {
    return info.timing == EffectTiming::LaterTicks || info.timing == EffectTiming::EveryTick ||
           info.timing == EffectTiming::ChosenTick;
}

}  // namespace standard
