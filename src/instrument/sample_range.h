// Edits of a range of the current instrument's sample: picked with the right button on the
// waveform, then cut, copied, pasted, cropped, reversed, faded or normalised with Ctrl-S and a
// letter. The length and the repeat region follow every edit.
#pragma once
#include <cstdint>
#include <vector>

// A sample and its repeat region while it is being edited.
struct SampleEdit {
    std::vector<int8_t> bytes;
    uint32_t repeatStart = 0;
    uint32_t repeatLength = 1;
};

// The longest sample a range edit makes; a paste beyond it is cut.
constexpr uint32_t MaxEditedSample = 65534;

// Takes out count bytes from first on; the repeat region closes up over the gap.
void RemoveBytes(SampleEdit& edit, uint32_t first, uint32_t count);
// Puts bytes in before position at, as many as fit within MaxEditedSample; false when some did
// not fit. The repeat region moves with the bytes after it.
bool InsertBytes(SampleEdit& edit, uint32_t at, const std::vector<int8_t>& bytes);
// Keeps only bytes first..last.
void CropBytes(SampleEdit& edit, uint32_t first, uint32_t last);
// Over bytes first..last: reversed; faded from silence up (in) or down to silence (out), in
// straight steps; scaled so the loudest reaches full scale.
void ReverseBytes(SampleEdit& edit, uint32_t first, uint32_t last);
void FadeBytes(SampleEdit& edit, uint32_t first, uint32_t last, bool in);
void NormaliseBytes(SampleEdit& edit, uint32_t first, uint32_t last);

// Follows a drag with the right button that began on the waveform and picks the columns it
// passes over as the range; a click that does not move drops the range.
void SelectSampleRange();
// Ctrl-S: reads the next key and runs its range edit (X cut, C copy, V paste at the range's
// start, K crop, R reverse, I fade in, O fade out, N normalise).
void SampleRangeCommand();
// The bytes cut or copied last; empty at start.
extern std::vector<int8_t> SampleClipboard;
