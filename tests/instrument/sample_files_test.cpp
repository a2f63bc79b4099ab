#include "instrument/sample_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <utility>

#include "gui/file_selector.h"
#include "instrument/instrument_fixture.h"
#include "instrument/instrument_panel.h"
#include "platform/directory.h"
#include "platform/safe_file.h"

namespace {

class SampleFilesTest : public InstrumentFixture {
protected:
    // Instrument 1 with a name, settings and a few bytes, taken as the loaded song holds it.
    void GiveInstrument() {
        InstrumentRecord& inst = Instrument(*TheModule, 1);
        SetName(inst, "BASS DRUM");
        GiveSample(1, {-1, 0, 127});
        inst.volume = 40;
        inst.repeatStart = 1;
        inst.repeatLength = 2;
        BeginEditPath();
    }
};

// A VOC file whose first block starts at blockAt and states blockSize; data follows its six
// header bytes. The bytes between the header and the block are 0EEh.
Bytes VocFile(uint16_t blockAt, uint32_t blockSize, const Bytes& data) {
    Bytes b(blockAt + 6u, 0xEE);
    const std::string id = "Creative Voice File\x1A";
    std::copy(id.begin(), id.end(), b.begin());
    b[20] = static_cast<uint8_t>(blockAt);
    b[21] = static_cast<uint8_t>(blockAt >> 8);
    b[blockAt] = 1;
    b[blockAt + 1u] = static_cast<uint8_t>(blockSize);
    b[blockAt + 2u] = static_cast<uint8_t>(blockSize >> 8);
    b[blockAt + 3u] = static_cast<uint8_t>(blockSize >> 16);
    b[blockAt + 4u] = 0x87;
    b[blockAt + 5u] = 0;
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

TEST_F(SampleFilesTest, SmpFileIsTheHeaderAndTheBytesAndReadsBackWhole) {
    GiveInstrument();
    const std::string file = Path("BASS.SMP");
    ASSERT_TRUE(WriteSampleFile(Instrument(*TheModule, 1), file));
    // clang-format off
    const Bytes expected = {
        'B', 'A', 'S', 'S', ' ', 'D', 'R', 'U', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0x03, 0x00,   // length
        0x28, 0x00,   // volume 40
        0x01, 0x00,   // repeat start
        0x02, 0x00,   // repeat length
        0xFF, 0x00, 0x7F,
    };
    // clang-format on
    EXPECT_EQ(ReadBytes(file), expected);

    CurrentInstrument = 5;
    AsCommand([&] { LoadSample(file); });
    const InstrumentRecord& loaded = Instrument(*TheModule, 5);
    EXPECT_EQ(NameOf(loaded), NameOf(Instrument(*TheModule, 1)));
    EXPECT_EQ(loaded.length, 3);
    EXPECT_EQ(loaded.volume, 40);
    EXPECT_EQ(loaded.repeatStart, 1);
    EXPECT_EQ(loaded.repeatLength, 2);
    EXPECT_EQ(SampleOf(5), (std::vector<int8_t>{-1, 0, 127}));
    EXPECT_EQ(SampleFileName, file);
    EXPECT_FALSE(ModuleSaved);
}

TEST_F(SampleFilesTest, VocFileIsOneUnsignedBlockAndReadsBackAsTheFileNamesSample) {
    GiveInstrument();
    GiveSample(1, {0, -128, 127, 0});
    const std::string file = Path("B.VOC");
    ASSERT_TRUE(WriteSampleFile(Instrument(*TheModule, 1), file));
    // clang-format off
    const Bytes expected = {
        'C', 'o', 'n', 'v', 'e', 'r', 't', 'e', 'd', ' ', 's', 'a', 'm', 'p', 'l', 'e', ' ', '.', ' ', 0x1A,
        26, 0,            // first block
        0x0A, 0x01,       // version 1.10
        0x29, 0x11,       // its check word
        1,                // sound data
        6, 0, 0,          // length + 2
        135, 0,           // time constant, unpacked
        0x80, 0x00, 0xFF, 0x80,
        0,                // terminator
    };
    // clang-format on
    EXPECT_EQ(ReadBytes(file), expected);
    EXPECT_EQ(SampleOf(1), (std::vector<int8_t>{0, -128, 127, 0}));  // the memory is as it was

    LoadSample(file);
    const InstrumentRecord& loaded = Instrument(*TheModule, 1);
    EXPECT_EQ(SampleOf(1), (std::vector<int8_t>{0, -128, 127, 0}));
    EXPECT_EQ(loaded.volume, 64);
    EXPECT_EQ(loaded.repeatStart, 0);
    EXPECT_EQ(loaded.repeatLength, 1);
    // The file's own name, without the folders of the path.
    EXPECT_EQ(NameOf(loaded), std::string("B.VOC") + std::string(17, '\0'));
}

TEST_F(SampleFilesTest, VocBlockSizesAndOffsets) {
    Bytes pastTheEnd(22, 0);
    pastTheEnd[20] = 0xE8;  // block at 1000
    pastTheEnd[21] = 0x03;
    struct Case {
        const char* what;
        Bytes file;
        uint16_t length;
        std::vector<std::pair<size_t, int8_t>> probes;  // sample index, value
    };
    const std::vector<Case> cases = {
        {"size 10,002", VocFile(26, 10002, Bytes(10000, 0x90)), 10000, {{0, 16}, {9999, 16}}},
        // The file ends after 100 bytes: the rest of the sample is silence.
        {"size 70,000", VocFile(26, 70000, Bytes(100, 0xC0)), 64000, {{99, 64}, {100, 0}, {63999, 0}}},
        {"size 64,000", VocFile(26, 64000, Bytes(1, 0x00)), 64000, {{0, -128}, {1, 0}}},
        {"size 0", VocFile(26, 0, Bytes(1, 0xFF)), 65534, {{0, 127}, {65533, 0}}},
        {"size 1", VocFile(26, 1, Bytes()), 65535, {{0, 0}, {65534, 0}}},
        {"block at 40", VocFile(40, 5, Bytes{0x00, 0x80, 0xFF}), 3, {{0, -128}, {1, 0}, {2, 127}}},
        {"block past the end", pastTheEnd, 65534, {{0, 0}, {65533, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadSample(WriteBytes("S.VOC", c.file));
        const InstrumentRecord& inst = Instrument(*TheModule, 1);
        EXPECT_EQ(inst.length, c.length);
        EXPECT_EQ(inst.volume, 64);
        EXPECT_EQ(inst.repeatStart, 0);
        EXPECT_EQ(inst.repeatLength, 1);
        const std::vector<int8_t> sample = SampleOf(1);
        ASSERT_EQ(sample.size(), c.length);
        for (const auto& [at, value] : c.probes) EXPECT_EQ(sample[at], value) << "sample " << at;
    }
}

TEST_F(SampleFilesTest, ShortSmpFilesKeepWhatTheyCouldNotSet) {
    // Ten bytes of header: the name's first ten bytes; the rest of the name is the file's own
    // name's ("CUT.SMP", zero bytes after it), the length stays 0, the volume 64.
    const std::string shortHeader =
        WriteBytes("CUT.SMP", Bytes{'S', 'H', 'O', 'R', 'T', 'N', 'A', 'M', 'E', 0});
    LoadSample(shortHeader);
    const InstrumentRecord& inst = Instrument(*TheModule, 1);
    EXPECT_EQ(NameOf(inst), std::string("SHORTNAME", 10) + std::string(12, '\0'));
    EXPECT_EQ(inst.length, 0);
    EXPECT_EQ(inst.sampleSegment, 0);
    EXPECT_EQ(inst.volume, 64);
    EXPECT_EQ(inst.repeatLength, 1);

    // A header that promises 1,000 bytes before two: the rest is silence.
    Bytes promise(30, 0);
    promise[22] = 0xE8;
    promise[23] = 0x03;
    promise[28] = 1;
    promise.push_back(5);
    promise.push_back(6);
    LoadSample(WriteBytes("LONG.SMP", promise));
    EXPECT_EQ(inst.length, 1000);
    EXPECT_EQ(inst.volume, 0);
    const std::vector<int8_t> sample = SampleOf(1);
    ASSERT_EQ(sample.size(), 1000u);
    EXPECT_EQ(sample[1], 6);
    EXPECT_EQ(sample[2], 0);
    EXPECT_EQ(sample[999], 0);
}

TEST_F(SampleFilesTest, LowerCaseVocReadsAsAnSmpFile) {
    GiveSample(1, {1, 2, 3});
    const std::string voc = Path("LOWER.voc");
    ASSERT_TRUE(WriteSampleFile(Instrument(*TheModule, 1), voc));  // written as SMP too
    EXPECT_EQ(ReadBytes(voc).size(), 33u);
    // A real VOC file under that name: its version and check word are taken as length and volume.
    ASSERT_TRUE(WriteSampleFile(Instrument(*TheModule, 1), Path("REAL.VOC")));
    LoadSample(WriteBytes("REAL.voc", ReadBytes(Path("REAL.VOC"))));
    EXPECT_EQ(Instrument(*TheModule, 1).length, 0x010A);
    EXPECT_EQ(Instrument(*TheModule, 1).volume, 0x1129);
}

TEST_F(SampleFilesTest, TheFormatComesFromTheFileNameNotItsFolder) {
    std::filesystem::create_directory(Path("OLD.SONGS"));
    struct Case {
        std::string name;
        size_t bytes;  // three sample bytes written: 33 as SMP, 36 as VOC
    };
    const std::vector<Case> cases = {
        {"OLD.SONGS/KICK.VOC", 36},     {"OLD.SONGS/KICK.SMP", 33},     {"OLD.SONGS/KICK", 33},
        {"OLD.SONGS/KICK.BAK.VOC", 36}, {"OLD.SONGS/KICK.VOC.BAK", 33}, {"OLD.SONGS\\SNARE.VOC", 36},
    };
    GiveSample(1, {1, 2, 3});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = Path(c.name);
        ASSERT_TRUE(WriteSampleFile(Instrument(*TheModule, 1), name));
        EXPECT_EQ(ReadBytes(platform::HostPath(name)).size(), c.bytes);
        // Read back in the same format: the samples come back, whatever the header holds.
        LoadSample(name);
        EXPECT_EQ(SampleOf(1), (std::vector<int8_t>{1, 2, 3}));
    }
    EXPECT_EQ(SampleExtension("OLD.SONGS/KICK"), "");
    EXPECT_EQ(SampleExtension("A.B/KICK.VOICE"), "VOI");
}

TEST_F(SampleFilesTest, FilesThatCannotBeOpenedChangeNothing) {
    GiveInstrument();
    std::filesystem::create_directory(Path("X.SMP"));
    ASSERT_EQ(mkfifo(Path("PIPE.SMP").c_str(), 0600), 0);
    const std::string garbage = WriteBytes("NOISE.wav", Bytes(100, 0x55));
    struct Case {
        std::string name, message, reason;
    };
    const std::vector<Case> cases = {
        {"/nonexistent-orvane-dir/NODOT", "Error opening  file.", "No such file or directory"},
        {"/nonexistent-orvane-dir/A.VOC", "Error opening VOC file.", "No such file or directory"},
        {Path("X.SMP"), "Error opening SMP file.", "Is a directory"},
        {Path("PIPE.SMP"), "Error opening SMP file.", "not a regular file"},
        {garbage, "Error opening wav file.", "not a sound file, or a damaged one"},
    };
    const InstrumentRecord before = Instrument(*TheModule, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ErrorLines([&] { LoadSample(c.name); }, c.message, c.reason),
                  AsShown(c.message + "^" + c.reason));
        const InstrumentRecord& inst = Instrument(*TheModule, 1);
        EXPECT_EQ(std::memcmp(&inst, &before, sizeof inst), 0);
        EXPECT_EQ(SampleOf(1), (std::vector<int8_t>{-1, 0, 127}));
        EXPECT_TRUE(ModuleSaved);
        EXPECT_EQ(SampleFileName, c.name);
    }
}

TEST_F(SampleFilesTest, NoMemoryForTheNewSampleKeepsTheOldOne) {
    GiveInstrument();
    // Room for the old sample's one paragraph only.
    headless::SetMemoryLimit(16);
    const std::string file = WriteBytes("BIG.VOC", VocFile(26, 1002, Bytes(1000, 0x80)));
    const InstrumentRecord before = Instrument(*TheModule, 1);
    EXPECT_EQ(ErrorShown([&] { LoadSample(file); }, 17), AsShown("Not enough memory"));
    const InstrumentRecord& inst = Instrument(*TheModule, 1);
    EXPECT_EQ(NameOf(inst), NameOf(before));
    EXPECT_EQ(inst.length, 3);
    EXPECT_EQ(inst.volume, 40);
    EXPECT_EQ(inst.repeatStart, 1);
    EXPECT_EQ(inst.repeatLength, 2);
    EXPECT_EQ(SampleOf(1), (std::vector<int8_t>{-1, 0, 127}));
    EXPECT_TRUE(ModuleSaved);
}

TEST_F(SampleFilesTest, LoadTakesTheLastListedMaskAndLeavesTheView) {
    GiveInstrument();
    ASSERT_TRUE(WriteSampleFile(Instrument(*TheModule, 1), Path("A.SMP")));
    SetWaveView(1, 3);
    LastMask.clear();
    SampleMask = "*.SMP";
    LoadSample(Path("A.SMP"));
    // No file selector has listed anything: the next load dialog opens on an empty mask.
    EXPECT_EQ(SampleMask, "");
    EXPECT_EQ(WaveScroll, 1);
    EXPECT_EQ(WaveZoom, 3);
}

TEST_F(SampleFilesTest, AFirstSaveProposesTheNameUpToItsFirstBreak) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"BASS DRUM", "BASS.SMP"},
        {" LEAD", ".SMP"},
        {"", ".SMP"},
        {"PIANO.2", "PIANO.SMP"},
        {"ABCDEFGHIJKLMNOPQRSTUV", "ABCDEFGHIJKLMNOPQRSTUV.SMP"},
        {std::string("HI\0HAT", 6), "HI.SMP"},
    };
    for (const auto& [name, proposed] : cases) {
        SCOPED_TRACE(name);
        SetName(Instrument(*TheModule, 1), name);
        SampleFileName.clear();
        // The selector opens on the proposed name as its mask; leaving it is a cancel.
        Script("key esc\n");
        SaveSample();
        EXPECT_EQ(LastMask, proposed);
        EXPECT_EQ(SampleFileName, "");
    }
    // A name chosen before is proposed again as it stands.
    SampleFileName = "OLD.VOC";
    Script("key esc\n");
    SaveSample();
    EXPECT_EQ(LastMask, "OLD.VOC");
}

TEST_F(SampleFilesTest, AFailedSaveLeavesTheOldFile) {
    GiveInstrument();
    const Bytes old = {'O', 'L', 'D'};
    for (const char* name : {"KEEP.SMP", "KEEP.VOC", "KEEP.WAV"}) {
        SCOPED_TRACE(name);
        const std::string file = WriteBytes(name, old);
        platform::SetSafeWriteFaultAfterBytes(10);
        EXPECT_FALSE(WriteSampleFile(Instrument(*TheModule, 1), file));
        platform::SetSafeWriteFaultAfterBytes(-1);
        EXPECT_EQ(ReadBytes(file), old);
    }
    // Nothing else was left beside them.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()),
              3);
    // A folder cannot be replaced by a sample.
    std::filesystem::create_directory(Path("FOLDER.SMP"));
    EXPECT_FALSE(WriteSampleFile(Instrument(*TheModule, 1), Path("FOLDER.SMP")));
    EXPECT_TRUE(std::filesystem::is_directory(Path("FOLDER.SMP")));
}

TEST_F(SampleFilesTest, OnlyTheSamplesOwnFileIsSavedOverWithoutAQuestion) {
    GiveInstrument();
    const std::string home = platform::GetCurrentDir();
    ASSERT_TRUE(platform::SetCurrentDir(dir.string()));
    const auto saveAs = [this](const std::string& keys) {
        Script("key f10\nkey enter\n" + keys);
        SaveSample();
    };
    // Loaded from KICK.SMP, edited, saved back there in one key: 30 bytes of header and 5 of
    // sample.
    ASSERT_TRUE(WriteSampleFile(Instrument(*TheModule, 1), Path("KICK.SMP")));
    LoadSample("KICK.SMP");
    GiveSample(1, {1, 2, 3, 4, 5});
    saveAs("");
    EXPECT_EQ(ReadBytes(Path("KICK.SMP")).size(), 35u);
    // Instrument 2 proposed the same file: not its own, so the question; NON and Esc keep it.
    CurrentInstrument = 2;
    GiveSample(2, std::vector<int8_t>(8, 9));
    for (const std::string answer : {"key n\n", "key esc\n"}) {
        saveAs(answer);
        EXPECT_EQ(ReadBytes(Path("KICK.SMP")).size(), 35u) << answer;
    }
    saveAs("key o\n");
    EXPECT_EQ(ReadBytes(Path("KICK.SMP")).size(), 38u);
    // Instrument 2's own file now; a file that is not there needs no question either.
    GiveSample(2, std::vector<int8_t>(4, 9));
    saveAs("");
    EXPECT_EQ(ReadBytes(Path("KICK.SMP")).size(), 34u);
    SampleFileName = "NEW.SMP";
    saveAs("");
    EXPECT_EQ(ReadBytes(Path("NEW.SMP")).size(), 34u);
    ASSERT_TRUE(platform::SetCurrentDir(home));
}

TEST_F(SampleFilesTest, SavingAndLoadingThroughTheFileSelector) {
    GiveInstrument();
    const std::string home = platform::GetCurrentDir();
    ASSERT_TRUE(platform::SetCurrentDir(dir.string()));
    // The proposed name, taken as it stands in the selector's field.
    Script("key f10\nkey enter\n");
    SaveSample();
    EXPECT_EQ(SampleFileName, "BASS.SMP");
    EXPECT_EQ(ReadBytes(Path("BASS.SMP")).size(), 33u);

    // The load dialog lists the mask it was given; Enter away from the name field chooses the
    // first file.
    SampleFileName.clear();
    CurrentInstrument = 2;
    SampleMask = "*.SMP";
    Script("move 300 120\nkey enter\n");
    LoadSample("");
    EXPECT_EQ(SampleFileName, "BASS.SMP");
    EXPECT_EQ(SampleMask, "*.SMP");
    EXPECT_EQ(SampleOf(2), (std::vector<int8_t>{-1, 0, 127}));
    // Cancelled: the name is gone, nothing else changes.
    ModuleSaved = true;
    Script("key esc\n");
    LoadSample("");
    EXPECT_EQ(SampleFileName, "");
    EXPECT_TRUE(ModuleSaved);

    // A save that cannot replace the file says so and leaves it.
    SampleFileName = "BASS.SMP";
    const Bytes saved = ReadBytes(Path("BASS.SMP"));
    GiveSample(2, std::vector<int8_t>(100, 9));
    platform::SetSafeWriteFaultAfterBytes(40);
    // BASS.SMP is not the file instrument 2 came from (its load was cancelled): OUI to the question.
    EXPECT_EQ(ErrorLines([] { SaveSample(); }, "Cannot create BASS.SMP", "No space left on device",
                         "key f10\nkey enter\nkey o\n"),
              AsShown("Cannot create BASS.SMP^No space left on device"));
    platform::SetSafeWriteFaultAfterBytes(-1);
    EXPECT_EQ(ReadBytes(Path("BASS.SMP")), saved);
    std::filesystem::create_directory(Path("DIR.VOC"));
    SampleFileName = "DIR.VOC";
    EXPECT_EQ(
        ErrorLines([] { SaveSample(); }, "Cannot create DIR.VOC", "Is a directory", "key f10\nkey enter\n"),
        AsShown("Cannot create DIR.VOC^Is a directory"));
    EXPECT_TRUE(std::filesystem::is_directory(Path("DIR.VOC")));
    ASSERT_TRUE(platform::SetCurrentDir(home));
}

}  // namespace
