#include "instrument/instrument_panel.h"

#include <algorithm>
#include <string>

#include "gui/font.h"
#include "gui/framebuffer.h"
#include "gui/input_events.h"
#include "gui/text_input.h"
#include "gui/widgets.h"
#include "module/editor_state.h"
#include "platform/input.h"
#include "platform/memory.h"

namespace {

constexpr int WaveLeft = 120;
constexpr int WaveRight = 311;
constexpr int WaveTop = 10;
constexpr int WaveBottom = 73;
constexpr int WaveColumns = 192;
constexpr uint8_t WaveColour = 9;
constexpr uint8_t RepeatColour = 11;
constexpr int16_t NameTextX = 16;
constexpr int16_t NameTextY = 23;

// value in decimal, padded on the left with "0" to width digits.
std::string Padded(uint32_t value, size_t width) {
    std::string text = std::to_string(value);
    if (text.size() < width) text.insert(0, width - text.size(), '0');
    return text;
}

void DrawWaveform(const InstrumentRecord& inst, bool showRange) {
    const int8_t* samples = SampleBytes(inst.sampleSegment);
    if (inst.length == 0 || samples == nullptr) return;
    const uint32_t span = 1u << WaveZoom;
    // Never read past the block, whatever the record claims.
    const uint32_t length = std::min<uint32_t>(inst.length, platform::BlockSize(inst.sampleSegment));
    for (int i = 0; i < WaveColumns; ++i) {
        const uint32_t p0 = WaveScroll + static_cast<uint32_t>(i) * span;
        if (p0 >= length) continue;
        const auto x = static_cast<int16_t>(WaveLeft + i);
        // The picked range lies behind the columns that hold part of it.
        const bool inRange = showRange && p0 <= RangeLast && p0 + span - 1 >= RangeFirst;
        if (inRange) VLine(x, WaveTop, WaveBottom, RangeColour);
        uint32_t lowSum = 0, lowCount = 0, highSum = 0, highCount = 0;
        for (uint32_t p = p0; p < p0 + span && p < length; ++p) {
            const uint32_t u = static_cast<uint32_t>(samples[p] + 128);
            // Silence (128) counts on both sides, so a quiet column is one pixel.
            if (u <= 128) {
                lowSum += u;
                ++lowCount;
            }
            if (u >= 128) {
                highSum += u;
                ++highCount;
            }
        }
        uint32_t high = highCount != 0 ? highSum / highCount : 0;
        const uint32_t low = lowCount != 0 ? lowSum / lowCount : high;
        if (high == 0) high = low;
        const uint32_t middle = WaveZoom > 0 ? p0 + (span >> 1) : p0;
        const uint32_t repeatEnd = static_cast<uint32_t>(inst.repeatStart) + inst.repeatLength;
        const uint8_t colour = inst.repeatStart <= middle && middle < repeatEnd ? RepeatColour : WaveColour;
        VLine(x, static_cast<int16_t>(WaveBottom - (high + 3) / 4),
              static_cast<int16_t>(WaveBottom - low / 4), colour);
        // Edges over the waveform, seen also where it fills the columns.
        if (inRange) {
            PutPixel(x, WaveTop, RangeEdgeColour);
            PutPixel(x, WaveBottom, RangeEdgeColour);
        }
    }
}

// The first sample byte of the view's column at screen x, in 32 bits (it may lie past 65,535).
uint32_t ColumnFirstSample(int x) {
    return WaveScroll + (static_cast<uint32_t>(x - WaveLeft) << WaveZoom);
}

// Recolours the drawn part of the view in place: the columns from x0 to x1 (either order) as
// the repeat part, the others as the rest.
void HighlightColumns(int x0, int x1) {
    const int low = std::min(x0, x1);
    const int high = std::max(x0, x1);
    for (int16_t y = WaveTop; y <= WaveBottom; ++y) {
        for (int16_t x = WaveLeft; x <= WaveRight; ++x) {
            const uint8_t colour = GetPixel(x, y);
            if (colour != 0 && colour != RangeColour && colour != RangeEdgeColour)
                PutPixel(x, y, x >= low && x <= high ? RepeatColour : WaveColour);
        }
    }
}

}  // namespace

bool RangeShown(const InstrumentRecord& inst, int number) {
    return RangeInstrument == number && RangeFirst <= RangeLast && RangeLast < inst.length;
}

void ShowInstrument(int8_t n) {
    int number = n;
    if (number < 1) number = InstrumentCount;
    if (number > InstrumentCount) number = 1;
    CurrentInstrument = static_cast<uint8_t>(number);
    const InstrumentRecord& inst = Instrument(*TheModule, number);

    DrawBevel(119, 9, 312, 74, true);
    DrawText(78, 12, Padded(static_cast<uint32_t>(number), 2));
    DrawWaveform(inst, RangeShown(inst, number));
    DrawButton(14, 21, 91, 9, true, std::string(reinterpret_cast<const char*>(inst.name), sizeof inst.name));
    DrawText(56, 43, Padded(inst.repeatStart, 5));
    DrawText(92, 43, Padded(static_cast<uint16_t>(inst.repeatStart + inst.repeatLength - 1), 5));
    DrawText(92, 63, inst.volume > 99 ? std::string("99") : Padded(inst.volume, 2));
}

void SetWaveView(int32_t scroll, int8_t zoom) {
    if (zoom < 0) zoom = 0;
    if (zoom > 8) zoom = 8;
    if (CurrentInstrument < 1 || CurrentInstrument > InstrumentCount) CurrentInstrument = 1;
    const int32_t length = Instrument(*TheModule, CurrentInstrument).length;
    if (scroll < 0) scroll = 0;
    if (scroll > length) scroll = length;
    WaveZoom = static_cast<uint8_t>(zoom);
    WaveScroll = static_cast<uint16_t>(scroll);
    DrawScrollBar(74, 33, 32, 7, WaveZoom, 8);
    DrawScrollBar(18, 33, 32, 7, WaveScroll, 65535);
    ShowInstrument(static_cast<int8_t>(CurrentInstrument));
}

void EditInstrumentName() {
    InstrumentRecord& inst = Instrument(*TheModule, CurrentInstrument);
    EditNameField(NameTextX, NameTextY, inst.name, sizeof inst.name);
    ShowInstrument(static_cast<int8_t>(CurrentInstrument));
}

void EditRepeatRegion() {
    InstrumentRecord& inst = Instrument(*TheModule, CurrentInstrument);
    // The last sample byte, 65,535 for an empty sample as the 16-bit length - 1 gives it.
    const uint32_t lastByte = static_cast<uint16_t>(inst.length - 1);
    uint32_t anchor = ColumnFirstSample(PointerX);
    if (anchor >= inst.length) anchor = lastByte;
    const int16_t anchorX = PointerX;
    uint32_t pointed = anchor;
    do {
        DrawPointer(true);
        // A key typed meanwhile is dropped whole: an extended key is a 0 and its scan code.
        if (platform::KeyPressed() && platform::ReadKey() == 0 && platform::KeyPressed()) platform::ReadKey();
        while (ButtonDown() && MouseX() == PointerX && MouseY() == PointerY)
            platform::WaitForInput(platform::UntilNextPicture);
        DrawPointer(false);
        SetMousePos(MouseX(), MouseY());
        int16_t pointedX = PointerX;
        if (PointerY < WaveTop)
            pointed = 0;
        else if (PointerY > WaveBottom)
            pointed = 65535;
        else if (PointerX < WaveLeft)
            pointed = WaveScroll;
        else if (PointerX > WaveRight)
            pointed = ColumnFirstSample(WaveRight);
        else
            pointed = ColumnFirstSample(PointerX);
        // Above the view reaches the first sample, below it the last one.
        if (pointed == 0) pointedX = WaveLeft;
        if (pointed == 65535) pointedX = WaveRight;
        if (pointed >= inst.length) pointed = lastByte;
        HighlightColumns(anchorX, pointedX);
    } while (ButtonDown());
    const uint32_t first = std::min(anchor, pointed);
    inst.repeatStart = static_cast<uint16_t>(first);
    inst.repeatLength = static_cast<uint16_t>(std::max(anchor, pointed) - first + 1);
    ShowInstrument(static_cast<int8_t>(CurrentInstrument));
}
