// Period and note conversion, sample blocks and the empty module.
#include "module/module.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "platform/headless/headless.h"
#include "platform/memory.h"
#include "support/headless_test.h"

namespace {

struct PeriodCase {
    uint16_t period;
    uint8_t note;
};

TEST(PeriodToNote, MapsPeriodsByTheNormalisedRanges) {
    // The note byte holds the octave in its high nibble and the semitone in its low one, so 856 is
    // 0x10 (C of octave 1) and half of it, 428, is 0x20. Periods between two table values go to a
    // neighbouring note, as 57 and 54 both give 0x4B while 53 gives 0x50. Period 0 and period 1712
    // both give 0x00.
    const PeriodCase cases[] = {
        {0, 0x00},   {856, 0x10}, {428, 0x20},  {113, 0x3B},  {57, 0x4B},   {53, 0x50},    {27, 0x5B},
        {54, 0x4B},  {26, 0x60},  {1616, 0x01}, {1632, 0x00}, {1727, 0x00}, {1712, 0x00},  {906, 0x0B},
        {453, 0x1B}, {1, 0xA9},   {1728, 0xFB}, {3455, 0xF0}, {3456, 0xEB}, {65535, 0xA9},
    };
    for (const PeriodCase& c : cases) {
        EXPECT_EQ(PeriodToNote(c.period), c.note) << "period " << c.period;
    }
}

TEST(NoteToPeriod, DoublesTheTableForOctaveZeroAndHalvesItUpwards) {
    // With 453 as the B of octave 1, octave 0 doubles it to 906, octave 3 shifts it right by two
    // to 113, and octave 5 shifts it by four to 28, the fraction being dropped.
    EXPECT_EQ(NoteToPeriod(0x10), 856);
    EXPECT_EQ(NoteToPeriod(0x3B), 113);
    EXPECT_EQ(NoteToPeriod(0x01), 1616);
    EXPECT_EQ(NoteToPeriod(0x0B), 906);
    EXPECT_EQ(NoteToPeriod(0x5B), 28);
}

TEST(NoteToPeriod, EveryPeriodOfOctaveOne) {
    // The Amiga periods of octave 1, C to B.
    const uint16_t periods[12] = {856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453};
    for (int semitone = 0; semitone < 12; ++semitone) {
        EXPECT_EQ(NoteToPeriod(static_cast<uint8_t>(0x10 + semitone)), periods[semitone]) << semitone;
        EXPECT_EQ(NoteToPeriod(static_cast<uint8_t>(0x30 + semitone)), periods[semitone] >> 2) << semitone;
    }
}

TEST(NoteToPeriod, TablePeriodsComeBackThroughPeriodToNote) {
    // The fractions lost by halving must not push a note onto its neighbour. B of octave 5 becomes
    // 453 >> 4 = 28 and has to come back as 0x5B, just as 27 does in the table above.
    for (int octave = 0; octave <= 5; ++octave)
        for (int semitone = 0; semitone < 12; ++semitone) {
            if (octave == 0 && semitone == 0) continue;  // 0x00 is no note
            const auto note = static_cast<uint8_t>(octave * 16 + semitone);
            EXPECT_EQ(PeriodToNote(NoteToPeriod(note)), note) << std::hex << int(note);
        }
}

class SampleBlockTest : public HeadlessTest {};

TEST_F(SampleBlockTest, AllocationFailureLeavesTheSegmentAlone) {
    // A paragraph is 16 bytes, so the limit holds exactly 64 of them and a request for 65 (1040
    // bytes) fails. The marker 0x1234 shows that the segment is written on success and left as it
    // was on failure.
    headless::SetMemoryLimit(1024);
    uint16_t segment = 0x1234;
    EXPECT_FALSE(AllocateBlock(segment, 65));
    EXPECT_EQ(segment, 0x1234);
    EXPECT_TRUE(AllocateBlock(segment, 64));
    EXPECT_NE(segment, 0x1234);
    EXPECT_NE(SampleBytes(segment), nullptr);
    FreeBlock(segment);
    FreeBlock(0);  // harmless
    EXPECT_EQ(SampleBytes(0), nullptr);
}

TEST_F(SampleBlockTest, ParagraphsRoundUpWithoutOverflow) {
    EXPECT_EQ(ParagraphsFor(0), 0u);
    EXPECT_EQ(ParagraphsFor(1), 1u);
    EXPECT_EQ(ParagraphsFor(16), 1u);
    EXPECT_EQ(ParagraphsFor(17), 2u);
    EXPECT_EQ(ParagraphsFor(65520), 4095u);
    // Adding 15 to round up gives 65536 here, which a 16-bit sum would wrap to 0. The result must
    // be 4096 paragraphs.
    EXPECT_EQ(ParagraphsFor(65521), 4096u);
    EXPECT_EQ(ParagraphsFor(65535), 4096u);
}

TEST_F(SampleBlockTest, ClearModuleReleasesBlocksAndSetsTheEmptyState) {
    auto m = std::make_unique<Module>();
    // The filler makes a field that ClearModule forgets show up, since 0xAB matches none of the
    // values expected below.
    std::memset(m.get(), 0xAB, sizeof(Module));
    // ClearModule frees the block of an instrument, so a segment must be 0 or come from
    // AllocateBlock. The filler would leave 0xABAB, which no allocation returned.
    for (InstrumentRecord& inst : m->instruments) inst.sampleSegment = 0;
    // Room for exactly two blocks of 4096 paragraphs, 65536 bytes apiece. A block that was not
    // released would make one of the closing allocations fail.
    headless::SetMemoryLimit(2 * 65536);
    ASSERT_TRUE(AllocateBlock(m->instruments[0].sampleSegment, 4096));
    ASSERT_TRUE(AllocateBlock(m->instruments[30].sampleSegment, 4096));

    ClearModule(*m);

    EXPECT_EQ(m->patternCount, 1);
    EXPECT_EQ(m->restartByte, 120);
    EXPECT_EQ(m->orders[0], 0);
    for (int k = 1; k < OrderCount; ++k) EXPECT_EQ(m->orders[k], 99) << k;
    for (const InstrumentRecord& inst : m->instruments) {
        EXPECT_EQ(inst.volume, 64);
        EXPECT_EQ(inst.repeatLength, 1);
        EXPECT_EQ(inst.length, 0);
        EXPECT_EQ(inst.repeatStart, 0);
        EXPECT_EQ(inst.sampleSegment, 0);
        EXPECT_EQ(inst.name[0], 0);
    }
    EXPECT_EQ(m->name[19], 0);
    EXPECT_EQ(m->patterns[59][63][3].instrument, 0);
    // Both blocks went back: the whole limit is free again.
    uint16_t a = 0, b = 0;
    EXPECT_TRUE(AllocateBlock(a, 4096));
    EXPECT_TRUE(AllocateBlock(b, 4096));
    FreeBlock(a);
    FreeBlock(b);
}

TEST_F(SampleBlockTest, ABlockLivesUntilItsLastHolderLetsGo) {
    headless::SetMemoryLimit(2048);
    uint16_t segment = 0;
    ASSERT_TRUE(AllocateBlock(segment, 64));  // 1024 bytes, one holder
    EXPECT_FALSE(platform::BlockShared(segment));
    platform::BlockRetain(segment);
    EXPECT_TRUE(platform::BlockShared(segment));
    FreeBlock(segment);
    EXPECT_NE(SampleBytes(segment), nullptr);
    EXPECT_FALSE(platform::BlockShared(segment));
    uint16_t other = 0;
    // 65 paragraphs are 1040 bytes, and with the 1024 still held that makes 2064, over the limit
    // of 2048.
    EXPECT_FALSE(AllocateBlock(other, 65));  // the held block still counts against the limit
    FreeBlock(segment);
    EXPECT_EQ(SampleBytes(segment), nullptr);
    // 128 paragraphs take the whole 2048 bytes, which works only once the first block is really
    // gone.
    EXPECT_TRUE(AllocateBlock(other, 128));
    platform::BlockRetain(0);  // harmless
}

TEST_F(SampleBlockTest, BytesChangedInPlaceNeverReachAnotherHolder) {
    InstrumentRecord inst{};
    inst.length = 20;
    ASSERT_TRUE(AllocateBlock(inst.sampleSegment, 2));
    const uint16_t first = inst.sampleSegment;
    std::memset(SampleBytes(first), 5, 20);
    // Alone: the block itself.
    EXPECT_EQ(WritableSampleBytes(inst), SampleBytes(first));
    // Shared: a copy of the instrument's own, the other holder keeps its bytes.
    platform::BlockRetain(first);
    int8_t* own = WritableSampleBytes(inst);
    ASSERT_NE(own, nullptr);
    EXPECT_NE(inst.sampleSegment, first);
    EXPECT_EQ(own[19], 5);
    own[0] = 9;
    EXPECT_EQ(SampleBytes(first)[0], 5);
    // Taking a private copy also gave up the instrument's hold on the first block, so one holder
    // remains there.
    EXPECT_FALSE(platform::BlockShared(first));
    // Without memory for the copy: nothing to write, the instrument keeps the shared block.
    platform::BlockRetain(inst.sampleSegment);
    const uint16_t shared = inst.sampleSegment;
    // The first block takes 32 bytes and the copy of 20 bytes needs two paragraphs as well, so
    // nothing is left for a third block.
    headless::SetMemoryLimit(64);
    EXPECT_EQ(WritableSampleBytes(inst), nullptr);
    EXPECT_EQ(inst.sampleSegment, shared);
    InstrumentRecord none{};
    EXPECT_EQ(WritableSampleBytes(none), nullptr);
}

}  // namespace
