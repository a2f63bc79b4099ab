// The one-line text field: edits the caller's string in place with a blinking cursor.
#pragma once
#include <cstdint>
#include <string>

// Edits text in a field of width characters at (x, y) in the current text colours until
// Enter (true) or Esc (false); text keeps every change made before either key.
bool EditLine(int16_t x, int16_t y, int width, bool scrolling, std::string& text);
