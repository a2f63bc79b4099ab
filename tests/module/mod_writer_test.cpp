// The MOD writer: the bytes it lays down, the round trip through the reader, and a failed save
// that keeps the old file.
#include "module/mod_writer.h"

#include <gtest/gtest.h>

#include "mod_files.h"
#include "module/mod_reader.h"
#include "platform/safe_file.h"
#include "support/module_builder.h"

namespace {

class ModWriter : public ModuleFileTest {
protected:
    void TearDown() override {
        platform::SetSafeWriteFaultAfterBytes(-1);
        ModuleFileTest::TearDown();
    }
    Bytes Save(const Module& m, const std::string& name = "out.mod") {
        EXPECT_TRUE(SaveModuleFile(Path(name), m));
        return ReadWholeFile(dir / name);
    }
};

constexpr size_t SongLengthAt = 950;
constexpr size_t OrdersAt = 952;
constexpr size_t PatternsAt = 1084;

TEST_F(ModWriter, SongLengthAndStoredPatternsComeFromTheLeadingOrdersBelow60) {
    struct Case {
        const char* what;
        std::vector<int> orders;  // the rest 99
        int songLength;
        int patternsWritten;
    };
    std::vector<int> all128(128);
    for (int k = 0; k < 128; ++k) all128[k] = k % 3 == 0 ? 4 : 1;
    const Case cases[] = {
        {"0 1 2 99", {0, 1, 2}, 3, 3},
        {"99 first", {99, 3}, 0, 1},
        {"all 128 below 60", all128, 128, 5},
        {"60 ends the song", {2, 60, 7}, 1, 3},
    };
    for (const Case& c : cases) {
        ModuleBuilder b;
        b.PatternCount(10);
        Module& m = b.Get();
        m.orders.fill(EndOfSong);
        for (size_t k = 0; k < c.orders.size(); ++k) m.orders[k] = static_cast<uint8_t>(c.orders[k]);
        m.restartByte = 7;
        const Bytes file = Save(m);
        ASSERT_EQ(file.size(), PatternsAt + 1024u * c.patternsWritten) << c.what;
        EXPECT_EQ(file[SongLengthAt], c.songLength) << c.what;
        EXPECT_EQ(file[SongLengthAt + 1], 120) << c.what;
        for (int k = 0; k < 128; ++k)
            EXPECT_EQ(file[OrdersAt + k], k < c.songLength ? c.orders[k] : 0) << c.what << " entry " << k;
        EXPECT_EQ(std::string(file.begin() + 1080, file.begin() + 1084), "M.K.") << c.what;
    }
}

TEST_F(ModWriter, WritesInstrumentWordsBigEndianAndTheEvenPartOfTheSample) {
    std::vector<int8_t> odd(1001);
    for (size_t i = 0; i < odd.size(); ++i) odd[i] = static_cast<int8_t>(i * 7);
    ModuleBuilder b;
    b.Name("round")
        .Sample(1, "fine", {1, 2, 3, 4}, 0x0528, 0x0102, 0x0304)
        .Sample(3, "odd", odd)
        .Sample(4, "one", {9});
    const Bytes file = Save(b.Get());

    auto entry = [&](int i) { return file.begin() + 20 + 30 * (i - 1); };
    EXPECT_EQ(std::string(entry(1), entry(1) + 4), "fine");
    EXPECT_EQ(Bytes(entry(1) + 22, entry(1) + 30), (Bytes{0x00, 0x02, 0x05, 0x28, 0x01, 0x02, 0x03, 0x04}));
    EXPECT_EQ(Bytes(entry(2) + 22, entry(2) + 30), (Bytes{0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x01}));
    EXPECT_EQ(Bytes(entry(3) + 22, entry(3) + 24), (Bytes{0x01, 0xF4})) << "1001 bytes declare 500 words";
    EXPECT_EQ(Bytes(entry(4) + 22, entry(4) + 24), (Bytes{0x00, 0x00}));

    const size_t samplesAt = PatternsAt + 1024;
    ASSERT_EQ(file.size(), samplesAt + 4 + 1000) << "the odd last bytes are not written";
    EXPECT_EQ(Bytes(file.begin() + samplesAt, file.begin() + samplesAt + 4), (Bytes{1, 2, 3, 4}));
    for (size_t i = 0; i < 1000; ++i) ASSERT_EQ(file[samplesAt + 4 + i], static_cast<uint8_t>(i * 7)) << i;
}

TEST_F(ModWriter, TurnsCellsIntoPeriodsAndSplitInstrumentNibbles) {
    ModuleBuilder b;
    b.RawCell(0, 0, 0x10, 17, 0xC, 0x20)
        .RawCell(0, 1, 0x3B, 0xFF, 0x3, 0x05)
        .RawCell(1, 3, 0x00, 1, 0xF, 0x1F);
    b.RawCell(2, 2, 0x01, 0, 0x1E, 0);  // only the low four command bits are stored
    const Bytes file = Save(b.Get());
    auto cell = [&](int row, int track) {
        const size_t at = PatternsAt + (row * 4 + track) * 4;
        return Bytes(file.begin() + at, file.begin() + at + 4);
    };
    EXPECT_EQ(cell(0, 0), (Bytes{0x13, 0x58, 0x1C, 0x20}));
    EXPECT_EQ(cell(0, 1), (Bytes{0xF0, 0x71, 0xF3, 0x05}));
    EXPECT_EQ(cell(1, 3), (Bytes{0x00, 0x00, 0x1F, 0x1F}));
    EXPECT_EQ(cell(2, 2), (Bytes{0x06, 0x50, 0x0E, 0x00}));  // period 1616
    EXPECT_EQ(cell(63, 3), (Bytes{0, 0, 0, 0}));
}

TEST_F(ModWriter, RoundTripKeepsTheModuleAndASecondSaveIsIdentical) {
    ModuleBuilder b;
    b.Name("round trip").Orders({0, 2, 1, 0, 0});
    b.Pattern(0).Cell(0, 0, "C-1", 1, 0xC, 64).Cell(63, 3, "B-5", 31, 0xF, 6);
    b.Pattern(1).Cell(10, 2, "C#0", 2, 0x4, 0x37);
    b.Pattern(2).Cell(5, 1, "A-3", 16, 0xE, 0x91);
    b.Sample(1, "one", {1, -1, 2, -2, 3}, 0x0528, 4, 2).Sample(31, "last", {-128, 127, 0, 5}, 10, 0, 4);
    Module& original = b.Get();
    const Bytes first = Save(original, "first.mod");

    ASSERT_TRUE(LoadModuleFile(Path("first.mod"), *module));
    EXPECT_EQ(std::memcmp(module->name, original.name, sizeof original.name), 0);
    EXPECT_EQ(module->patternCount, 3);
    EXPECT_EQ(module->restartByte, 120);
    EXPECT_EQ(Bytes(module->orders.begin(), module->orders.begin() + 4), (Bytes{0, 2, 1, 99}))
        << "pattern 0 at the end of the song becomes 99";
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(std::memcmp(module->patterns[p], original.patterns[p], sizeof(Pattern)), 0) << p;
    for (int i = 1; i <= 31; ++i) {
        const InstrumentRecord& got = Instrument(*module, i);
        const InstrumentRecord& want = Instrument(original, i);
        EXPECT_EQ(std::memcmp(got.name, want.name, sizeof got.name), 0) << i;
        EXPECT_EQ(got.length, want.length & ~1) << i;
        EXPECT_EQ(got.volume, want.volume) << i;
        EXPECT_EQ(got.repeatStart, want.repeatStart) << i;
        EXPECT_EQ(got.repeatLength, want.repeatLength) << i;
        if (got.length > 0) {
            EXPECT_EQ(BlockBytes(got.sampleSegment, got.length), BlockBytes(want.sampleSegment, got.length));
        }
    }
    // Saved again, only the song length differs: the reader turned the trailing 0 0 into 99.
    Bytes expected = first;
    expected[SongLengthAt] = 3;
    EXPECT_EQ(Save(*module, "second.mod"), expected);
    FreeAllSamples(original);
}

TEST_F(ModWriter, FailedSaveKeepsTheOldFileAndLeavesNoTemporary) {
    const Bytes old = {'o', 'l', 'd'};
    WriteWholeFile(dir / "keep.mod", old);
    ModuleBuilder b;
    for (int64_t faultAt : {0, 100, 1084, 2107}) {
        platform::SetSafeWriteFaultAfterBytes(faultAt);
        EXPECT_FALSE(SaveModuleFile(Path("keep.mod"), b.Get())) << faultAt;
        EXPECT_EQ(ReadWholeFile(dir / "keep.mod"), old) << faultAt;
        EXPECT_EQ(
            std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1)
            << faultAt;
    }
    platform::SetSafeWriteFaultAfterBytes(2108);  // exactly the file's size: nothing fails
    EXPECT_TRUE(SaveModuleFile(Path("keep.mod"), b.Get()));
    EXPECT_EQ(ReadWholeFile(dir / "keep.mod").size(), 2108u);
}

TEST_F(ModWriter, CannotCreateInAMissingFolderAndAppendsMODWithoutADot) {
    ModuleBuilder b;
    EXPECT_FALSE(SaveModuleFile(Path("nowhere/x.mod"), b.Get()));
    EXPECT_TRUE(SaveModuleFile(Path("plain"), b.Get()));
    EXPECT_TRUE(std::filesystem::exists(dir / "plain.MOD"));
}

TEST_F(ModWriter, SavingOverALinkWritesTheFileItPointsTo) {
    std::filesystem::create_directories(dir / "songs");
    WriteWholeFile(dir / "songs" / "real.mod", {'o', 'l', 'd'});
    std::filesystem::create_symlink("songs/real.mod", dir / "link.mod");
    ModuleBuilder b;
    ASSERT_TRUE(SaveModuleFile(Path("link.mod"), b.Get()));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.mod"));
    EXPECT_EQ(ReadWholeFile(dir / "songs" / "real.mod").size(), 2108u);
}

}  // namespace
