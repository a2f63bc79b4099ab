// Memory blocks for sample data, as DOS hands out conventional memory: a block of
// paragraphs (16 bytes each) named by a non-zero 16-bit handle. A block may have several
// holders (the song and its undo history): it lives until the last one lets go.
#pragma once
#include <cstdint>

namespace platform {

constexpr int ParagraphBytes = 16;
constexpr int MaxBlockParagraphs = 4096;  // 65,536 bytes

// Allocates paragraphs * 16 bytes (at most MaxBlockParagraphs), with one holder; 0 when it
// cannot.
uint16_t BlockAllocate(uint32_t paragraphs);
// One holder more; 0 or an unknown handle is a harmless no-op.
void BlockRetain(uint16_t handle);
// One holder lets go; the block is released with the last. 0 or an unknown handle is a
// harmless no-op.
void BlockFree(uint16_t handle);
// Changes whenever every block is dropped at once (a machine switched on anew, in tests), so a
// holder of handles from before knows that they name nothing any more.
uint32_t BlockTableGeneration();
// More than one holder keeps the block alive (its bytes must then not be written in place).
bool BlockShared(uint16_t handle);
// The block's bytes, or nullptr for 0 or an unknown handle.
uint8_t* BlockData(uint16_t handle);
// The block's size in bytes, 0 for 0 or an unknown handle.
uint32_t BlockSize(uint16_t handle);

}  // namespace platform
