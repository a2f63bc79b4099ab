// The bytes a voice reads, at the steps where each window size of the byte shuffles ends.
#include "playback/sample_pick.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// At the largest step of each window (32, 16, 8 and 4 samples from one 16-byte window) and
// one past it, from the first and the last fraction of a byte, on a block that ends at the
// last byte read: every output sample is the byte at (at + i * increment) >> 8.
TEST(SamplePickTest, EachWindowAtItsLargestStepAndOnePast) {
    constexpr int Count = 96;
    for (const bool shuffle : {true, false}) {
        UseByteShuffle(shuffle);
        for (const uint32_t increment : {123u, 124u, 256u, 257u, 548u, 549u, 1280u, 1281u}) {
            for (const uint32_t fraction : {0u, 255u}) {
                const uint32_t at = 3 * 256 + fraction;
                const uint32_t last = (at + (Count - 1) * increment) >> 8;
                std::vector<int8_t> bytes(last + 1);
                for (size_t k = 0; k < bytes.size(); ++k) bytes[k] = static_cast<int8_t>(k * 7 + 1);
                std::vector<int8_t> out(Count);
                const uint32_t end = PickBytes(out.data(), Count, bytes.data(),
                                               static_cast<uint32_t>(bytes.size()), at, increment);
                EXPECT_EQ(end, at + Count * increment);
                for (int i = 0; i < Count; ++i) {
                    ASSERT_EQ(out[static_cast<size_t>(i)],
                              bytes[(at + static_cast<uint32_t>(i) * increment) >> 8])
                        << "shuffle " << shuffle << " increment " << increment << " fraction " << fraction
                        << " sample " << i;
                }
            }
        }
    }
    UseByteShuffle(true);
}

}  // namespace
