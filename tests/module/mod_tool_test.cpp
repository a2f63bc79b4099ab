// orvane-mod info and convert run as programs on module files made in the test.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <zlib.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <set>

#include "mod_files.h"
#include "module/mod_writer.h"
#include "support/module_builder.h"

namespace {

class ModTool : public ModuleFileTest {
protected:
    void SetUp() override {
        // The base class goes first because TearDown runs even after a skip and uses the module
        // and the folder made there. GTEST_SKIP then returns from SetUp and the test body does not
        // run.
        ModuleFileTest::SetUp();
        tool = std::filesystem::path(ORVANE_BINARY_DIR) / "tools" / "orvane-mod";
        if (!std::filesystem::exists(tool)) GTEST_SKIP() << "orvane-mod is not built";
    }

    // Runs the tool with arguments (or, with asWritten, the command line as it stands); its
    // standard output and error land in out and err.
    int Run(const std::string& arguments, bool asWritten = false) {
        // The shell splits the line, so arguments need their own quotes where a space or an empty
        // word matters. With asWritten the redirections belong to the last command of the line,
        // which must be the tool itself for its output to be caught. Both output files lie in the
        // scratch folder and are overwritten by each run.
        const std::string command = (asWritten ? arguments : tool.string() + " " + arguments) + " > " +
                                    Path("stdout.txt") + " 2> " + Path("stderr.txt");
        const int status = std::system(command.c_str());
        const Bytes o = ReadWholeFile(dir / "stdout.txt"), e = ReadWholeFile(dir / "stderr.txt");
        out.assign(o.begin(), o.end());
        err.assign(e.begin(), e.end());
        // A shell that did not exit normally gives -1, which no test expects as an exit code.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::filesystem::path tool;
    std::string out, err;
};

// A module image of one pattern whose instrument 1 holds the nine bytes "123456789".
Bytes NineByteImage() {
    Bytes b(1080 + 1024, 0);
    PutText(b, 0, "json");
    PutText(b, 20, "nine");
    PutU16LE(b, 20 + 22, 9);
    PutU16LE(b, 20 + 24, 10);
    PutU16LE(b, 20 + 28, 1);
    b[950] = 1;
    b[951] = 1;
    b[952] = 0;
    b[953] = 99;
    // The literal becomes a std::string up to its first zero byte, so this works because none of
    // the four bytes is 0.
    PutText(b, 1080, "\x25\x07\x0C\x03");  // pattern 0, row 0, track 0 as note, param, command, instrument
    const std::string nine = "123456789";
    return Concat({b, Bytes(nine.begin(), nine.end())});
}

TEST_F(ModTool, InfoJsonHasExactlyTheKeysAndTheChecksums) {
    const std::string file = Write("nine.img", NineByteImage());
    ASSERT_EQ(Run("info --json " + file), 0) << err;
    const nlohmann::json j = nlohmann::json::parse(out);

    std::set<std::string> keys;
    for (const auto& item : j.items()) keys.insert(item.key());
    // Comparing sets makes an extra key fail as well as an absent one.
    EXPECT_EQ(keys, (std::set<std::string>{"ok", "name", "patternCount", "channels", "restartByte", "orders",
                                           "instruments", "patternsCrc32", "songTicks", "songSeconds"}));
    EXPECT_EQ(j["ok"], true);
    EXPECT_EQ(j["channels"], 4);
    // Names are printed as hex of the whole field: the song name has 20 bytes, so 8 digits for
    // "json" and 32 zeros; an instrument name has 22, so 8 and 36.
    EXPECT_EQ(j["name"], "6a736f6e" + std::string(32, '0'));
    EXPECT_EQ(j["patternCount"], 1);
    EXPECT_EQ(j["restartByte"], 1);
    ASSERT_EQ(j["orders"].size(), 128u);
    EXPECT_EQ(j["orders"][1], 99);
    EXPECT_EQ(j["orders"][2], 0) << "an image's table is taken as it stands";

    ASSERT_EQ(j["instruments"].size(), 31u);
    const nlohmann::json& first = j["instruments"][0];
    EXPECT_EQ(first["name"], "6e696e65" + std::string(36, '0'));
    EXPECT_EQ(first["length"], 9);
    EXPECT_EQ(first["volume"], 10);
    EXPECT_EQ(first["repeatStart"], 0);
    EXPECT_EQ(first["repeatLength"], 1);
    EXPECT_EQ(first["sampleCrc32"], 0xCBF43926u) << "the CRC-32 check value of \"123456789\"";
    // An instrument without a sample has null here, which keeps it apart from a sample whose
    // checksum happens to be 0.
    EXPECT_TRUE(j["instruments"][1]["sampleCrc32"].is_null());
    EXPECT_EQ(j["instruments"][1]["volume"], 0) << "an image sets every instrument's words";

    // The one stored pattern in cell field order: the one cell that is set, then zeros.
    Bytes area(1024, 0);
    PutText(area, 0, "\x25\x07\x0C\x03");
    // zlib's crc32 with Z_NULL returns the starting value for a new checksum, which the outer call
    // carries on over the 1024 bytes.
    EXPECT_EQ(j["patternsCrc32"], crc32(crc32(0L, Z_NULL, 0), area.data(), static_cast<uInt>(area.size())));
}

TEST_F(ModTool, InfoExitCodesAndTheNameRule) {
    ModuleBuilder b;
    b.Name("summary").Sample(3, "kick", {1, 2, 3, 4}, 0x0528, 2, 2);
    ASSERT_TRUE(SaveModuleFile(Path("tune.MOD"), b.Get()));

    EXPECT_EQ(Run("info " + Path("tune")), 0) << ".MOD is appended: " << err;
    EXPECT_NE(out.find("summary"), std::string::npos) << out;
    EXPECT_NE(out.find("kick"), std::string::npos) << out;
    EXPECT_NE(out.find("1320"), std::string::npos) << "volume 0x0528 shown as its word: " << out;

    WriteWholeFile(dir / "junk.bin", Bytes(100, 0xEE));
    // A file that opens but does not read as a module gives 1 and still prints its JSON, while
    // wrong usage gives 2. The quotes in the empty-name call below pass a real empty argument
    // through the shell; without them it would be the same call as plain "info".
    EXPECT_EQ(Run("info --json " + Path("junk.bin")), 1);
    EXPECT_EQ(nlohmann::json::parse(out)["ok"], false) << "what was read is printed all the same";
    EXPECT_EQ(Run("info"), 2);
    EXPECT_EQ(Run("info ''"), 2);
    EXPECT_NE(err.find("not be empty"), std::string::npos) << err;
    EXPECT_EQ(Run("info --help"), 0);
    EXPECT_EQ(Run("convert --help"), 0);
}

TEST_F(ModTool, InfoShowsNamesWithoutTheirUnprintablePadding) {
    // Unprintable bytes show as dots; those that pad a name out to its field are cut with the
    // blanks, whatever the padding byte.
    ModuleBuilder b;
    // The literal is split because a hex escape takes in every hex digit that follows, so \x01 and
    // B would merge into one escape. The name fills its 20 bytes: three that are shown, the middle
    // one as a dot, and 17 of padding to be cut. The sample name below fills 22 with 4 + 10 + 8,
    // mixing blanks and 0x7F.
    b.Name(std::string("A\x01"
                       "B") +
           std::string(17, '\xFF'));
    b.Sample(3, std::string("kick") + std::string(10, ' ') + std::string(8, '\x7F'), {1, 2, 3, 4});
    ASSERT_TRUE(SaveModuleFile(Path("padded.mod"), b.Get()));
    ASSERT_EQ(Run("info " + Path("padded.mod")), 0) << err;
    EXPECT_NE(out.find("Name:          \"A.B\"\n"), std::string::npos) << out;
    EXPECT_NE(out.find("   3  kick                    length     4"), std::string::npos) << out;
}

TEST_F(ModTool, InfoShowsThePlayTimeToWhereTheSongComesBack) {
    // Pattern 0 at speed 2 once, then pattern 1 (speed 3 from its row 0) looping on itself from
    // row 32: 64 * 2 + 32 * 3 + 32 * 3 ticks until row 32 comes back.
    ModuleBuilder b;
    b.Orders({0, 1, 99}).Cell(0, 0, "---", 0, 0xF, 2);
    b.Pattern(1).Cell(0, 0, "---", 0, 0xF, 3).Cell(63, 1, "---", 0, 0xB, 32);
    ASSERT_TRUE(SaveModuleFile(Path("loop.mod"), b.Get()));
    // The two halves of pattern 1 both run at speed 3, so they join to 64 * 3 = 192 and the total
    // is 320, the number in the text line below.
    const int ticks = 64 * 2 + 64 * 3;
    ASSERT_EQ(Run("info --json " + Path("loop.mod")), 0) << err;
    const nlohmann::json j = nlohmann::json::parse(out);
    EXPECT_EQ(j["songTicks"], ticks);
    // The Sound Blaster's timer: 1193182 / 23705 ticks a second.
    EXPECT_NEAR(j["songSeconds"].get<double>(), ticks * 23705.0 / 1193182, 1e-9);
    ASSERT_EQ(Run("info " + Path("loop.mod")), 0) << err;
    // 6.36 s on the Sound Blaster; 336 samples a tick at 1193182 / 72 Hz on the others: 6.49 s.
    EXPECT_NE(
        out.find(
            "Play time:     0:06.4 on the Sound Blaster, 0:06.5 on the speaker or the Covox (320 ticks)\n"),
        std::string::npos)
        << out;
}

TEST_F(ModTool, FilesThatCannotBeOpenedAndUnknownSubcommandsAreNamed) {
    // Opening a FIFO that has no writer blocks, so the tool has to refuse it before it reads. The
    // runs go through timeout, which exits with 124 after 60 seconds, so a hang becomes a failed
    // check for 1.
    ASSERT_EQ(::mkfifo(Path("pipe.mod").c_str(), 0600), 0);
    std::filesystem::create_directories(dir / "folder.mod");
    Bytes many(1084 + 2048, 0);
    // The signature asks for 33 channels, one more than the 32 the reader takes, and the message
    // must say so in each subcommand.
    PutText(many, 1080, "33CH");
    Write("many.mod", many);
    struct Case {
        std::string arguments;
        std::string said;
    };
    const Case cases[] = {
        {"info " + Path("many.mod"),
         "orvane-mod info: cannot read " + Path("many.mod") + " as a module: 33 channels: not supported\n"},
        {"render " + Path("many.mod") + " -o " + Path("x.wav"),
         "orvane-mod render: cannot read " + Path("many.mod") + " as a module: 33 channels: not supported\n"},
        {"convert " + Path("many.mod") + " " + Path("x.mod"),
         "orvane-mod convert: cannot read " + Path("many.mod") +
             " as a module: 33 channels: not supported\n"},
        {"info " + Path("missing.mod"),
         "orvane-mod info: cannot open " + Path("missing.mod") + ": No such file"},
        {"info --json " + Path("pipe.mod"),
         "orvane-mod info: cannot open " + Path("pipe.mod") + ": not a regular file"},
        {"info " + Path("folder.mod"),
         "orvane-mod info: cannot open " + Path("folder.mod") + ": Is a directory"},
        {"convert " + Path("pipe.mod") + " " + Path("x.mod"),
         "orvane-mod convert: cannot open " + Path("pipe.mod")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run("timeout 60 " + tool.string() + " " + c.arguments, true), 1) << c.arguments;
        // rfind with position 0 can only match at the start, so this means "begins with": the
        // system's text after the given part may vary.
        EXPECT_EQ(err.rfind(c.said, 0), 0u) << err;
        EXPECT_EQ(out, "") << "nothing read, nothing printed";
    }
    EXPECT_EQ(Run("frobnicate " + Path("x.mod")), 2);
    EXPECT_EQ(err,
              "orvane-mod: unknown subcommand 'frobnicate': it is one of info, convert, render or play\n");
    EXPECT_EQ(Run(""), 2);
    EXPECT_NE(err.find("info, convert, render or play"), std::string::npos) << err;
    // Neither the failed convert calls nor the unknown subcommand may leave a target file behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "x.mod"));
}

TEST_F(ModTool, ConvertWritesWhatTheWriterWritesAndFailsWithOneLine) {
    ModuleBuilder b;
    b.Orders({0, 1, 99}).Pattern(1).Cell(4, 2, "G#2", 5, 0xA, 0x0F);
    b.Sample(5, "snare", {-1, 2, -3, 4, 5, 6}, 48, 0, 6);
    ASSERT_TRUE(SaveModuleFile(Path("in.mod"), b.Get()));
    const Bytes written = ReadWholeFile(dir / "in.mod");

    EXPECT_EQ(Run("convert " + Path("in.mod") + " " + Path("copy")), 0) << err;
    // The input came from SaveModuleFile itself, so reading and writing it again must give the
    // same bytes. The target "copy" has no dot and gets ".MOD".
    EXPECT_EQ(ReadWholeFile(dir / "copy.MOD"), written);

    EXPECT_EQ(Run("convert " + Path("missing.mod") + " " + Path("x.mod")), 1);
    EXPECT_FALSE(std::filesystem::exists(dir / "x.mod"));
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("missing.mod"), std::string::npos) << err;

    EXPECT_EQ(Run("convert " + Path("in.mod") + " " + Path("nowhere/x.mod")), 1);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(Run("convert " + Path("in.mod")), 2);
    EXPECT_EQ(Run("convert " + Path("in.mod") + " ''"), 2);
    // The module itself, by its name, through a link or with ".MOD" added: refused, left as it was.
    std::filesystem::create_symlink(dir / "in.mod", dir / "link.mod");
    std::filesystem::copy_file(dir / "in.mod", dir / "bare.MOD");
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {"in.mod", "in.mod"}, {"in.mod", "link.mod"}, {"bare", "bare"}}) {
        EXPECT_EQ(Run("convert " + Path(from) + " " + Path(to)), 2) << to;
        EXPECT_NE(err.find("is the module itself"), std::string::npos) << err;
    }
    EXPECT_EQ(ReadWholeFile(dir / "in.mod"), written);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;

    // A name that exists gets no ".MOD": a device is refused as it stands.
    ASSERT_FALSE(std::filesystem::exists("/dev/full.MOD")) << "left by an earlier run";
    EXPECT_EQ(Run("convert " + Path("in.mod") + " /dev/full"), 1);
    EXPECT_NE(err.find("/dev/full: not a regular file"), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists("/dev/full.MOD"));

    // A disk that fills up (a file size limit of 512 bytes, its signal ignored) leaves the old
    // file as it was and nothing beside it; a FIFO as the target is refused and left alone.
    const Bytes old(700, 0x55);
    WriteWholeFile(dir / "old.mod", old);
    ASSERT_EQ(::mkfifo(Path("pipe.mod").c_str(), 0600), 0);
    // Counted after the old file and the FIFO are made. The tool's two output files are already
    // there from the runs above, so a later difference can only be something the tool left.
    const size_t entries = static_cast<size_t>(std::distance(std::filesystem::directory_iterator(dir), {}));
    // An ignored signal stays ignored across exec, so a write past the limit returns an error to
    // the tool instead of ending it. The module is larger than the limit, as its header alone has
    // 1084 bytes.
    EXPECT_EQ(Run("ulimit -f 1; trap '' XFSZ; exec " + tool.string() + " convert " + Path("in.mod") + " " +
                      Path("old.mod"),
                  true),
              1);
    EXPECT_EQ(err, "orvane-mod convert: cannot write " + Path("old.mod") + ": File too large\n");
    EXPECT_EQ(ReadWholeFile(dir / "old.mod"), old);
    EXPECT_EQ(
        Run("timeout 60 " + tool.string() + " convert " + Path("in.mod") + " " + Path("pipe.mod"), true), 1);
    EXPECT_EQ(err, "orvane-mod convert: cannot write " + Path("pipe.mod") + ": not a regular file\n");
    EXPECT_TRUE(std::filesystem::is_fifo(dir / "pipe.mod"));
    EXPECT_EQ(static_cast<size_t>(std::distance(std::filesystem::directory_iterator(dir), {})), entries)
        << "no temporary left";
    // TearDown frees the samples of the fixture's module only, so those of the builder are
    // released here.
    FreeAllSamples(b.Get());
}

}  // namespace
