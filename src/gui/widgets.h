// Boxes, buttons, popup windows and scroll bars.
#pragma once
#include <cstdint>
#include <string_view>

void DrawBevel(int16_t x1, int16_t y1, int16_t x2, int16_t y2, bool sunken);
void DrawButton(int16_t x, int16_t y, int16_t w, int16_t h, bool sunken, std::string_view caption);
void OpenWindow(int16_t x, int16_t y, int16_t w, int16_t h, std::string_view title);
void CloseWindow();
// Windows open now (for tests and for closing everything at the end).
int OpenWindowCount();
// Forgets every open window without restoring its pixels (part of InitToolkit).
void ResetWindowStack();
void DrawScrollBar(int16_t x, int16_t y, int16_t w, int16_t h, int32_t position, int32_t maximum);
