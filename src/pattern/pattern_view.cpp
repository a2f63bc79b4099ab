/*
 * Formats cells as fixed-width text and paints seven rows of four channels around the cursor row.
 * DrawPatternView reads the shared cursor, block and play-mark state afresh, so callers change
 * that state first and then call it. Text and edit cursor share a colour rule: the centre row has
 * text colours above 9 on background 5, and DrawEditCursor recolours only pixels of 9 or less.
 */
#include "pattern/pattern_view.h"

#include <algorithm>
#include <array>

#include "gui/font.h"
#include "gui/framebuffer.h"
#include "module/editor_state.h"

namespace {

// clang-format off
constexpr std::array<const char*, 16> NoteNames = {
    "C-", "C#", "D-", "D#", "E-", "F-", "F#", "G-", "G#", "A-", "A#", "B-",
    "??", "??", "??", "??",
};
// clang-format on
constexpr const char* HexDigits = "0123456789ABCDEF";

constexpr int VisibleLines = 7;
// This line is drawn at y = 91 + 8 * 3 = 115, inside the cursor box of y 113 to 121, so the two
// must move together.
constexpr int CentreLine = 3;
constexpr uint8_t PlayMarkFore = 13;  // the playing row on the centre line
constexpr uint8_t PlayMarkBack = 1;   // elsewhere

char Hex(int nibble) {
    return HexDigits[nibble & 15];
}

// A parameter as two decimal digits, "99" for anything above.
std::string Decimal(int param) {
    return TwoDigits(param > 99 ? 99 : param);
}

// Every branch returns five characters; with three for the note, three for the instrument and a
// space that makes 12, so new text fully covers the old.
std::string EffectText(const PatternCell& cell) {
    const int p = cell.effectParam;
    switch (cell.effectCommand) {
        case 0:
            if (p != 0) return " ! " + Decimal(p);
            return cell.note != 0 ? "  !  " : "     ";
        case EffectPortamentoUp:
            return " + " + Decimal(p);
        case EffectPortamentoDown:
            return " - " + Decimal(p);
        case EffectVibrato:
            return std::string("VIB") + Hex(p >> 4) + Hex(p);
        case EffectVolumeSlide:
            // The high four bits decide the direction: 0x42 shows as +V:04, and its 2 is not
            // shown.
            if ((p >> 4) != 0) return "+V:" + TwoDigits(p >> 4);
            return "-V:" + TwoDigits(p & 15);
        case EffectPositionJump:
            return "JMP" + Decimal(p);
        case EffectSetVolume:
            return "VOL" + Decimal(p);
        case EffectPatternBreak:
            return "BREAK";
        case EffectSetSpeed:
            return "SPD" + Decimal(p);
        default: {
            const int c = cell.effectCommand;
            // Command 14 with parameter 0x93 shows as 0E:93.
            return std::string{Hex(c >> 4), Hex(c), ':', Hex(p >> 4), Hex(p)};
        }
    }
}

}  // namespace

int16_t PlayMarkPattern = -1;
int16_t PlayMarkRow = -1;

std::string TwoDigits(int value) {
    return std::string{static_cast<char>('0' + (value / 10) % 10), static_cast<char>('0' + value % 10)};
}

std::string CellText(const PatternCell& cell) {
    std::string text;
    if (cell.note == 0) {
        text = "---";
    } else {
        text = NoteNames[cell.note & 15];
        // 52 shows as E-3: 52 & 15 = 4 and 52 >> 4 = 3. From 128 on the octave would be 8 or more
        // and shows as a question mark.
        text += cell.note < 128 ? static_cast<char>('0' + (cell.note >> 4)) : '?';
    }
    if (cell.instrument == 0) {
        text += " --";
    } else if (cell.instrument < 100) {
        text += ' ' + TwoDigits(cell.instrument);
    } else {
        // Three digits take the place of the leading space, which keeps the width.
        text += std::to_string(cell.instrument);
    }
    text += ' ';
    text += EffectText(cell);
    return text;
}

void DrawPatternView() {
    if (CurrentRow > 63) CurrentRow = 63;
    // The rows have colours of their own; the caller's come back at the end.
    const uint8_t savedFore = TextFore;
    const uint8_t savedBack = TextBack;
    DrawText(176, 164, TwoDigits(CurrentRow));
    const bool blockHere = CurrentPattern == BlockPattern;
    const int blockLow = BlockBeginRow < BlockEndRow ? BlockBeginRow : BlockEndRow;
    const int blockHigh = BlockBeginRow < BlockEndRow ? BlockEndRow : BlockBeginRow;
    KeepShownChannels();
    for (int t = 0; t < TrackCount; ++t) {
        const int channel = FirstShownChannel + t;
        for (int j = 0; j < VisibleLines; ++j) {
            // With the cursor on row 1, r runs from -2 to 4; lines off the pattern are painted as
            // spaces to wipe what stood there.
            const int r = CurrentRow + j - CentreLine;
            const bool onPattern = r >= 0 && r < RowsPerPattern;
            const std::string text =
                onPattern ? CellText(SongCell(CurrentPattern, r, channel)) : std::string(12, ' ');
            TextFore = j == CentreLine ? 14 : 15;
            TextBack = j == CentreLine ? 5 : 0;
            if (PlayMarkRow >= 0 && r == PlayMarkRow && CurrentPattern == PlayMarkPattern) {
                // The band stays on the centre row, under the edit cursor.
                if (j == CentreLine)
                    TextFore = PlayMarkFore;
                else
                    TextBack = PlayMarkBack;
            }
            // Tested last, so the block's colour wins over the play mark's text colour, while the
            // mark's background stays.
            if (blockHere && channel == BlockTrack && r >= blockLow && r <= blockHigh) TextFore = 10;
            DrawText(static_cast<int16_t>(28 + 72 * t), static_cast<int16_t>(91 + 8 * j), text);
        }
    }
    TextFore = savedFore;
    TextBack = savedBack;
}

int PatternsInUse() {
    const int n = TheModule->patternCount;
    // At least 1, so the upper bound in SelectPattern is never below 0, as std::clamp requires.
    return n < 1 ? 1 : n > MaxPatterns ? MaxPatterns : n;
}

void SelectPattern(int8_t n) {
    // A count outside 1..60 would name patterns that do not exist; keep n on a real one.
    CurrentPattern = static_cast<uint8_t>(std::clamp<int>(n, 0, PatternsInUse() - 1));
    DrawText(100, 164, TwoDigits(CurrentPattern));
    DrawPatternView();
}

void DrawEditCursor(uint8_t colour) {
    // The three boxes adjoin: on track 0 they span x 25 to 41, 42 to 52 and 53 to 78.
    int x0 = 72 * CurrentTrack + 25;
    int width = 17;
    if (SubColumn == 1) {
        x0 += 17;
        width = 11;
    } else if (SubColumn == 2) {
        x0 += 28;
        width = 26;
    }
    for (int y = 113; y <= 121; ++y) {
        for (int x = x0; x < x0 + width; ++x) {
            // Both cursor colours, 9 and 5, pass this test themselves, so a box that was shown can
            // be hidden by a second call.
            if (GetPixel(static_cast<int16_t>(x), static_cast<int16_t>(y)) <= 9)
                PutPixel(static_cast<int16_t>(x), static_cast<int16_t>(y), colour);
        }
    }
}
