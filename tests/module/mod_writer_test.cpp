// The MOD writer: the bytes it lays down, the round trip through the reader, and a failed save
// that keeps the old file.
#include "module/mod_writer.h"

#include <gtest/gtest.h>

#include "mod_files.h"
#include "module/mod_reader.h"
#include "platform/safe_file.h"
#include "support/module_builder.h"

namespace {

// Fixture for the writer tests. Each test fills a module through ModuleBuilder, saves it in the
// scratch folder and checks the raw bytes; some then load the file into the fixture's module to
// check that the reader agrees.
class ModWriter : public ModuleFileTest {
protected:
    // The write fault is set through a free function and so outlives the test that set it. Without
    // this reset a limit of 2108 bytes would still be in force when a later test saves a larger
    // file.
    void TearDown() override {
        platform::SetSafeWriteFaultAfterBytes(-1);
        ModuleFileTest::TearDown();
    }
    // Give a name with an extension: the writer adds ".MOD" to a bare one, and the read below
    // would then look for the wrong file. A failed save is recorded but does not stop the test
    // here.
    Bytes Save(const Module& m, const std::string& name = "out.mod") {
        EXPECT_TRUE(SaveModuleFile(Path(name), m));
        return ReadWholeFile(dir / name);
    }
};

// The 20-byte title and 31 instrument entries of 30 bytes come first: 20 + 31 * 30 = 950. The
// restart byte follows at 951.
constexpr size_t SongLengthAt = 950;
constexpr size_t OrdersAt = 952;
// 128 order bytes end at 1080 and the four-byte tag fills the rest up to 1084.
constexpr size_t PatternsAt = 1084;

TEST_F(ModWriter, SongLengthAndStoredPatternsComeFromTheLeadingOrdersBelow60) {
    struct Case {
        const char* what;
        std::vector<int> orders;  // the rest 99
        int songLength;
        int patternsWritten;
    };
    std::vector<int> all128(128);
    // Patterns 4 and 1 alternate with no end mark in the table. The highest number decides what is
    // stored, so five patterns are written although 0, 2 and 3 are not named.
    for (int k = 0; k < 128; ++k) all128[k] = k % 3 == 0 ? 4 : 1;
    const Case cases[] = {
        {"0 1 2 99", {0, 1, 2}, 3, 3},
        {"99 first", {99, 3}, 0, 1},
        {"all 128 below 60", all128, 128, 5},
        {"60 ends the song", {2, 60, 7}, 1, 3},
    };
    for (const Case& c : cases) {
        ModuleBuilder b;
        // Ten patterns exist but are empty, so the stored count has to come from the orders and
        // not from this number.
        b.PatternCount(10);
        Module& m = b.Get();
        m.orders.fill(EndOfSong);
        for (size_t k = 0; k < c.orders.size(); ++k) m.orders[k] = static_cast<uint8_t>(c.orders[k]);
        // Any value but 120 would do: the writer puts 120 in the file whatever the module holds.
        m.restartByte = 7;
        const Bytes file = Save(m);
        ASSERT_EQ(file.size(), PatternsAt + 1024u * c.patternsWritten) << c.what;
        EXPECT_EQ(file[SongLengthAt], c.songLength) << c.what;
        EXPECT_EQ(file[SongLengthAt + 1], 120) << c.what;
        // Entries after the song are written as 0, not as the 99 held in memory. In the last case
        // the 7 after the 60 is dropped as well and does not raise the pattern count.
        for (int k = 0; k < 128; ++k)
            EXPECT_EQ(file[OrdersAt + k], k < c.songLength ? c.orders[k] : 0) << c.what << " entry " << k;
        EXPECT_EQ(std::string(file.begin() + 1080, file.begin() + 1084), "M.K.") << c.what;
    }
}

TEST_F(ModWriter, WritesInstrumentWordsBigEndianAndTheEvenPartOfTheSample) {
    std::vector<int8_t> odd(1001);
    // The values wrap around in a signed byte, for example 19 * 7 = 133 becomes -123. The check at
    // the end compares the same low eight bits.
    for (size_t i = 0; i < odd.size(); ++i) odd[i] = static_cast<int8_t>(i * 7);
    ModuleBuilder b;
    b.Name("round")
        .Sample(1, "fine", {1, 2, 3, 4}, 0x0528, 0x0102, 0x0304)
        .Sample(3, "odd", odd)
        .Sample(4, "one", {9});
    const Bytes file = Save(b.Get());

    // Instruments count from 1. An entry is 22 name bytes, then length, volume, repeat start and
    // repeat length as two-byte words.
    auto entry = [&](int i) { return file.begin() + 20 + 30 * (i - 1); };
    EXPECT_EQ(std::string(entry(1), entry(1) + 4), "fine");
    EXPECT_EQ(Bytes(entry(1) + 22, entry(1) + 30), (Bytes{0x00, 0x02, 0x05, 0x28, 0x01, 0x02, 0x03, 0x04}));
    // Instrument 2 was never set and shows the builder's defaults: no sample, volume 64, repeat
    // length 1.
    EXPECT_EQ(Bytes(entry(2) + 22, entry(2) + 30), (Bytes{0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x01}));
    EXPECT_EQ(Bytes(entry(3) + 22, entry(3) + 24), (Bytes{0x01, 0xF4})) << "1001 bytes declare 500 words";
    EXPECT_EQ(Bytes(entry(4) + 22, entry(4) + 24), (Bytes{0x00, 0x00}));

    const size_t samplesAt = PatternsAt + 1024;
    ASSERT_EQ(file.size(), samplesAt + 4 + 1000) << "the odd last bytes are not written";
    EXPECT_EQ(Bytes(file.begin() + samplesAt, file.begin() + samplesAt + 4), (Bytes{1, 2, 3, 4}));
    for (size_t i = 0; i < 1000; ++i) ASSERT_EQ(file[samplesAt + 4 + i], static_cast<uint8_t>(i * 7)) << i;
}

// The first cell shows the layout: note 0x10 is period 856 = 0x358 and instrument 17 is 0x11. The
// instrument's high nibble goes above the period's top bits, giving 13 58, and its low nibble
// above the command, giving 1C, with the parameter last.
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

TEST_F(ModWriter, NotesOfTheThreeOctavesGetTheStandardPeriods) {
    // clang-format off
    const int standard[3][12] = {
        {856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453},
        {428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226},
        {214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113},
    };
    // clang-format on
    ModuleBuilder b;
    // A note byte has the octave in its high nibble and the semitone in its low one. The 36 notes
    // take rows 0 to 35 of track 0.
    for (int octave = 1; octave <= 3; ++octave)
        for (int semitone = 0; semitone < 12; ++semitone)
            b.RawCell((octave - 1) * 12 + semitone, 0, static_cast<uint8_t>(octave * 16 + semitone), 0, 0, 0);
    b.RawCell(40, 0, 0x04, 0, 0, 0);  // E-0: twice the octave-1 period
    b.RawCell(41, 0, 0x44, 0, 0, 0);  // E-4: 678 / 8, rounded down
    const Bytes file = Save(b.Get());
    auto period = [&](int row) {
        const size_t at = PatternsAt + row * 16;
        // The high nibble of the first byte belongs to the instrument number and is masked off.
        return (file[at] & 0x0F) * 256 + file[at + 1];
    };
    for (int octave = 1; octave <= 3; ++octave)
        for (int semitone = 0; semitone < 12; ++semitone)
            EXPECT_EQ(period((octave - 1) * 12 + semitone), standard[octave - 1][semitone])
                << "octave " << octave << " semitone " << semitone;
    EXPECT_EQ(period(40), 1356);
    EXPECT_EQ(period(41), 84);

    // Read back by ranges, every note is the one written.
    ASSERT_TRUE(LoadModuleFile(Path("out.mod"), *module));
    for (int row = 0; row < 42; ++row)
        EXPECT_EQ(module->patterns[0][row][0].note, b.Get().patterns[0][row][0].note) << row;
}

TEST_F(ModWriter, APatternTheSongNoLongerReachesIsKeptPastTheSong) {
    // NEW at pattern 1 of a song 0 1: the composed pattern moved to 2, which no entry names.
    ModuleBuilder b;
    b.Orders({0, 1});
    b.Pattern(0).Cell(0, 0, "C-2", 1);
    b.Pattern(2).Cell(7, 3, "D-3", 2, 0xC, 40);
    b.PatternCount(4);  // pattern 3 is empty and is not kept
    const Bytes file = Save(b.Get());
    ASSERT_EQ(file.size(), PatternsAt + 1024u * 3);
    EXPECT_EQ(file[SongLengthAt], 2);
    // The entry just after the two-entry song names pattern 2, while the length byte stays 2. The
    // spare pattern is thus recorded without being played.
    EXPECT_EQ(Bytes(file.begin() + OrdersAt, file.begin() + OrdersAt + 4), (Bytes{0, 1, 2, 0}));

    ASSERT_TRUE(LoadModuleFile(Path("out.mod"), *module));
    EXPECT_EQ(module->patternCount, 3);
    EXPECT_EQ(Bytes(module->orders.begin(), module->orders.begin() + 3), (Bytes{0, 1, 99}))
        << "the song is 0 1";
    EXPECT_EQ(module->patterns[2][7][3], b.Get().patterns[2][7][3]);
    EXPECT_EQ(Save(*module, "again.mod"), file) << "and it stays on the next save";

    // An effect alone counts as something to keep; an empty pattern does not.
    ModuleBuilder effectOnly;
    effectOnly.Orders({0});
    effectOnly.Pattern(1).RawCell(0, 0, 0, 0, 0xF, 6);
    EXPECT_EQ(Save(effectOnly.Get()).size(), PatternsAt + 1024u * 2);
    ModuleBuilder empty;
    empty.Orders({0}).PatternCount(5);
    EXPECT_EQ(Save(empty.Get()).size(), PatternsAt + 1024u);
}

TEST_F(ModWriter, RoundTripKeepsTheModuleAndASecondSaveIsIdentical) {
    ModuleBuilder b;
    b.Name("round trip").Orders({0, 2, 1, 0, 0});
    // B-5 and C#0 lie outside the three standard octaves, and instrument 31 needs both of its
    // nibbles; all must survive the trip.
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
    EXPECT_EQ(Bytes(module->orders.begin(), module->orders.begin() + 6), (Bytes{0, 2, 1, 0, 0, 99}))
        << "pattern 0 at the end of the song stays";
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(std::memcmp(module->patterns[p], original.patterns[p], sizeof(Pattern)), 0) << p;
    for (int i = 1; i <= 31; ++i) {
        const InstrumentRecord& got = Instrument(*module, i);
        const InstrumentRecord& want = Instrument(original, i);
        EXPECT_EQ(std::memcmp(got.name, want.name, sizeof got.name), 0) << i;
        // The five-byte sample comes back with four bytes, since lengths are stored in words.
        EXPECT_EQ(got.length, want.length & ~1) << i;
        EXPECT_EQ(got.volume, want.volume) << i;
        EXPECT_EQ(got.repeatStart, want.repeatStart) << i;
        EXPECT_EQ(got.repeatLength, want.repeatLength) << i;
        if (got.length > 0) {
            // Only the loaded length is compared, because the original may hold one more byte.
            EXPECT_EQ(BlockBytes(got.sampleSegment, got.length), BlockBytes(want.sampleSegment, got.length));
        }
    }
    // What the format cannot hold, such as the odd sample byte, was already lost in the first
    // save, so the second has nothing left to change.
    EXPECT_EQ(Save(*module, "second.mod"), first);
    FreeAllSamples(original);
}

TEST_F(ModWriter, FailedSaveKeepsTheOldFileAndLeavesNoTemporary) {
    const Bytes old = {'o', 'l', 'd'};
    WriteWholeFile(dir / "keep.mod", old);
    ModuleBuilder b;
    // An empty module makes a file of 1084 + 1024 = 2108 bytes. The faults fall before the first
    // byte, inside the header, between header and pattern, and one byte short of the end.
    for (int64_t faultAt : {0, 100, 1084, 2107}) {
        platform::SetSafeWriteFaultAfterBytes(faultAt);
        EXPECT_FALSE(SaveModuleFile(Path("keep.mod"), b.Get())) << faultAt;
        EXPECT_EQ(ReadWholeFile(dir / "keep.mod"), old) << faultAt;
        // One directory entry means that only keep.mod is there.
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
    // The relative target is resolved from the link's own folder. A save that replaced the link
    // itself would leave real.mod with its three old bytes.
    std::filesystem::create_symlink("songs/real.mod", dir / "link.mod");
    ModuleBuilder b;
    ASSERT_TRUE(SaveModuleFile(Path("link.mod"), b.Get()));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.mod"));
    EXPECT_EQ(ReadWholeFile(dir / "songs" / "real.mod").size(), 2108u);
}

}  // namespace
