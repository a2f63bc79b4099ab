// What a MOD file holds beyond the module record: the tags, the song-length byte and order
// table as stored, whole speed parameters and periods the note byte cannot hold; kept through
// a load and a save, given up where the song was changed.
#include "module/song_extras.h"

#include <gtest/gtest.h>

#include "mod_files.h"
#include "module/mod_reader.h"
#include "module/mod_writer.h"
#include "module/song_channels.h"

namespace {

class SongExtrasTest : public ModuleFileTest {
protected:
    // Reads the file's bytes and saves them again (restart byte 120, as the writer always
    // writes it); the written file's bytes.
    Bytes RoundTrip(const Bytes& in, SongExtras& extras) {
        EXPECT_TRUE(ReadModuleBytes(in.data(), in.size(), *module, {&extras}));
        EXPECT_TRUE(
            SaveModuleFile(Path("out.mod"), *module, nullptr, platform::Durability::Durable, &extras));
        return ReadWholeFile(dir / "out.mod");
    }
};

// A 31-instrument file of two patterns with the cells other trackers write and the module
// cannot hold, one instrument of 4 bytes; restart byte 120 so the written file may equal it.
Bytes FileWithExtras(const std::string& tag) {
    ModHeader header;
    header.Song(2, {0, 1, 0, 1, 1}, 120).Entry(1, "ONE", 2, 0x0530);  // entries past the song kept
    PutText(header.bytes, 1080, tag);
    Bytes patterns = ModPatterns(2);
    SetModCell(patterns, 0, 0, 0, {0x10, 0x55, 0x1F, 0x7D});  // period 85, instrument 17, F7D
    SetModCell(patterns, 0, 1, 1, {0x08, 0xE8, 0x11, 0x01});  // period 2280 (below every octave)
    SetModCell(patterns, 0, 2, 2, {0x06, 0xA4, 0x00, 0x00});  // period 1700: normalises to no note
    SetModCell(patterns, 1, 3, 3, {0x01, 0xAC, 0x0F, 0x20});  // period 428, F20 (tempo 32)
    SetModCell(patterns, 1, 4, 0, {0x00, 0xA9, 0x00, 0x00});  // 169: octave 3's F is written 170
    return Concat({header.bytes, patterns, {1, 2, 3, 4}});
}

TEST_F(SongExtrasTest, ALoadAndASaveChangeNoByteOfTheFile) {
    for (const char* tag : {"M.K.", "M!K!", "FLT4", "4CHN"}) {
        const Bytes in = FileWithExtras(tag);
        SongExtras extras;
        EXPECT_EQ(RoundTrip(in, extras), in) << tag;
        // The module itself as the design's reader makes it: 31 for speeds of 32 and more.
        EXPECT_EQ(module->patterns[0][0][0], (PatternCell{0x44, 0x1F, 0xF, 0x11})) << tag;
        EXPECT_EQ(module->patterns[1][3][3], (PatternCell{0x20, 0x1F, 0xF, 0x00})) << tag;
        EXPECT_EQ(module->patterns[0][2][2].note, 0) << tag;
        EXPECT_EQ(module->patternCount, 2) << tag;
    }
}

TEST_F(SongExtrasTest, AnEditedCellIsWrittenAsTheModuleHoldsIt) {
    const Bytes in = FileWithExtras("M.K.");
    SongExtras extras;
    RoundTrip(in, extras);
    module->patterns[0][0][0].instrument = 2;  // F7D and period 85 no longer the file's cell
    module->patterns[1][3][3].effectParam = 0x10;
    ASSERT_TRUE(SaveModuleFile(Path("edited.mod"), *module, nullptr, platform::Durability::Durable, &extras));
    Bytes expected = in;
    const size_t cell00 = 1084, cell133 = 1084 + 1024 + (3 * 4 + 3) * 4;
    expected[cell00] = 0x00;
    expected[cell00 + 1] = 84;  // E-4 as the writer writes it
    expected[cell00 + 2] = 0x2F;
    expected[cell00 + 3] = 0x1F;
    expected[cell133 + 3] = 0x10;
    EXPECT_EQ(ReadWholeFile(dir / "edited.mod"), expected);
}

TEST_F(SongExtrasTest, AChangedOrderTableIsWrittenByTheWritersOwnRule) {
    const Bytes in = FileWithExtras("FLT4");
    SongExtras extras;
    RoundTrip(in, extras);
    EXPECT_EQ(StoredSongLength(&extras, *module), 2);
    module->orders[2] = 1;  // the song made longer
    EXPECT_FALSE(OrdersAsStored(&extras, *module));
    EXPECT_EQ(StoredSongLength(&extras, *module), 0);
    ASSERT_TRUE(SaveModuleFile(Path("longer.mod"), *module, nullptr, platform::Durability::Durable, &extras));
    const Bytes out = ReadWholeFile(dir / "longer.mod");
    EXPECT_EQ(out[950], 3);
    EXPECT_EQ(std::vector<uint8_t>(out.begin() + 952, out.begin() + 956), (std::vector<uint8_t>{0, 1, 1, 0}));
    EXPECT_EQ(std::string(out.begin() + 1080, out.begin() + 1084), "FLT4");
}

TEST_F(SongExtrasTest, TagsNameTheChannelsAndThoseOfNoneAreRefused) {
    struct Case {
        const char* tag;
        int channels;         // 0: refused
        const char* refusal;  // the reason; nullptr where the file reads as 15 instruments
    };
    const Case cases[] = {
        {"8CHN", 8, nullptr},
        {"6CHN", 6, nullptr},
        {"2CHN", 2, nullptr},
        {"16CH", 16, nullptr},
        {"32CH", 32, nullptr},
        {"OCTA", 8, nullptr},
        {"CD81", 8, nullptr},
        {"TDZ3", 3, nullptr},
        {"0CHN", 0, "0 channels: not supported"},
        {"33CH", 0, "33 channels: not supported"},
        {"99CH", 0, "99 channels: not supported"},
        {"m.k.", 4, nullptr},
        {"M.K ", 4, nullptr},
        {"CHN8", 4, nullptr},
    };
    for (const Case& c : cases) {
        // A pattern of the tag's channels, two cells in its last channel.
        const int n = c.channels > 0 ? c.channels : 4;
        ModHeader header;
        header.Song(1, {0}, 120);
        PutText(header.bytes, 1080, c.tag);
        Bytes pattern(static_cast<size_t>(64 * n * 4), 0);
        const size_t last = static_cast<size_t>(n - 1) * 4;
        pattern[last + 0] = 0x01, pattern[last + 1] = 0xAC, pattern[last + 2] = 0x1C,
                       pattern[last + 3] = 0x30;
        const size_t row63 = static_cast<size_t>(63 * n + n - 1) * 4;
        pattern[row63 + 2] = 0x0F, pattern[row63 + 3] = 0x40;
        const std::string file = Write("tag.mod", Concat({header.bytes, pattern}));
        std::string refusal;
        SongExtras extras;
        SongChannels channels;
        const bool ok = LoadModuleFile(file, *module, {&extras, &channels, &refusal});
        if (c.refusal != nullptr) {
            EXPECT_FALSE(ok) << c.tag;
            EXPECT_EQ(refusal, c.refusal) << c.tag;
        } else if (c.channels != 4) {
            ASSERT_TRUE(ok) << c.tag;
            EXPECT_EQ(channels.count, c.channels) << c.tag;
            EXPECT_EQ(CellAt(*module, channels, 0, 0, n - 1), (PatternCell{0x20, 0x30, 0xC, 0x01})) << c.tag;
            EXPECT_EQ(CellAt(*module, channels, 0, 63, n - 1).effectParam, 31) << c.tag;
            // Saved again: the same bytes, tag and all.
            ASSERT_TRUE(SaveModuleFile(Path("again.mod"), *module, nullptr, platform::Durability::Durable,
                                       &extras, &channels));
            const Bytes again = ReadWholeFile(dir / "again.mod"), was = ReadWholeFile(file);
            ASSERT_EQ(again.size(), was.size()) << c.tag;
            for (size_t k = 0; k < was.size(); ++k) EXPECT_EQ(again[k], was[k]) << c.tag << " byte " << k;
            // Without room for them, more than four are refused.
            FreeAllSamples(*module);
            ClearModule(*module);
            EXPECT_EQ(LoadModuleFile(file, *module, {nullptr, nullptr, &refusal}), c.channels == 4) << c.tag;
        } else {
            EXPECT_TRUE(refusal.empty()) << c.tag;
            EXPECT_EQ(module->instruments[15].length, 0) << c.tag << ": instrument 16 is past the 15";
        }
        FreeAllSamples(*module);
        ClearModule(*module);
    }
}

TEST_F(SongExtrasTest, FLT8KeepsEachPatternAsTwoFourChannelHalves) {
    // Two patterns of eight channels: the order table names 0 and 2, the first halves; the
    // file holds four patterns of four channels.
    ModHeader header;
    header.Song(2, {2, 0}, 120);
    PutText(header.bytes, 1080, "FLT8");
    Bytes halves = ModPatterns(4);
    SetModCell(halves, 1, 0, 0, {0x01, 0xAC, 0x20, 0x00});   // channel 4 of pattern 0: C-2, instrument 2
    SetModCell(halves, 2, 5, 3, {0x00, 0xD6, 0x3C, 0x10});   // channel 3 of pattern 1: C-3, instrument 3
    SetModCell(halves, 3, 63, 3, {0x00, 0x00, 0x0F, 0x7D});  // channel 7 of pattern 1: F7D
    const Bytes in = Concat({header.bytes, halves});
    SongExtras extras;
    SongChannels channels;
    ASSERT_TRUE(ReadModuleBytes(in.data(), in.size(), *module, {&extras, &channels}));
    EXPECT_EQ(channels.count, 8);
    EXPECT_EQ(module->patternCount, 2);
    EXPECT_EQ(module->orders[0], 1);
    EXPECT_EQ(module->orders[1], 0);
    EXPECT_EQ(module->orders[2], EndOfSong);
    EXPECT_EQ(CellAt(*module, channels, 0, 0, 4), (PatternCell{0x20, 0x00, 0x0, 0x02}));
    EXPECT_EQ(CellAt(*module, channels, 1, 5, 3), (PatternCell{0x30, 0x10, 0xC, 0x03}));
    EXPECT_EQ(CellAt(*module, channels, 1, 63, 7).effectParam, 31);
    EXPECT_EQ(CellAt(*module, channels, 1, 0, 0).effectParam, 3) << "the third half's own cells";
    // Saved again as it came; with the song changed, still as halves and doubled entries.
    ASSERT_TRUE(SaveModuleFile(Path("again.mod"), *module, nullptr, platform::Durability::Durable, &extras,
                               &channels));
    EXPECT_EQ(ReadWholeFile(dir / "again.mod"), in);
    module->orders[2] = 1;
    ASSERT_TRUE(SaveModuleFile(Path("longer.mod"), *module, nullptr, platform::Durability::Durable, &extras,
                               &channels));
    const Bytes out = ReadWholeFile(dir / "longer.mod");
    ASSERT_EQ(out.size(), in.size());
    EXPECT_EQ(std::vector<uint8_t>(out.begin() + 950, out.begin() + 956),
              (std::vector<uint8_t>{3, 120, 2, 0, 2, 0}));
    EXPECT_EQ(std::vector<uint8_t>(out.begin() + 1084, out.end()),
              std::vector<uint8_t>(in.begin() + 1084, in.end()));
}

TEST_F(SongExtrasTest, AManyChannelFileCutShortIsAFailedRead) {
    // Eight channels, two patterns named, the file ending inside the second.
    ModHeader header;
    header.Song(2, {0, 1}, 120);
    PutText(header.bytes, 1080, "8CHN");
    const Bytes pattern(64 * 8 * 4, 0);
    for (const size_t keep : {size_t{0}, size_t{1}, size_t{2047}}) {
        Bytes file = Concat({header.bytes, pattern, pattern});
        file.resize(1084 + 2048 + keep);
        SongExtras extras;
        SongChannels channels;
        EXPECT_FALSE(ReadModuleBytes(file.data(), file.size(), *module, {&extras, &channels})) << keep;
        EXPECT_EQ(channels.count, 8) << keep;
        FreeAllSamples(*module);
        ClearModule(*module);
    }
}

TEST_F(SongExtrasTest, AFifteenInstrumentFileKeepsItsCellsAndGetsTheFourChannelHeader) {
    ModHeader header(15);
    header.Song(1, {0}, 120);
    Bytes patterns(1024, 0);  // zeros where the image layout's restart byte would be
    SetModCell(patterns, 0, 0, 0, {0x00, 0xA9, 0x0F, 0x50});  // period 169, F50
    SongExtras extras;
    const Bytes out = RoundTrip(Concat({header.bytes, patterns}), extras);
    ASSERT_EQ(out.size(), 1084u + 1024);
    EXPECT_EQ(std::string(out.begin() + 1080, out.begin() + 1084), "M.K.");
    EXPECT_EQ(std::vector<uint8_t>(out.begin() + 1084, out.begin() + 1088),
              (std::vector<uint8_t>{0x00, 0xA9, 0x0F, 0x50}));
}

}  // namespace
