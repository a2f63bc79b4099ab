// The mixer: renders the four voices into one half of the output buffer per tick.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>

constexpr int HalfSamples = 336;
constexpr int MixBufferSamples = 2 * HalfSamples;

// Unsigned 8-bit samples, 128 = silence; two halves of 336 that the output drains in turn.
extern std::array<uint8_t, MixBufferSamples> MixBuffer;
// Next sample the output sends, 0..671.
extern std::atomic<uint16_t> ReadCursor;
// The half the next MixTick fills: 0 = first, 1 = second.
extern std::atomic<uint8_t> FillHalf;

// A volume formula: the contribution of a signed sample s is
// (s >> firstShift) + sign * (s >> secondShift), or s >> firstShift alone when sign is 0.
struct GainFormula {
    int8_t firstShift;
    int8_t sign;
    int8_t secondShift;
};

// clang-format off
// Selected by k = ((volume & volumeMask) + 3) >> 2.
constexpr std::array<GainFormula, 17> GainTable = {{
    {6,  0, 0},  //  0: s >> 6
    {4,  0, 0},  //  1: s >> 4
    {3,  0, 0},  //  2: s >> 3
    {2, -1, 4},  //  3: (s >> 2) - (s >> 4)
    {2,  0, 0},  //  4: s >> 2
    {2, +1, 4},  //  5: (s >> 2) + (s >> 4)
    {1, -1, 3},  //  6: (s >> 1) - (s >> 3)
    {1, -1, 4},  //  7: (s >> 1) - (s >> 4)
    {1,  0, 0},  //  8: s >> 1
    {1, +1, 4},  //  9: (s >> 1) + (s >> 4)
    {1, +1, 3},  // 10: (s >> 1) + (s >> 3)
    {0, -1, 2},  // 11: s - (s >> 2)
    {0, -1, 2},  // 12: s - (s >> 2)
    {0, -1, 3},  // 13: s - (s >> 3)
    {0, -1, 3},  // 14: s - (s >> 3)
    {0, -1, 4},  // 15: s - (s >> 4)
    {0,  0, 0},  // 16: s
}};
// clang-format on

// The contribution of sample s under formula k (arithmetic shifts).
constexpr int ApplyGain(int k, int s) {
    const GainFormula& f = GainTable[k];
    return (s >> f.firstShift) + f.sign * (s >> f.secondShift);
}

// The mixer's state at program start: a silent buffer, the first half next, the processor's
// vector extensions in use.
void InitMixer();

// Test hook: the plain loops even on a processor with byte shuffles and wide vectors, so both
// ways can be checked on one machine; they give the same bytes.
void UseProcessorExtensions(bool on);

// One tick: counts it (running RowStep when a row is due), fills the half FillHalf names and
// flips FillHalf, then applies the volume slides.
void MixTick();
