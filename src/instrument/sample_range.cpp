#include "instrument/sample_range.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "gui/dialogs.h"
#include "gui/event_codes.h"
#include "gui/input_events.h"
#include "instrument/instrument_panel.h"
#include "instrument/sample_files.h"
#include "module/editor_state.h"
#include "platform/input.h"
#include "platform/memory.h"

std::vector<int8_t> SampleClipboard;

namespace {

constexpr int WaveLeft = 120;
constexpr int WaveRight = 311;
constexpr uint8_t RightButton = 2;
constexpr int FullScale = 127;

// The repeat region as its first and last byte; last < first when it holds nothing.
struct Span {
    int64_t first;
    int64_t last;
};

Span RepeatSpan(const SampleEdit& edit) {
    return {edit.repeatStart, int64_t{edit.repeatStart} + std::max<uint32_t>(edit.repeatLength, 1) - 1};
}

// Back from a span, kept inside the sample; a region that is gone, or a sample without bytes,
// gets the region a new sample has (from 0, one byte long).
void SetRepeat(SampleEdit& edit, Span span) {
    const auto length = static_cast<int64_t>(edit.bytes.size());
    span.last = std::min(span.last, length - 1);
    if (span.first > span.last || span.first >= length) {
        edit.repeatStart = 0;
        edit.repeatLength = 1;
        return;
    }
    edit.repeatStart = static_cast<uint32_t>(span.first);
    edit.repeatLength = static_cast<uint32_t>(span.last - span.first + 1);
}

// The first sample byte of the waveform's column at screen x (clamped into the view).
uint32_t ColumnFirst(int x) {
    x = std::clamp(x, WaveLeft, WaveRight);
    return WaveScroll + (static_cast<uint32_t>(x - WaveLeft) << WaveZoom);
}

InstrumentRecord& Current() {
    return Instrument(*TheModule, CurrentInstrument);
}

SampleEdit EditOf(const InstrumentRecord& inst) {
    SampleEdit edit;
    edit.bytes.assign(inst.length, 0);
    const int8_t* block = SampleBytes(inst.sampleSegment);
    const size_t held = std::min<size_t>(inst.length, platform::BlockSize(inst.sampleSegment));
    if (block != nullptr) std::copy(block, block + held, edit.bytes.begin());
    edit.repeatStart = inst.repeatStart;
    edit.repeatLength = inst.repeatLength;
    return edit;
}

// Puts the edited sample in place of the instrument's, in a block of its own size; false (and
// the instrument as it was) when there is no memory for it.
bool StoreEdit(InstrumentRecord& inst, const SampleEdit& edit) {
    uint16_t segment = 0;
    if (!edit.bytes.empty()) {
        if (!AllocateBlock(segment, ParagraphsFor(static_cast<uint32_t>(edit.bytes.size())))) return false;
        std::copy(edit.bytes.begin(), edit.bytes.end(), SampleBytes(segment));
    }
    FreeBlock(inst.sampleSegment);
    inst.sampleSegment = segment;
    inst.length = static_cast<uint16_t>(edit.bytes.size());
    inst.repeatStart = static_cast<uint16_t>(edit.repeatStart);
    inst.repeatLength = static_cast<uint16_t>(edit.repeatLength);
    return true;
}

std::vector<int8_t> RangeBytes(uint32_t first, uint32_t last) {
    const std::vector<int8_t> bytes = EditOf(Current()).bytes;
    return {bytes.begin() + first, bytes.begin() + last + 1};
}

bool HasRange() {
    return RangeShown(Current(), CurrentInstrument);
}

// Where the last cut took bytes out, so that a paste with no range picked since puts them back
// there; CutInstrument 0 when no cut is pending.
uint8_t CutInstrument = 0;
uint32_t CutAt = 0;

void PickRange(uint32_t first, uint32_t last) {
    RangeInstrument = CurrentInstrument;
    RangeFirst = static_cast<uint16_t>(first);
    RangeLast = static_cast<uint16_t>(last);
}

// Runs an edit over the picked range and stores it; false when nothing was stored.
template <typename Change>
bool EditRange(const Change& change) {
    InstrumentRecord& inst = Current();
    SampleEdit edit = EditOf(inst);
    change(edit);
    if (!StoreEdit(inst, edit)) {
        ErrorBox("Not enough memory");
        return false;
    }
    return true;
}

}  // namespace

void RemoveBytes(SampleEdit& edit, uint32_t first, uint32_t count) {
    const auto size = static_cast<uint32_t>(edit.bytes.size());
    first = std::min(first, size);
    count = std::min(count, size - first);
    if (count == 0) return;
    const int64_t last = int64_t{first} + count - 1;
    const Span repeat = RepeatSpan(edit);
    // Bytes after the gap move down over it; a region end inside it comes to the gap's edge.
    const auto start = [&](int64_t p) { return p < first ? p : p > last ? p - count : int64_t{first}; };
    const auto end = [&](int64_t p) { return p < first ? p : p > last ? p - count : int64_t{first} - 1; };
    edit.bytes.erase(edit.bytes.begin() + first, edit.bytes.begin() + first + count);
    SetRepeat(edit, {start(repeat.first), end(repeat.last)});
}

bool InsertBytes(SampleEdit& edit, uint32_t at, const std::vector<int8_t>& bytes) {
    const auto size = static_cast<uint32_t>(edit.bytes.size());
    at = std::min(at, size);
    const uint32_t room = size < MaxEditedSample ? MaxEditedSample - size : 0;
    const auto count = static_cast<uint32_t>(std::min<size_t>(bytes.size(), room));
    const Span repeat = RepeatSpan(edit);
    edit.bytes.insert(edit.bytes.begin() + at, bytes.begin(), bytes.begin() + count);
    const auto moved = [&](int64_t p) { return p >= at ? p + count : p; };
    if (size == 0)
        SetRepeat(edit, {0, 0});  // a sample that starts here has the region of a new one
    else
        SetRepeat(edit, {moved(repeat.first), moved(repeat.last)});
    return count == bytes.size();
}

void CropBytes(SampleEdit& edit, uint32_t first, uint32_t last) {
    const auto size = static_cast<uint32_t>(edit.bytes.size());
    if (last + 1 < size) RemoveBytes(edit, last + 1, size - last - 1);
    RemoveBytes(edit, 0, first);
}

void ReverseBytes(SampleEdit& edit, uint32_t first, uint32_t last) {
    if (first > last || last >= edit.bytes.size()) return;
    std::reverse(edit.bytes.begin() + first, edit.bytes.begin() + last + 1);
}

void FadeBytes(SampleEdit& edit, uint32_t first, uint32_t last, bool in) {
    if (first >= last || last >= edit.bytes.size()) return;
    // Byte i of n is scaled by i / (n - 1) fading in, (n - 1 - i) / (n - 1) fading out,
    // rounded towards silence.
    const int64_t steps = int64_t{last} - first;
    for (int64_t i = 0; i <= steps; ++i) {
        int8_t& b = edit.bytes[static_cast<size_t>(first + i)];
        b = static_cast<int8_t>(b * (in ? i : steps - i) / steps);
    }
}

void NormaliseBytes(SampleEdit& edit, uint32_t first, uint32_t last) {
    if (first > last || last >= edit.bytes.size()) return;
    int peak = 0;
    for (uint32_t i = first; i <= last; ++i) peak = std::max(peak, std::abs(int{edit.bytes[i]}));
    if (peak == 0) return;
    for (uint32_t i = first; i <= last; ++i) {
        const long scaled = std::lround(double(edit.bytes[i]) * FullScale / peak);
        edit.bytes[i] = static_cast<int8_t>(std::clamp<long>(scaled, -FullScale - 1, FullScale));
    }
}

void SelectSampleRange() {
    const InstrumentRecord& inst = Current();
    const int16_t anchorX = PointerX;
    int16_t pointedX = anchorX;
    // The columns from the anchor to the pointer, as whole columns within the sample.
    const auto pick = [&] {
        const uint32_t first = ColumnFirst(std::min(anchorX, pointedX));
        const uint32_t last = ColumnFirst(std::max(anchorX, pointedX)) + (1u << WaveZoom) - 1;
        if (inst.length == 0 || first >= inst.length) return false;
        PickRange(first, std::min<uint32_t>(last, inst.length - 1u));
        CutInstrument = 0;
        return true;
    };
    do {
        DrawPointer(true);
        // A key typed meanwhile is dropped whole: an extended key is a 0 and its scan code.
        if (platform::KeyPressed() && platform::ReadKey() == 0 && platform::KeyPressed()) platform::ReadKey();
        // Every wait goes through the platform, so events keep flowing while the button is held.
        while ((GetMouseButtons() & RightButton) != 0 && MouseX() == PointerX && MouseY() == PointerY)
            platform::WaitForInput(platform::UntilNextPicture);
        DrawPointer(false);
        SetMousePos(MouseX(), MouseY());
        pointedX = static_cast<int16_t>(std::clamp<int>(PointerX, WaveLeft, WaveRight));
        if (!pick()) RangeInstrument = 0;
        ShowInstrument(static_cast<int8_t>(CurrentInstrument));
    } while ((GetMouseButtons() & RightButton) != 0);
    // A click that does not move drops the range.
    if (pointedX == anchorX || !pick()) RangeInstrument = 0;
    ShowInstrument(static_cast<int8_t>(CurrentInstrument));
}

void SampleRangeCommand() {
    const uint8_t key = platform::ReadKey();
    if (key == 0) {
        platform::ReadKey();  // the scan code of a function or cursor key: no range edit
        return;
    }
    const bool picked = HasRange();
    const uint32_t first = RangeFirst;
    const uint32_t last = RangeLast;
    const uint32_t count = last - first + 1;
    switch (UpperCase(key)) {
        case 'C':
            if (picked) SampleClipboard = RangeBytes(first, last);
            break;
        case 'X':
            if (!picked) break;
            SampleClipboard = RangeBytes(first, last);
            if (EditRange([&](SampleEdit& e) { RemoveBytes(e, first, count); })) {
                RangeInstrument = 0;
                CutInstrument = static_cast<uint8_t>(CurrentInstrument);
                CutAt = first;
            }
            break;
        case 'V': {
            if (SampleClipboard.empty()) break;
            // Without a range, the bytes go in where the last cut took them out, else at the
            // first byte the view shows.
            const uint32_t length = Current().length;
            const uint32_t at = picked                               ? first
                                : CutInstrument == CurrentInstrument ? std::min<uint32_t>(CutAt, length)
                                                                     : std::min<uint32_t>(WaveScroll, length);
            CutInstrument = 0;
            bool whole = true;
            if (!EditRange([&](SampleEdit& e) { whole = InsertBytes(e, at, SampleClipboard); })) break;
            const uint32_t pasted =
                std::min<uint32_t>(static_cast<uint32_t>(SampleClipboard.size()), Current().length - at);
            if (pasted > 0) PickRange(at, at + pasted - 1);
            SetWaveView(WaveScroll, static_cast<int8_t>(WaveZoom));
            if (!whole) NoticeBox(SampleCutMessage);
            return;
        }
        case 'K':
            if (picked && EditRange([&](SampleEdit& e) { CropBytes(e, first, last); })) RangeInstrument = 0;
            break;
        case 'R':
            if (picked) EditRange([&](SampleEdit& e) { ReverseBytes(e, first, last); });
            break;
        case 'I':
        case 'O':
            if (picked) EditRange([&](SampleEdit& e) { FadeBytes(e, first, last, UpperCase(key) == 'I'); });
            break;
        case 'N':
            if (picked) EditRange([&](SampleEdit& e) { NormaliseBytes(e, first, last); });
            break;
        default:
            break;
    }
    SetWaveView(WaveScroll, static_cast<int8_t>(WaveZoom));
}
