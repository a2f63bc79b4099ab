// Choice bars, the question box and the error box: modal dialogs built on a row of buttons
// made from one items string whose items are separated by "|".
#pragma once
#include <cstdint>
#include <string_view>

// The item's first digit or capital letter, or 0 when it has none.
uint8_t HotLetter(std::string_view item);
// Draws the bar's buttons from (x, y), item `selected` (from 1) sunken; the number of items.
uint8_t DrawChoiceBar(int16_t x, int16_t y, uint8_t selected, std::string_view items);
// Lets the user pick an item by arrows and Enter, Esc (the last item), hot letter or click;
// the item's number from 1, or 0 at once for an empty items string.
uint8_t ChooseFromBar(int16_t x, int16_t y, std::string_view items);
// A question over a choice bar in a window centred on the screen; the chosen item's number.
uint8_t AskChoice(std::string_view question, std::string_view choices);
// A notice of something done in part (no error): the message over one "  OK  " button in the
// question's window, without the error box's title and beep.
void NoticeBox(std::string_view message);
// Beeps and shows the message under "< ERROR! >" until the user acknowledges it.
void ErrorBox(std::string_view message);
// The same box with the reason on a second line under the message (none when it is empty).
void ErrorBox(std::string_view message, std::string_view reason);
