// Input events of keyboard and mouse, the software mouse pointer and the raw keyboard.
#pragma once
#include <cstdint>

#include "gui/event_codes.h"

extern int16_t PointerX;
extern int16_t PointerY;
extern bool MousePresent;
extern uint8_t LastScanCode;  // written by the raw keyboard handler

// A screen rectangle by its corners x1, y1, x2, y2, both inclusive.
struct HitRect {
    int16_t x1;
    int16_t y1;
    int16_t x2;
    int16_t y2;
};

EventCode PollEvent();
// As PollEvent, but a file dropped on the window also ends the wait, giving FileDropped; the
// file waits in the platform for the caller to take. Only the main loop takes drops. So does a
// note played (a held key let go, a MIDI note), giving NotePlayed, after the keys and buttons.
EventCode PollEventOrDrop();
// As PollEventOrDrop, for at most timeLeftMs milliseconds of waiting, which the wait uses up:
// TimedOut when they are gone before an event came.
EventCode PollEventOrDropWithin(int& timeLeftMs);
void WaitInput();
bool MouseIn(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
bool MouseIn(const HitRect& rect);
void WaitMouseRelease();
void SetMousePos(int16_t x, int16_t y);
int16_t MouseX();
int16_t MouseY();
int InitMouse();
void DrawPointer(bool show);
void DrawSprite(const uint8_t* image, int16_t x, int16_t y, int16_t w, int16_t h);

// Mouse driver calls.
int ResetMouseDriver();
uint8_t GetMouseButtons();
// true while the left or the right button is held.
bool ButtonDown();
int GetMouseRawX();
int GetMouseRawY();
void SetMouseRawPos(int x, int y);
void SetMouseRange(int xMin, int yMin, int xMax, int yMax);

// Raw keyboard.
void InstallKeyboard();
void RemoveKeyboard();

// The input layer's initialisation: no keyboard handler saved (and the pointer, mouse flag
// and LastScanCode at their start-up values).
void InitInput();
// Takes the pointer off the toolkit's books: no background saved (part of InitToolkit).
void ResetPointer();
