#include <memory>
#include <vector>

#include "platform/audio.h"
#include "platform/common/audio_core.h"
#include "platform/memory.h"

namespace platform {
namespace {

struct Block {
    std::unique_ptr<uint8_t[]> bytes;
    uint32_t size = 0;
    uint32_t holders = 0;
};

// Slot h holds the block of handle h; slot 0 stays empty so that 0 means none.
std::vector<Block> Blocks(1);
uint64_t LiveBytes = 0;
uint64_t LimitBytes = 0;  // 0 = only the host's memory limits
uint32_t Generation = 0;

uint16_t AllocateLocked(uint32_t paragraphs) {
    if (paragraphs > static_cast<uint32_t>(MaxBlockParagraphs)) return 0;
    const uint32_t size = paragraphs == 0 ? 1 : paragraphs * ParagraphBytes;
    if (LimitBytes != 0 && LiveBytes + size > LimitBytes) return 0;
    size_t slot = 1;
    while (slot < Blocks.size() && Blocks[slot].bytes) ++slot;
    if (slot > 0xFFFF) return 0;
    if (slot == Blocks.size()) Blocks.emplace_back();
    Blocks[slot].bytes.reset(new (std::nothrow) uint8_t[size]());
    if (!Blocks[slot].bytes) return 0;
    Blocks[slot].size = size;
    Blocks[slot].holders = 1;
    LiveBytes += size;
    return static_cast<uint16_t>(slot);
}

}  // namespace

// The mixer looks blocks up on the audio thread, so the table only changes while the stream
// is held: a new slot may move every block record.
uint16_t BlockAllocate(uint32_t paragraphs) {
    AudioLock();
    const uint16_t handle = AllocateLocked(paragraphs);
    AudioUnlock();
    return handle;
}

void BlockRetain(uint16_t handle) {
    AudioLock();
    if (handle != 0 && handle < Blocks.size() && Blocks[handle].bytes) ++Blocks[handle].holders;
    AudioUnlock();
}

void BlockFree(uint16_t handle) {
    AudioLock();
    if (handle != 0 && handle < Blocks.size() && Blocks[handle].bytes && --Blocks[handle].holders == 0) {
        LiveBytes -= Blocks[handle].size;
        Blocks[handle].bytes.reset();
        Blocks[handle].size = 0;
    }
    AudioUnlock();
}

uint32_t BlockTableGeneration() {
    return Generation;
}

bool BlockShared(uint16_t handle) {
    return handle != 0 && handle < Blocks.size() && Blocks[handle].bytes && Blocks[handle].holders > 1;
}

uint8_t* BlockData(uint16_t handle) {
    if (handle == 0 || handle >= Blocks.size()) return nullptr;
    return Blocks[handle].bytes.get();
}

uint32_t BlockSize(uint16_t handle) {
    if (handle == 0 || handle >= Blocks.size()) return 0;
    return Blocks[handle].size;
}

namespace detail {

void BlocksReset() {
    AudioLock();
    Blocks.clear();
    Blocks.resize(1);
    ++Generation;
    LiveBytes = 0;
    LimitBytes = 0;
    AudioUnlock();
}

void BlocksSetLimit(uint64_t bytes) {
    LimitBytes = bytes;
}

}  // namespace detail
}  // namespace platform
