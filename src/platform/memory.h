// Memory blocks for sample data, as DOS hands out conventional memory: a block of
// paragraphs (16 bytes each) named by a non-zero 16-bit handle.
#pragma once
#include <cstdint>

namespace platform {

constexpr int ParagraphBytes = 16;
constexpr int MaxBlockParagraphs = 4096;  // 65,536 bytes

// Allocates paragraphs * 16 bytes (at most MaxBlockParagraphs); 0 when it cannot.
uint16_t BlockAllocate(uint32_t paragraphs);
// Releases a block; 0 or an unknown handle is a harmless no-op.
void BlockFree(uint16_t handle);
// The block's bytes, or nullptr for 0 or an unknown handle.
uint8_t* BlockData(uint16_t handle);
// The block's size in bytes, 0 for 0 or an unknown handle.
uint32_t BlockSize(uint16_t handle);

}  // namespace platform
