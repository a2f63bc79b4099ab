// The MOD reader: layouts, the pattern count from the order table, cell conversion, the module
// image attempt and its rollback, and files that are not what they claim.
#include "module/mod_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>

#include "mod_files.h"

namespace {

using ModReader = ModuleFileTest;

// Copies the order table into Bytes, so that EXPECT_EQ can compare it whole with OrdersThen99 and
// print both sides when they differ.
Bytes Orders(const Module& m) {
    return Bytes(m.orders.begin(), m.orders.end());
}

// The expected order table: the given entries, then 99 to the end.
Bytes OrdersThen99(std::initializer_list<int> entries) {
    // The vector starts full of EndOfSong and the entries overwrite its front, so {0, 1} gives 0,
    // 1, 99, 99 and so on. The index k is not checked, so a caller must not pass more than
    // OrderCount entries.
    Bytes b(OrderCount, EndOfSong);
    size_t k = 0;
    for (int e : entries) b[k++] = static_cast<uint8_t>(e);
    return b;
}

// No block is left over: a block as large as the limit allows (at most 65,536 bytes) fits again.
void ExpectAllBlocksFree(uint64_t limitBytes) {
    uint16_t segment = 0;
    // AllocateBlock is asked for units of 16 bytes: a limit of 128 asks for 8 units, 65536 + 32 is
    // held to 65536 and asks for 4096. The probe shows a leak only when the test has set the same
    // limit through SetMemoryLimit and has given back its own samples first.
    const uint64_t bytes = std::min<uint64_t>(limitBytes, 65536);
    EXPECT_TRUE(AllocateBlock(segment, static_cast<uint32_t>(bytes / 16))) << "a sample block leaked";
    FreeBlock(segment);
}

// Two rules meet in these cases. The highest entry below 64 anywhere in the 128 sets how many
// patterns the file stores, while the song length sets where 99 begins. With length 3 and orders 0
// 1 2 5, six patterns are stored, yet entry 3 becomes 99. With 1 70 64 only the 1 counts, so two
// are stored, but 70 and 64 stay in the table.
TEST_F(ModReader, PatternCountComesFromAllOrdersAndTheSongLengthEndsTheSong) {
    struct Case {
        const char* what;
        int songLength;
        std::vector<int> orders;
        int storedPatterns;
        Bytes expectedOrders;
    };
    const Case cases[] = {
        {"song length 3, orders 0 1 2", 3, {0, 1, 2}, 3, OrdersThen99({0, 1, 2})},
        {"the entry after the song counts, then ends", 3, {0, 1, 2, 5}, 6, OrdersThen99({0, 1, 2})},
        {"entries far past the song count too", 2, {0, 1, 0, 0, 0, 0, 4}, 5, OrdersThen99({0, 1})},
        {"pattern-0 entries at the song's end stay", 4, {0, 1, 0, 0}, 2, OrdersThen99({0, 1, 0, 0})},
        {"a song of pattern 0 twice", 2, {0, 0}, 1, OrdersThen99({0, 0})},
        {"no song length and pattern 0 only: one entry", 0, {0, 0, 0}, 1, OrdersThen99({0})},
        {"entries of 64 and more do not count", 3, {1, 70, 64}, 2, OrdersThen99({1, 70, 64})},
        {"a song of all 128 entries",
         128,
         {0, 1, 0},
         2,
         [] {
             // A song length of 128 leaves no entry after the song, so the expected table holds no
             // 99 and OrdersThen99 cannot build it.
             Bytes b(OrderCount, 0);
             b[1] = 1;
             return b;
         }()},
    };
    for (const Case& c : cases) {
        ClearModule(*module);
        ModHeader header;
        header.Song(c.songLength, c.orders);
        const std::string file = Write("song.mod", Concat({header.bytes, ModPatterns(c.storedPatterns)}));
        EXPECT_TRUE(LoadModuleFile(file, *module)) << c.what;
        EXPECT_EQ(module->patternCount, c.storedPatterns) << c.what;
        EXPECT_EQ(Orders(*module), c.expectedOrders) << c.what;
        // ModPatterns writes pattern + 1 into the last byte of a cell, so the last cell of the
        // last pattern must hold the pattern count. A wrong start offset, a wrong count or a read
        // that stops early would give another number here.
        EXPECT_EQ(module->patterns[c.storedPatterns - 1][63][3].effectParam, c.storedPatterns) << c.what;
    }
}

// The only entry that is not 0 sits at 127, the last one. Both lengths have to reach it to arrive
// at 8 patterns: 0 must not end the scan at once, and 200 must not run past the table. Unlike the
// case of length 0 with pattern 0 alone, which ends after one entry, this table is kept whole.
TEST_F(ModReader, SongLengthZeroScansAllEntriesAndLongerOnesStopAtTheLast) {
    for (int songLength : {0, 200}) {
        ClearModule(*module);
        ModHeader header;
        std::vector<int> orders(128, 0);
        orders[127] = 7;
        header.Song(songLength, orders);
        const std::string file = Write("all.mod", Concat({header.bytes, ModPatterns(8)}));
        EXPECT_TRUE(LoadModuleFile(file, *module)) << songLength;
        EXPECT_EQ(module->patternCount, 8) << songLength;
        EXPECT_EQ(module->orders[126], 0) << "nothing after entry 127 to turn into 99";
        EXPECT_EQ(module->orders[127], 7);
    }
}

// An entry of 64 does not count, so no order names a stored pattern and the load reports false.
// The reader still takes one pattern and then the samples, which is why the file holds exactly one
// pattern before the sample. The song length of 3 still puts 99 at entry 3.
TEST_F(ModReader, NoEntryBelow64GivesOnePatternReadButFalse) {
    ModHeader header;
    header.Song(3, std::vector<int>(OrderCount, 64)).Entry(1, "kept", 2, 64);
    const Bytes sample = SampleData(4, 0x40);
    const std::string file = Write("none.mod", Concat({header.bytes, ModPatterns(1), sample}));
    EXPECT_FALSE(LoadModuleFile(file, *module));
    EXPECT_EQ(module->patternCount, 1);
    EXPECT_EQ(module->patterns[0][0][0].effectParam, 1) << "pattern 0 is read all the same";
    EXPECT_EQ(BlockBytes(module->instruments[0].sampleSegment, 4), sample) << "and the samples";
    EXPECT_EQ(module->orders[2], 64);
    EXPECT_EQ(module->orders[3], 99);
}

TEST_F(ModReader, SlotsPastTheStoredPatternsAreEmptyAfterTheImageAttempt) {
    // Restart byte 1 and song length 5 make the image attempt read five patterns' worth of
    // bytes before the instrument's volume sends it back to the MOD layout of one pattern.
    ModHeader header;
    header.Song(5, {0}, 1).Entry(1, "s", 2, 64);
    // The image attempt reads its patterns from offset 1080, and five of them take 5120 bytes.
    // Without the 6000 filler bytes only 1032 would be there. With them, slots 1 to 4 really
    // receive foreign bytes, which the MOD reading then has to clear again.
    const std::string file =
        Write("image.mod", Concat({header.bytes, ModPatterns(1), SampleData(4, 0x40), Bytes(6000, 0x55)}));
    // The image attempt fills five slots at most, so the notes set here also cover the slots from
    // 5 on, which it does not touch.
    for (int p = 1; p < MaxPatterns; ++p) module->patterns[p][9][1].note = 0x21;  // left by an earlier song
    EXPECT_TRUE(LoadModuleFile(file, *module));
    EXPECT_EQ(module->patternCount, 1);
    // Pattern is an array of rows, so both names decay to pointers in the memcmp below and the
    // whole slot is compared, not just the cell set above.
    const Pattern emptyPattern{};
    for (int p = 1; p < MaxPatterns; ++p)
        EXPECT_EQ(std::memcmp(module->patterns[p], emptyPattern, sizeof(Pattern)), 0) << "pattern " << p;
}

TEST_F(ModReader, MoreThan60StoredPatternsAreSkippedBeforeTheSamples) {
    // An entry of 62 stores 63 patterns; 63, the last that counts, 64.
    for (const int entry : {62, 63}) {
        ClearModule(*module);
        ModHeader header;
        // Entry 62 puts the sample 63 * 1024 bytes after the header, while only 60 patterns are
        // kept. The reader has to pass over the other three, or four for entry 63. If it did not,
        // the sample would begin with the cells of pattern 60, 0 0 0 61, instead of 0x10 0x11.
        header.Song(1, {entry}).Entry(1, "after", 3, 64);
        const Bytes sample = SampleData(6, 0x10);
        const std::string file = Write("big.mod", Concat({header.bytes, ModPatterns(entry + 1), sample}));
        EXPECT_TRUE(LoadModuleFile(file, *module)) << entry;
        EXPECT_EQ(module->patternCount, 60) << entry;
        EXPECT_EQ(module->patterns[59][0][0].effectParam, 60) << entry;
        EXPECT_EQ(BlockBytes(module->instruments[0].sampleSegment, 6), sample) << entry;
        // The order table still names pattern 62 or 63 although only 60 are held: the limit on
        // patterns does not change the orders.
        EXPECT_EQ(Orders(*module), OrdersThen99({entry})) << entry;
        FreeAllSamples(*module);
    }
}

TEST_F(ModReader, FifteenInstrumentFileClearsTheOtherSixteen) {
    ModHeader header(15);
    // In a file with the 600-byte header, offset 951 lies inside pattern 0 and holds the 1 that
    // ModPatterns puts there, low enough for the image attempt to go on. The volume word 0x0030
    // reads as 0x3000 in little-endian order, which no image may have, so the file ends up in the
    // MOD layout.
    header.Song(1, {0}).Entry(1, "old", 2, 0x0030, 1, 2).Entry(15, "last", 1, 10);
    const Bytes sample1 = SampleData(4, 0x01), sample15 = SampleData(2, 0x80);
    Bytes patterns = ModPatterns(1);
    SetModCell(patterns, 0, 0, 0, {0x03, 0x58, 0x1F, 0x06});
    const std::string file = Write("old.mod", Concat({header.bytes, patterns, sample1, sample15}));
    ASSERT_FALSE(file.empty());
    EXPECT_TRUE(LoadModuleFile(file, *module));
    EXPECT_EQ(module->patternCount, 1);
    // The cell 03 58 1F 06 splits into period 0x358, which is 856 and becomes note 0x10, and the
    // instrument, whose high half comes from the first byte (0) and low half from the third (1).
    EXPECT_EQ(module->patterns[0][0][0].note, 0x10);
    EXPECT_EQ(module->patterns[0][0][0].instrument, 1);
    const InstrumentRecord& first = module->instruments[0];
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(first.name), 3), "old");
    EXPECT_EQ(first.length, 4);
    EXPECT_EQ(first.volume, 0x30);
    EXPECT_EQ(BlockBytes(first.sampleSegment, 4), sample1);
    EXPECT_EQ(BlockBytes(module->instruments[14].sampleSegment, 2), sample15);
    // ClearModule leaves volume 64 and repeat length 1 in a record, as the test with the cut
    // header shows. Zeros here therefore prove that the reader cleared the sixteen records itself
    // and did not just leave them alone.
    for (int i = 16; i <= 31; ++i) {
        const InstrumentRecord& inst = module->instruments[i - 1];
        EXPECT_EQ(inst.volume, 0) << i;
        EXPECT_EQ(inst.repeatLength, 0) << i;
        EXPECT_EQ(inst.length, 0) << i;
        EXPECT_EQ(inst.sampleSegment, 0) << i;
    }
}

// With 15 instruments the song length lies at 470, the restart byte at 471 and the orders from
// 472, all inside the empty entries of this larger header. They read as 0, which means one pattern
// from offset 600, and the file is long enough for the load to succeed.
TEST_F(ModReader, TheSignatureIsComparedCaseSensitively) {
    ModHeader header;  // restart byte 127 at 951; offset 471 holds 0
    header.Song(1, {0});
    PutText(header.bytes, 1080, "m.k.");
    EXPECT_TRUE(LoadModuleFile(Write("lower.mod", Concat({header.bytes, ModPatterns(1)})), *module));
    EXPECT_EQ(module->restartByte, 0) << "read from offset 471 as a 15-instrument file";
    EXPECT_EQ(module->instruments[15].repeatLength, 0) << "instrument 16 is cleared";
}

TEST_F(ModReader, ConvertsCellsAndCapsSpeedParameters) {
    struct Case {
        std::array<uint8_t, 4> bytes;
        PatternCell expected;  // note, effectParam, effectCommand, instrument
    };
    // Traced for the first case: 13 58 1C 20 has period 0x358, so note 0x10; the instrument is
    // 0x10 from the first byte plus 1 from the third, 17; the command is C with parameter 0x20.
    // The cap applies to command F alone: 0x20 and 0x40 become 0x1F, 0x1F and 0 stay, and command
    // E keeps its 0x40.
    const Case cases[] = {
        {{0x13, 0x58, 0x1C, 0x20}, {0x10, 0x20, 0x0C, 17}},
        {{0xF0, 0x71, 0xF3, 0x05}, {0x3B, 0x05, 0x03, 255}},  // period 113
        {{0x06, 0xB0, 0x00, 0x00}, {0x00, 0x00, 0x00, 0}},    // period 1712 normalises to octave 0 C
        {{0x00, 0x00, 0x0F, 0x40}, {0x00, 0x1F, 0x0F, 0}},
        {{0x00, 0x00, 0x0F, 0x20}, {0x00, 0x1F, 0x0F, 0}},
        {{0x00, 0x00, 0x0F, 0x1F}, {0x00, 0x1F, 0x0F, 0}},
        {{0x00, 0x00, 0x0F, 0x00}, {0x00, 0x00, 0x0F, 0}},
        {{0x00, 0x00, 0x0E, 0x40}, {0x00, 0x40, 0x0E, 0}},
    };
    ModHeader header;
    header.Song(1, {0});
    Bytes patterns = ModPatterns(1);
    // Case i goes into row i of track 1, so the loop after the load finds its result under the
    // same index.
    for (size_t i = 0; i < std::size(cases); ++i)
        SetModCell(patterns, 0, static_cast<int>(i), 1, cases[i].bytes);
    EXPECT_TRUE(LoadModuleFile(Write("cells.mod", Concat({header.bytes, patterns})), *module));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const PatternCell& got = module->patterns[0][i][1];
        const PatternCell& want = cases[i].expected;
        EXPECT_EQ(got.note, want.note) << i;
        EXPECT_EQ(got.effectParam, want.effectParam) << i;
        EXPECT_EQ(got.effectCommand, want.effectCommand) << i;
        EXPECT_EQ(got.instrument, want.instrument) << i;
    }
}

TEST_F(ModReader, InstrumentWordsKeepFinetuneAndRepeatFieldsAndDoubleTheLength) {
    ModHeader header;
    // Lengths are stored in words and kept in 16 bits as bytes: 2 becomes 4, and 0x8001 doubles to
    // 0x10002, of which 2 remains. The sample data in the file must follow the wrapped length,
    // hence two bytes for instrument 2. The repeat fields are neither doubled nor held to the
    // length: 0x0010 stays although the sample has 4 bytes.
    header.Song(1, {0}).Entry(1, "fine", 2, 0x0528, 0x0010, 0x0020).Entry(2, "wrap", 0x8001, 64);
    const Bytes sample1 = SampleData(4, 0), sample2 = SampleData(2, 0x70);
    EXPECT_TRUE(LoadModuleFile(Write("words.mod", Concat({header.bytes, ModPatterns(1), sample1, sample2})),
                               *module));
    const InstrumentRecord& fine = module->instruments[0];
    EXPECT_EQ(fine.length, 4);
    EXPECT_EQ(fine.volume, 0x0528);
    EXPECT_EQ(fine.repeatStart, 0x0010);
    EXPECT_EQ(fine.repeatLength, 0x0020);
    EXPECT_EQ(module->instruments[1].length, 2) << "0x8001 words wrap to 2 bytes";
    EXPECT_EQ(BlockBytes(module->instruments[1].sampleSegment, 2), sample2);
}

TEST_F(ModReader, FieldsAfterTheEndOfACutHeaderKeepTheirValues) {
    // Cut after instrument 2's length: no signature, so 15 instruments; the image attempt fails
    // on the restart byte the empty module holds (120).
    ModHeader header;
    header.Entry(1, "a", 2, 0x0528, 2, 4).Entry(2, "b", 3, 0x0030, 6, 8);
    // EntryAt(2) is 50, so 74 bytes remain and the last two are the length of instrument 2. Its
    // volume and repeat words would start at 74, so the 0x0030, 6 and 8 set above never reach the
    // reader, and the checks expect what ClearModule put there: 64, 0 and 1.
    const Bytes cut(header.bytes.begin(), header.bytes.begin() + ModHeader::EntryAt(2) + 24);
    EXPECT_FALSE(LoadModuleFile(Write("cut.mod", cut), *module));
    const InstrumentRecord& first = module->instruments[0];
    EXPECT_EQ(first.length, 4);
    EXPECT_EQ(first.volume, 0x0528);
    EXPECT_EQ(first.repeatStart, 2);
    EXPECT_EQ(first.repeatLength, 4);
    const InstrumentRecord& second = module->instruments[1];
    EXPECT_EQ(second.name[0], 'b');
    EXPECT_EQ(second.length, 6);
    EXPECT_EQ(second.volume, 64);
    EXPECT_EQ(second.repeatStart, 0);
    EXPECT_EQ(second.repeatLength, 1);
    for (int i = 3; i <= 15; ++i) {
        EXPECT_EQ(module->instruments[i - 1].volume, 64) << i;
        EXPECT_EQ(module->instruments[i - 1].repeatLength, 1) << i;
    }
    EXPECT_EQ(module->instruments[15].volume, 0) << "instrument 16 is cleared";
    EXPECT_EQ(module->restartByte, 120);
}

// A module image: little-endian words, patterns as PatternCells, lengths in bytes.
Bytes ImageFile(size_t sampleBytesStored) {
    // The header has no signature and ends at 1080, where the patterns begin. Byte 950 is the
    // number of patterns here, not a song length as in a MOD. The length word says 5 whatever
    // sampleBytesStored is, so a smaller value makes a file whose sample ends early.
    Bytes b(1080, 0);
    PutText(b, 0, "image song");
    PutText(b, 20, "img");
    PutU16LE(b, 20 + 22, 5);
    PutU16LE(b, 20 + 24, 40);
    PutU16LE(b, 20 + 26, 2);
    PutU16LE(b, 20 + 28, 3);
    b[950] = 2;
    b[951] = 5;
    b[952] = 1;
    b[953] = 0;  // the rest of the table stays 0: the image is taken as it stands
    Bytes patterns(2 * 1024, 0);
    patterns[1024 + 0] = 0x25;
    patterns[1024 + 1] = 0x07;
    patterns[1024 + 2] = 0x0C;
    patterns[1024 + 3] = 0x03;
    Bytes sample = SampleData(5, 0x20);
    sample.resize(sampleBytesStored);
    return Concat({b, patterns, sample});
}

// With 3 of the 5 bytes stored the load still succeeds and the record keeps length 5. Only the
// stored bytes are compared, since the test makes no demand on the two after them.
TEST_F(ModReader, ReadsAModuleImageAndToleratesItsShortEnd) {
    for (size_t stored : {size_t{5}, size_t{3}}) {
        ClearModule(*module);
        EXPECT_TRUE(LoadModuleFile(Write("image.mod", ImageFile(stored)), *module)) << stored;
        EXPECT_EQ(module->patternCount, 2);
        EXPECT_EQ(module->restartByte, 5);
        EXPECT_EQ(module->orders[0], 1);
        EXPECT_EQ(module->orders[2], 0);
        const PatternCell& cell = module->patterns[1][0][0];
        EXPECT_EQ(cell.note, 0x25);
        EXPECT_EQ(cell.effectParam, 0x07);
        EXPECT_EQ(cell.effectCommand, 0x0C);
        EXPECT_EQ(cell.instrument, 3);
        const InstrumentRecord& inst = module->instruments[0];
        EXPECT_EQ(inst.length, 5);
        EXPECT_EQ(inst.volume, 40);
        EXPECT_EQ(inst.repeatStart, 2);
        EXPECT_EQ(inst.repeatLength, 3);
        EXPECT_EQ(BlockBytes(inst.sampleSegment, stored), SampleData(stored, 0x20));
        FreeAllSamples(*module);
    }
}

TEST_F(ModReader, AnImageIsTakenUpToARestartByteOf31) {
    // 31 is the last restart byte of an image (two patterns, instrument 1 at volume 40). At 32
    // the image attempt fails and the file is read as a MOD: no "M.K." at 1080, so 15
    // instruments; the restart byte comes from offset 471 and the order table from 472, zero
    // bytes of the image's sixteenth instrument, so one pattern.
    struct Case {
        uint8_t restart;
        int restartByte;
        int patternCount;
    };
    for (const Case c : {Case{31, 31, 2}, Case{32, 0, 1}}) {
        ClearModule(*module);
        Bytes image = ImageFile(5);
        image[951] = c.restart;
        // The result is left unchecked because it differs between the rounds. As a MOD, the length
        // bytes 05 00 mean 0x0500 words, 2560 bytes, and only 1509 bytes follow the one pattern
        // that starts at 600.
        LoadModuleFile(Write("restart.mod", image), *module);
        EXPECT_EQ(module->restartByte, c.restartByte) << int{c.restart};
        EXPECT_EQ(module->patternCount, c.patternCount) << int{c.restart};
        FreeAllSamples(*module);
    }
}

TEST_F(ModReader, ImageWithoutPatternsKeepsOnePattern) {
    Bytes image = ImageFile(5);
    // Byte 950 is the image's pattern count. With 0 in it the reader takes no pattern from the
    // file and finds the sample at 1080, but patternCount is still 1, as the other tests here also
    // require of it.
    image[950] = 0;
    image.erase(image.begin() + 1080, image.begin() + 1080 + 2048);  // the samples follow the header
    EXPECT_TRUE(LoadModuleFile(Write("nopat.mod", image), *module));
    EXPECT_EQ(module->patternCount, 1);
    EXPECT_EQ(BlockBytes(module->instruments[0].sampleSegment, 5), SampleData(5, 0x20));
}

TEST_F(ModReader, MODWithASmallRestartByteFallsBackAndReleasesTheImageAttemptsBlocks) {
    // Read as an image, instrument 1 is 2048 bytes at volume 0 (allocated), instrument 2 has
    // the volume word 0x2800 and ends the attempt.
    for (uint16_t volume2 : {uint16_t{0x0028}, uint16_t{0x8000}}) {
        ClearModule(*module);
        // The two MOD samples need 32 bytes in blocks of 16. If the 2048 bytes of the image
        // attempt stayed allocated, at most 63520 of the 65568 would be free and the probe for
        // 65536 would fail.
        constexpr uint64_t Limit = 65536 + 32;
        headless::SetMemoryLimit(Limit);
        ModHeader header;
        header.Song(2, {0, 1}, 1).Entry(1, "one", 8, 0x0000).Entry(2, "two", 4, volume2);
        const Bytes sample1 = SampleData(16, 1), sample2 = SampleData(8, 0x90);
        EXPECT_TRUE(LoadModuleFile(
            Write("fallback.mod", Concat({header.bytes, ModPatterns(2), sample1, sample2})), *module));
        EXPECT_EQ(module->patternCount, 2);
        EXPECT_EQ(module->restartByte, 1);
        EXPECT_EQ(module->instruments[0].length, 16);
        EXPECT_EQ(module->instruments[1].volume, volume2);
        EXPECT_EQ(BlockBytes(module->instruments[0].sampleSegment, 16), sample1);
        EXPECT_EQ(BlockBytes(module->instruments[1].sampleSegment, 8), sample2);
        FreeAllSamples(*module);
        ExpectAllBlocksFree(Limit);
    }
}

TEST_F(ModReader, FailedAllocationReleasesTheEarlierBlocks) {
    // Each sample is 32 words, 64 bytes, so two fit into 128 and the third allocation fails. The
    // first two must then be released and their segments set to 0, while the lengths of all three
    // records remain.
    constexpr uint64_t Limit = 128;
    headless::SetMemoryLimit(Limit);
    ModHeader header;
    header.Song(1, {0}).Entry(1, "a", 32, 64).Entry(2, "b", 32, 64).Entry(3, "c", 32, 64);
    const Bytes samples = SampleData(3 * 64, 0);
    EXPECT_FALSE(
        LoadModuleFile(Write("nomem.mod", Concat({header.bytes, ModPatterns(1), samples})), *module));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(module->instruments[i].sampleSegment, 0) << i + 1;
        EXPECT_EQ(module->instruments[i].length, 64) << "the record keeps what was read";
    }
    ExpectAllBlocksFree(Limit);
}

// Two small valid modules: a plain MOD and one that the image attempt tries first.
std::vector<Bytes> ValidModules() {
    ModHeader plain;
    plain.Song(2, {0, 1}).Entry(1, "s1", 20, 64).Entry(4, "s4", 15, 32, 2, 10);
    ModHeader imageFirst;
    // Restart byte 3 lets the image attempt start. Instrument 2 passes with volume 0 and a length
    // of 0x0400 bytes, then 0x0030 reads as 0x3000 at instrument 3 and ends it. Cuts of this
    // module therefore also pass through the rollback.
    imageFirst.Song(2, {1, 0}, 3).Entry(2, "t", 4, 0x0000).Entry(3, "u", 3, 0x0030);
    return {Concat({plain.bytes, ModPatterns(2), SampleData(40, 3), SampleData(30, 9)}),
            Concat({imageFirst.bytes, ModPatterns(2), SampleData(8, 1), SampleData(6, 2)})};
}

TEST_F(ModReader, EveryTruncationOfAValidModuleIsFalseAndLeaksNothing) {
    constexpr uint64_t Limit = 65536;
    headless::SetMemoryLimit(Limit);
    for (const Bytes& whole : ValidModules()) {
        ClearModule(*module);
        // The whole file must load first, or the false results of its cuts would prove nothing.
        ASSERT_TRUE(LoadModuleFile(Write("whole.mod", whole), *module));
        for (size_t size = 0; size < whole.size(); ++size) {
            // Fields after the end of a cut file keep what the module held, so each cut has to
            // start from an empty module. FreeAllSamples comes only after the last cut; the blocks
            // of the earlier rounds must be back by then without it, or the probe for the full
            // limit fails.
            ClearModule(*module);
            const std::string file = Write("cut.mod", Bytes(whole.begin(), whole.begin() + size));
            EXPECT_FALSE(LoadModuleFile(file, *module)) << "cut at " << size;
        }
        FreeAllSamples(*module);
        ExpectAllBlocksFree(Limit);
    }
}

TEST_F(ModReader, BytesInMemoryReadAsTheFileReads) {
    const auto fromBytes = std::make_unique<Module>();
    std::memset(static_cast<void*>(fromBytes.get()), 0, sizeof(Module));
    for (const Bytes& whole : ValidModules()) {
        // The sizes stand on either side of a boundary: 950 ends before the song length, 951
        // before the restart byte, 1080 before the signature and 1084 after it. 2107 and 3131 each
        // lack the last byte of a pattern, which end at 2108 and 3132.
        for (size_t size : {size_t{0}, size_t{1}, size_t{20}, size_t{950}, size_t{951}, size_t{1080},
                            size_t{1084}, size_t{2107}, size_t{3131}, whole.size() - 1, whole.size()}) {
            const Bytes input(whole.begin(), whole.begin() + static_cast<long>(std::min(size, whole.size())));
            ClearModule(*module);
            ClearModule(*fromBytes);
            const bool fileOk = LoadModuleFile(Write("same.mod", input), *module);
            EXPECT_EQ(ReadModuleBytes(input.data(), input.size(), *fromBytes), fileOk) << size;
            EXPECT_EQ(std::memcmp(module->patterns, fromBytes->patterns, sizeof module->patterns), 0) << size;
            EXPECT_EQ(module->orders, fromBytes->orders) << size;
            EXPECT_EQ(module->patternCount, fromBytes->patternCount) << size;
            for (int i = 0; i < InstrumentCount; ++i) {
                const InstrumentRecord &a = module->instruments[i], &b = fromBytes->instruments[i];
                EXPECT_EQ(a.length, b.length) << size;
                EXPECT_EQ(a.volume, b.volume) << size;
                // BlockBytes covers the length in the record, not the bytes in the file, so for a
                // sample that is cut off the rest of its block has to agree between the two ways
                // of reading too.
                EXPECT_EQ(BlockBytes(a.sampleSegment, a.length), BlockBytes(b.sampleSegment, b.length))
                    << size;
            }
        }
    }
    FreeAllSamples(*module);
    FreeAllSamples(*fromBytes);
}

TEST_F(ModReader, SurvivesGarbageAndFieldsAtTheirMaxima) {
    std::vector<Bytes> inputs;
    inputs.push_back({});
    inputs.push_back({'R', 'I', 'F', 'F', 0x24, 0, 0, 0, 'W', 'A', 'V', 'E'});
    ModHeader maxima;
    std::vector<int> orders(128, 63);
    // Restart byte 31 is the highest an image may have, so the attempt is made and meets the
    // volume 0xFFFF. As a MOD, the entries of 63 ask for 64 patterns and the file has three, so
    // the result must be false.
    maxima.Song(0, orders, 31);
    for (int i = 1; i <= 31; ++i) maxima.Entry(i, "max", 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF);
    inputs.push_back(Concat({maxima.bytes, ModPatterns(3)}));
    // The fixed seed gives the same bytes on each run, so a failure can be repeated. The random
    // inputs may load or not; only the range of patternCount is checked for them, and the first
    // three inputs must also return false.
    std::mt19937 random(4);
    for (size_t size : {1u, 949u, 1083u, 1084u, 3000u, 70000u}) {
        Bytes b(size);
        for (uint8_t& x : b) x = static_cast<uint8_t>(random());
        inputs.push_back(b);
    }
    for (size_t i = 0; i < inputs.size(); ++i) {
        ClearModule(*module);
        const bool ok = LoadModuleFile(Write("junk.mod", inputs[i]), *module);
        if (i < 3) {
            EXPECT_FALSE(ok) << i;
        }
        EXPECT_GE(module->patternCount, 1) << i;
        EXPECT_LE(module->patternCount, 60) << i;
        FreeAllSamples(*module);
    }
}

TEST_F(ModReader, AppendsMODOnlyToNamesWithoutADot) {
    ModHeader header;
    header.Song(1, {0});
    const Bytes file = Concat({header.bytes, ModPatterns(1)});
    Write("tune.MOD", file);
    std::filesystem::create_directories(dir / "d.x");
    WriteWholeFile(dir / "d.x" / "tune.MOD", file);

    // The rule looks at the whole path, so this line and the last one of the test hold only while
    // the scratch folder's own path has no dot in it.
    EXPECT_TRUE(LoadModuleFile(Path("tune"), *module));
    EXPECT_TRUE(LoadModuleFile(Path("tune.MOD"), *module));
    EXPECT_FALSE(LoadModuleFile(Path("d.x/tune"), *module)) << "the dot in the folder counts";
    EXPECT_FALSE(LoadModuleFile(Path("missing"), *module));
    // A name that exists is returned unchanged, so this expects no file called "a" in the working
    // directory.
    EXPECT_EQ(WithModExtension("a"), "a.MOD");
    EXPECT_EQ(WithModExtension("a."), "a.");
    EXPECT_EQ(WithModExtension("songs/"), "songs/");
    // The result has 258 characters, more than the 255 bytes Linux file systems usually allow in a
    // name: the extension is added without cutting or refusing.
    EXPECT_EQ(WithModExtension(std::string(254, 'n')), std::string(254, 'n') + ".MOD");

    // A file or a device that exists is named as it stands; a folder of the name is not.
    WriteWholeFile(dir / "plain", file);
    std::filesystem::create_directories(dir / "song");
    EXPECT_EQ(WithModExtension("/dev/null"), "/dev/null");
    EXPECT_EQ(WithModExtension(Path("plain")), Path("plain"));
    EXPECT_EQ(WithModExtension(Path("song")), Path("song") + ".MOD");
}

}  // namespace
