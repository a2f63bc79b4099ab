// The pattern view: seven rows of the current pattern on the four tracks, centred on the
// cursor row, and the edit cursor over the current row.
#pragma once
#include <cstdint>
#include <string>

#include "module/module.h"

// The 12-character text of one cell: note, instrument, a space and the effect.
std::string CellText(const PatternCell& cell);

// The row the song sounds now while it plays in the background (-1 for none): marked in the
// view when its pattern is the current one.
extern int16_t PlayMarkPattern;
extern int16_t PlayMarkRow;

// Paints the row number (in the current text colours) and the 28 visible cells; the text
// colours are as they were afterwards.
void DrawPatternView();
// The pattern count as the editor may use it: a damaged count still names 1..60 patterns.
int PatternsInUse();
// Makes pattern n current (clamped to the module's patterns), prints its number and repaints.
void SelectPattern(int8_t n);
// Paints the cursor box of the current sub-column: 9 shows it, 5 hides it. Only pixels of
// colour 9 or less change, so the text of the centre row stays on top.
void DrawEditCursor(uint8_t colour);

// Two decimal digits, a leading "0" below 10 (values above 99 keep their last two digits).
std::string TwoDigits(int value);
