// The one-line text field: edits the caller's string in place with a blinking cursor.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Edits text in a field of width characters at (x, y) in the current text colours until
// Enter (true) or Esc (false); text keeps every change made before either key. cut, when
// given, tells whether characters were lost because the text was full (255 characters).
bool EditLine(int16_t x, int16_t y, int width, bool scrolling, std::string& text, bool* cut = nullptr);
// A whole number typed into a field of width characters at (x, y), white on black (the text
// colours come back afterwards): false on Esc, or when what was typed is not digits (spaces
// aside) or holds none.
bool EditNumber(int16_t x, int16_t y, int width, int& value);
// Edits a fixed field of length bytes at (x, y), white on black, as a scrolling line of
// length characters, trailing zero bytes and spaces left out. Enter (true) stores the text
// padded with spaces and cut to length; Esc (false) leaves the field. The text colours are
// 8 on 7 afterwards.
bool EditNameField(int16_t x, int16_t y, uint8_t* field, size_t length);
