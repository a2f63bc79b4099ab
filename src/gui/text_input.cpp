#include "gui/text_input.h"

// The field comes with the dialogs; until then it leaves the text as it is.
bool EditLine(int16_t, int16_t, int, bool, std::string&) {
    return false;
}
