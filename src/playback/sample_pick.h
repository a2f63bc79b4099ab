// Reading the sample bytes a voice plays during one run of output samples.
#pragma once
#include <cstdint>

// For output samples 0..count-1, the byte at position (at + i * increment) >> 8 of bytes, a
// block of blockBytes; every position read lies below blockBytes. Returns at after count
// samples (not wrapped).
uint32_t PickBytes(int8_t* out, int count, const int8_t* bytes, uint32_t blockBytes, uint32_t at,
                   uint32_t increment);

// Test hook: read one byte at a time even on a processor that can shuffle bytes, so both
// ways can be checked on one machine.
void UseByteShuffle(bool on);
