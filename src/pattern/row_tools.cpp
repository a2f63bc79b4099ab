#include "pattern/row_tools.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "gui/font.h"
#include "gui/framebuffer.h"
#include "gui/modal.h"
#include "gui/text_input.h"
#include "module/editor_state.h"
#include "pattern/pattern_view.h"

namespace {

constexpr int LastRowIndex = RowsPerPattern - 1;
constexpr int MaxPercent = 999;

int InstrumentVolume(const Module& m, int instrument) {
    if (instrument < 1 || instrument > InstrumentCount) return MaxInstrumentVolume;
    // The high byte of the word is the finetune.
    return std::min<int>(Instrument(m, instrument).volume & 0xFF, MaxInstrumentVolume);
}

// The marked block as the block commands take it: both marks set, in a track and a pattern
// that exist; its rows lowest first.
bool MarkedBlock(int& first, int& last) {
    if (BlockBeginRow < 0 || BlockEndRow < 0) return false;
    if (BlockTrack < 0 || BlockTrack >= EditorChannels()) return false;
    if (BlockPattern < 0 || BlockPattern >= TheModule->patternCount || BlockPattern >= MaxPatterns)
        return false;
    first = std::min<int>(BlockBeginRow, BlockEndRow);
    last = std::min<int>(std::max<int>(BlockBeginRow, BlockEndRow), LastRowIndex);
    return first <= LastRowIndex;
}

// Runs tool(pattern, track) on the song's channel in pattern p: a channel past the module's
// four tracks as track 0 of a pattern of its own, copied in and back.
template <typename Tool>
void OnChannel(int p, int channel, Tool tool) {
    if (channel < TrackCount) {
        tool(TheModule->patterns[p], channel);
        return;
    }
    static Pattern column;
    for (int r = 0; r < RowsPerPattern; ++r) column[r][0] = SongCell(p, r, channel);
    tool(column, 0);
    for (int r = 0; r < RowsPerPattern; ++r) SongCell(p, r, channel) = column[r][0];
}

// The percentage typed into a small window; false on Esc or when nothing numeric was typed.
bool AskPercent(int& percent) {
    const WindowScope window(112, 80, 96, 28, "VOLUME SCALE %");
    DrawText(120, 94, "PERCENT:");
    int value = 0;
    if (!EditNumber(156, 94, 3, value)) return false;
    percent = std::min(value, MaxPercent);
    return true;
}

}  // namespace

void InsertRowIn(Pattern& pattern, int row, int track) {
    if (row < 0 || row > LastRowIndex || track < 0 || track >= TrackCount) return;
    for (int r = LastRowIndex; r > row; --r) pattern[r][track] = pattern[r - 1][track];
    pattern[row][track] = PatternCell{};
}

void DeleteRowIn(Pattern& pattern, int row, int track) {
    if (row < 0 || row > LastRowIndex || track < 0 || track >= TrackCount) return;
    for (int r = row; r < LastRowIndex; ++r) pattern[r][track] = pattern[r + 1][track];
    pattern[LastRowIndex][track] = PatternCell{};
}

uint8_t ScaledVolume(int volume, int percent) {
    const int scaled = (volume * percent + 50) / 100;
    return static_cast<uint8_t>(std::clamp(scaled, 0, int{MaxInstrumentVolume}));
}

void ScaleVolumes(const Module& m, Pattern& pattern, int track, int first, int last, int percent,
                  int fallbackInstrument) {
    first = std::max(first, 0);
    last = std::min(last, LastRowIndex);
    for (int r = first; r <= last; ++r) {
        PatternCell& cell = pattern[r][track];
        if (cell.effectCommand == EffectSetVolume) {
            cell.effectParam = ScaledVolume(cell.effectParam, percent);
        } else if (cell.note != 0 && cell.effectCommand == 0 && cell.effectParam == 0) {
            int instrument = fallbackInstrument;
            for (int above = r; above >= 0; --above) {
                if (pattern[above][track].instrument != 0) {
                    instrument = pattern[above][track].instrument;
                    break;
                }
            }
            cell.effectCommand = EffectSetVolume;
            cell.effectParam = ScaledVolume(InstrumentVolume(m, instrument), percent);
        }
    }
}

bool InterpolateParameters(Pattern& pattern, int track, int first, int last) {
    first = std::max(first, 0);
    last = std::min(last, LastRowIndex);
    if (last - first < 2) return false;
    const PatternCell& from = pattern[first][track];
    const PatternCell& to = pattern[last][track];
    if (from.effectCommand != to.effectCommand) return false;
    // A first row without an effect gives nothing to draw a line from (and would wipe the rows
    // between).
    if (from.effectCommand == 0 && from.effectParam == 0) return false;
    const int a = from.effectParam;
    const int b = to.effectParam;
    const int span = last - first;
    for (int r = first + 1; r < last; ++r) {
        // Rounded to the nearer whole, halves away from the first row's value.
        const int twice = 2 * (b - a) * (r - first);
        const int step = twice >= 0 ? (twice + span) / (2 * span) : -((-twice + span) / (2 * span));
        pattern[r][track].effectCommand = from.effectCommand;
        pattern[r][track].effectParam = static_cast<uint8_t>(a + step);
    }
    return true;
}

void InsertRowCommand() {
    OnChannel(CurrentPattern, CurrentChannel(), [](Pattern& p, int t) { InsertRowIn(p, CurrentRow, t); });
    DrawPatternView();
}

void InsertRowAllTracksCommand() {
    for (int c = 0; c < EditorChannels(); ++c)
        OnChannel(CurrentPattern, c, [](Pattern& p, int t) { InsertRowIn(p, CurrentRow, t); });
    DrawPatternView();
}

void DeleteRowAllTracksCommand() {
    for (int c = 0; c < EditorChannels(); ++c)
        OnChannel(CurrentPattern, c, [](Pattern& p, int t) { DeleteRowIn(p, CurrentRow, t); });
    DrawPatternView();
}

void ScaleBlockVolumeCommand() {
    int first = 0;
    int last = 0;
    if (!MarkedBlock(first, last)) return;
    int percent = 100;
    if (!AskPercent(percent)) return;
    OnChannel(BlockPattern, BlockTrack, [&](Pattern& p, int t) {
        ScaleVolumes(*TheModule, p, t, first, last, percent, CurrentInstrument);
    });
    DrawPatternView();
}

void InterpolateBlockCommand() {
    int first = 0;
    int last = 0;
    if (!MarkedBlock(first, last)) return;
    OnChannel(BlockPattern, BlockTrack, [&](Pattern& p, int t) { InterpolateParameters(p, t, first, last); });
    DrawPatternView();
}
