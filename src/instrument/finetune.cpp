/*
 * Keeps a signed four-bit finetune in bits 8 to 11 of the volume word and turns it into display
 * text.
 */
#include "instrument/finetune.h"

#include <algorithm>
#include <array>

namespace {

// clang-format off
constexpr std::array<const char*, 16> FinetuneTexts = {
    "-8", "-7", "-6", "-5", "-4", "-3", "-2", "-1", "0", "+1", "+2", "+3", "+4", "+5", "+6", "+7",
};
// clang-format on

}  // namespace

int Finetune(const InstrumentRecord& inst) {
    const int nibble = (inst.volume >> 8) & 0x0F;
    // Two's complement: nibble 13 gives 13 - 16 = -3.
    return nibble >= 8 ? nibble - 16 : nibble;
}

void SetFinetune(InstrumentRecord& inst, int finetune) {
    // The mask turns -3 into 13, which Finetune reads back as -3.
    const int nibble = std::clamp(finetune, LowestFinetune, HighestFinetune) & 0x0F;
    inst.volume = static_cast<uint16_t>((inst.volume & 0xF0FF) | (nibble << 8));
}

const char* FinetuneText(int finetune) {
    // Clamping first keeps the index within 0..15.
    return FinetuneTexts[static_cast<size_t>(std::clamp(finetune, LowestFinetune, HighestFinetune) + 8)];
}
