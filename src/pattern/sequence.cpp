#include "pattern/sequence.h"

#include <algorithm>
#include <cstring>

#include "gui/dialogs.h"
#include "gui/font.h"
#include "gui/widgets.h"
#include "module/editor_state.h"
#include "pattern/pattern_view.h"

namespace {

constexpr int LastPatternSlot = MaxPatterns - 1;
constexpr const char* PatternChoices = "OUI|NON|ANNULER";

// An entry stepped by "-" or "+" lands on a pattern in use or on the end mark: just past the
// end mark (100..127) wraps to 0, just below it (64..99) to the last pattern, and anything
// else beyond the patterns becomes the end mark.
uint8_t FitEntry(uint8_t v, int n) {
    if (v >= 100 && v <= 127) return 0;
    if (v >= 64 && v <= 99) return static_cast<uint8_t>(n - 1);
    if (v >= n) return EndOfSong;
    return v;
}

// The song's channels past four, pattern by pattern.
auto WidePattern(int p) {
    return TheSongChannels.cells.begin() +
           static_cast<std::ptrdiff_t>(p) * RowsPerPattern * WideChannels(TheSongChannels);
}

void ClearPattern(int p) {
    std::memset(static_cast<void*>(TheModule->patterns[p]), 0, sizeof(Pattern));
    if (WideChannels(TheSongChannels) > 0) std::fill(WidePattern(p), WidePattern(p + 1), PatternCell{});
}

// The current pattern's slot, kept inside the pattern area whatever CurrentPattern holds.
int CurrentSlot() {
    return CurrentPattern > LastPatternSlot ? LastPatternSlot : CurrentPattern;
}

}  // namespace

void DrawSequence() {
    const OrderTable& orders = TheModule->orders;
    const int position = SequencePosition < OrderCount ? SequencePosition : LastOrder;
    DrawButton(178, 175, 11, 9, true, TwoDigits(orders[position]));
    DrawText(159, 177, position == 0 ? "--" : TwoDigits(orders[position - 1]));
    DrawText(201, 177, position == LastOrder ? "--" : TwoDigits(orders[position + 1]));
}

void SetSequenceEntry(int16_t position, int16_t value) {
    const uint8_t v = FitEntry(static_cast<uint8_t>(value & 0xFF), PatternsInUse());
    const int clamped = position < 0 ? 0 : position > LastOrder ? LastOrder : position;
    if (clamped != SequencePosition) {
        SequencePosition = static_cast<uint8_t>(clamped);
    } else if (clamped == position) {
        uint8_t& entry = TheModule->orders[clamped];
        entry = v;
    }
    DrawSequence();
}

void CreatePattern() {
    if (AskChoice("Creer un nouveau pattern ?", PatternChoices) != 1) return;
    if (TheModule->patternCount < MaxPatterns) {
        const int at = CurrentSlot();
        // Patterns at..58 one place up, the highest first; slot 59 is not in use.
        std::memmove(static_cast<void*>(TheModule->patterns[at + 1]), TheModule->patterns[at],
                     sizeof(Pattern) * static_cast<size_t>(LastPatternSlot - at));
        if (WideChannels(TheSongChannels) > 0)
            std::copy_backward(WidePattern(at), WidePattern(LastPatternSlot), WidePattern(MaxPatterns));
        ClearPattern(at);
        ++TheModule->patternCount;
    } else {
        // The stored text names 40; the area holds 60.
        ErrorBox("Plus assez de place (40 patterns Max)");
    }
    DrawPatternView();
}

void DeletePattern() {
    if (AskChoice("Detruire pattern courant ?", PatternChoices) != 1) return;
    const int at = CurrentSlot();
    if (TheModule->patternCount < 2) {
        ClearPattern(at);
    } else {
        // Patterns at + 1..59 one place down, the lowest first; slot 59 is left empty.
        std::memmove(static_cast<void*>(TheModule->patterns[at]), TheModule->patterns[at + 1],
                     sizeof(Pattern) * static_cast<size_t>(LastPatternSlot - at));
        if (WideChannels(TheSongChannels) > 0)
            std::copy(WidePattern(at + 1), WidePattern(MaxPatterns), WidePattern(at));
        ClearPattern(LastPatternSlot);
        --TheModule->patternCount;
    }
    SelectPattern(static_cast<int8_t>(CurrentPattern));
}
