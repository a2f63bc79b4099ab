// The frame buffer, the drawing primitives, the shared colour settings and the palette.
#pragma once
#include <cstdint>

constexpr int FrameWidth = 320;
constexpr int FrameHeight = 200;
constexpr int FrameRowsAddressable = 204;

// One byte per pixel, 204 rows of 320; rows 200..203 are stored but never shown.
uint8_t* FrameBuffer();

// Colour settings, given their values by InitGraphics.
extern uint8_t BevelLight;
extern uint8_t BevelDark;
extern uint8_t BevelFace;
extern uint8_t TextFore;
extern uint8_t TextBack;

// The video mode found when the program started.
extern uint8_t StartupVideoMode;

void InitGraphics();
void RestoreVideoMode();

void PutPixel(int16_t x, int16_t y, uint8_t colour);
uint8_t GetPixel(int16_t x, int16_t y);
void HLine(int16_t x1, int16_t y, int16_t x2, uint8_t colour);
void VLine(int16_t x, int16_t y1, int16_t y2, uint8_t colour);
void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour);
void FrameRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour);
void FillRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour);
void FillChecker(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colourA, uint8_t colourB);
void SaveRect(uint8_t* buffer, int16_t x, int16_t y, int16_t w, int16_t h);
void RestoreRect(const uint8_t* buffer, int16_t x, int16_t y, int16_t w, int16_t h);

void SetPaletteEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);
void ReadPalette(uint8_t first, int count, uint8_t* buffer);
void WritePalette(uint8_t first, int count, const uint8_t* buffer);
void PaletteRamp(uint8_t first, uint8_t last);

void WaitRetrace(int count);

// The toolkit's initialisation: records StartupVideoMode, empties the window stack,
// selects the built-in font and sets the pointer image.
void InitToolkit();
