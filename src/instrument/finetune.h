// The instrument's finetune: the low nibble of the high byte of its volume word, as a MOD
// file stores it, read as -8..+7.
#pragma once
#include <cstdint>

#include "module/module.h"

constexpr int LowestFinetune = -8;
constexpr int HighestFinetune = 7;

int Finetune(const InstrumentRecord& inst);
// Sets the finetune (clamped to -8..+7); the volume byte and the high nibble of the finetune
// byte stay.
void SetFinetune(InstrumentRecord& inst, int finetune);
// "+3", "-8", "0".
const char* FinetuneText(int finetune);
