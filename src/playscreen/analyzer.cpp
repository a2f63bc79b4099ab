/*
 * Shows the music as channel blocks that glow through palette changes and as a bar spectrum
 * estimated from voice steps and levels, with no analysis of the mixed sound. DrawChannelBlocks
 * lays down the block pixels; FlashChannel and FadeChannels then change ChannelLevel and rewrite
 * only palette entries. SpectrumBand works through pixels instead: AddVoiceToBands piles voices
 * onto it, DecayBands lowers it and DrawBars repaints the bars from it. DrawWideLevels uses
 * neither array, just the volumes passed in.
 */
#include "playscreen/analyzer.h"

#include <algorithm>

#include "gui/framebuffer.h"
#include "playback/sequencer.h"

std::array<uint8_t, VoiceCount> ChannelLevel{};
std::array<uint16_t, BandCount> SpectrumBand{};

namespace {

constexpr int RampColours = 16;  // each ChannelRamp, darkest first
constexpr uint8_t MaxChannelLevel = 8;

// One colour component of a ramp: k * times / per for ramp colour k (integer division).
struct Component {
    uint8_t times;
    uint8_t per;
};
struct RampRule {
    Component red;
    Component green;
    Component blue;
};

// clang-format off
//                                     red      green     blue
constexpr std::array<RampRule, VoiceCount> RampRules = {{
    /* channel 1 */ {{4, 1}, {1, 4}, {0, 1}},  // 4k, k / 4, 0
    /* channel 2 */ {{3, 1}, {1, 4}, {4, 1}},  // 3k, k / 4, 4k
    /* channel 3 */ {{0, 1}, {1, 2}, {4, 1}},  // 0,  k / 2, 4k
    /* channel 4 */ {{0, 1}, {4, 1}, {0, 1}},  // 0,  4k,    0
}};
// clang-format on

using Ramp = std::array<uint8_t, RampColours * 3>;

constexpr std::array<Ramp, VoiceCount> MakeRamps() {
    std::array<Ramp, VoiceCount> ramps{};
    for (int q = 0; q < VoiceCount; ++q) {
        const RampRule& rule = RampRules[q];
        for (int k = 0; k < RampColours; ++k) {
            // Multiplies before dividing, since 1 / 4 alone would truncate to 0: colour 10 of
            // channel 2 is 30, 2, 40.
            ramps[q][3 * k] = static_cast<uint8_t>(k * rule.red.times / rule.red.per);
            ramps[q][3 * k + 1] = static_cast<uint8_t>(k * rule.green.times / rule.green.per);
            ramps[q][3 * k + 2] = static_cast<uint8_t>(k * rule.blue.times / rule.blue.per);
        }
    }
    return ramps;
}
constexpr std::array<Ramp, VoiceCount> Ramps = MakeRamps();

constexpr uint8_t BlockPaletteBase = 64;  // channel q owns entries 64 + 8q .. 64 + 8q + 7
constexpr int BlockRings = 8;
constexpr uint16_t LowestStep = 128;
constexpr uint16_t HighestStep = 2047;
constexpr int SpillReach = 5;
constexpr uint16_t HighBand = 100;
constexpr uint16_t HighBandFall = 50;
constexpr int BarLines = 32;
constexpr uint8_t BarBaseColour = 32;  // the start-up ramp of entries 32..63
constexpr uint8_t Grey = 7;

uint8_t PaletteBase(int q) {
    return static_cast<uint8_t>(BlockPaletteBase + BlockRings * q);
}

}  // namespace

void ResetAnalyzer() {
    ChannelLevel.fill(0);
    SpectrumBand.fill(0);
}

void DrawChannelBlocks() {
    for (int q = 0; q < VoiceCount; ++q) {
        for (int s = 0; s < BlockRings; ++s) {
            FrameRect(static_cast<int16_t>(120 + 48 * q), static_cast<int16_t>(58 + s),
                      static_cast<int16_t>(167 + 48 * q), static_cast<int16_t>(73 - s),
                      static_cast<uint8_t>(PaletteBase(q) + s));
        }
    }
}

void ShowChannelLevel(int q) {
    const int level = std::min<int>(ChannelLevel[q], MaxChannelLevel);
    // Slides a window of 8 colours along the ramp: level 3 loads colours 3..10. The cap at 8 keeps
    // the window inside the ramp, ending at colour 15.
    WritePalette(PaletteBase(q), BlockRings, Ramps[q].data() + 3 * level);
}

void FlashChannel(int q, uint8_t volume) {
    // The + 1 lets a note at volume 0 still show, at level 1.
    ChannelLevel[q] = static_cast<uint8_t>(std::min<int>(volume, MaxVoiceVolume) / 8 + 1);
    ShowChannelLevel(q);
}

void FadeChannels() {
    for (int q = 0; q < VoiceCount; ++q) {
        if (ChannelLevel[q] > 0) --ChannelLevel[q];
        ShowChannelLevel(q);
    }
}

void DrawWideLevels(int channels, const uint8_t* volumes) {
    constexpr int BlockWidth = 48, Inner = 44, Tall = 14;
    // Rounds up, so 6 channels need 2 slots a block, each 22 wide; channel 5 then starts at x =
    // 192 in block 1. channels must be at least 1, because the next line divides by this.
    const int perBlock = (channels + VoiceCount - 1) / VoiceCount;
    const int width = Inner / perBlock;
    for (int c = 0; c < channels; ++c) {
        const int q = c % VoiceCount, k = c / VoiceCount;
        const int x = 120 + BlockWidth * q + 2 + k * width;
        const int height = std::min<int>(volumes[c], 64) * Tall / 64;
        const auto right = static_cast<int16_t>(x + width - 2);
        FillRect(static_cast<int16_t>(x), 59, right, static_cast<int16_t>(72 - height), 0);
        if (height > 0)
            FillRect(static_cast<int16_t>(x), static_cast<int16_t>(73 - height), right, 72,
                     static_cast<uint8_t>(BarBaseColour + 2 * height));
    }
}

// A band of 99 falls to 49 and one of 400 to 50, so a large pile-up drops at once instead of
// halving over many calls.
void DecayBands() {
    for (uint16_t& band : SpectrumBand)
        band = band >= HighBand ? HighBandFall : static_cast<uint16_t>(band / 2);
}

// Each halving counts as 4 bands, which makes the scale roughly logarithmic: step 428 halves once
// to 214, giving 4 + 3 = 7. The clamp keeps the result within 2..15.
int BandOfStep(uint16_t step) {
    int f = std::clamp(step, LowestStep, HighestStep);
    int c = 0;
    while (f > 255) {
        c += 4;
        f /= 2;
    }
    return c + f / 64;
}

void AddVoiceToBands(uint16_t step, uint8_t level) {
    const int c = BandOfStep(step);
    // Level 20 adds 43 here and 22, 11, 7, 5 and 4 to the neighbours on each side; spill beyond
    // either end is dropped.
    SpectrumBand[c] = static_cast<uint16_t>(SpectrumBand[c] + 2 * level + 3);
    for (int j = 1; j <= SpillReach; ++j) {
        const auto spill = static_cast<uint16_t>((level + 2) / j);
        if (c - j >= 0) SpectrumBand[c - j] = static_cast<uint16_t>(SpectrumBand[c - j] + spill);
        if (c + j < BandCount) SpectrumBand[c + j] = static_cast<uint16_t>(SpectrumBand[c + j] + spill);
    }
}

void DrawBars() {
    for (int b = 0; b < BandCount; ++b) {
        const int left = 136 + 10 * b;
        for (int s = 0; s < BarLines; ++s) {
            // A band of 0 still lights the bottom line, and 31 or more lights all 32. Painting the
            // rest grey erases the previous bar.
            const uint8_t colour = s <= SpectrumBand[b] ? static_cast<uint8_t>(BarBaseColour + s) : Grey;
            HLine(static_cast<int16_t>(left), static_cast<int16_t>(54 - s), static_cast<int16_t>(left + 8),
                  colour);
        }
    }
}
