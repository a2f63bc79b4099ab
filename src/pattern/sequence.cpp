#include "pattern/sequence.h"

#include "gui/font.h"
#include "gui/widgets.h"
#include "module/editor_state.h"
#include "pattern/pattern_view.h"

void DrawSequence() {
    const OrderTable& orders = TheModule->orders;
    const int position = SequencePosition < OrderCount ? SequencePosition : OrderCount - 1;
    DrawButton(178, 175, 11, 9, true, TwoDigits(orders[position]));
    DrawText(159, 177, position == 0 ? "--" : TwoDigits(orders[position - 1]));
    DrawText(201, 177, position == OrderCount - 1 ? "--" : TwoDigits(orders[position + 1]));
}

// The order-table editing and the pattern management come with their own commands; until then
// the controls are bound and do nothing.
void SetSequenceEntry(int16_t, uint8_t) {}

void CreatePattern() {}

void DeletePattern() {}
