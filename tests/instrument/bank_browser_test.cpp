#include <gtest/gtest.h>

#include <cstdio>

#include "gui/framebuffer.h"
#include "gui/widgets.h"
#include "instrument/instrument_fixture.h"
#include "instrument/sample_test.h"
#include "platform/directory.h"
#include "platform/screenshot.h"
#include "playback/sequencer.h"

namespace {

class BankBrowserTest : public InstrumentFixture {
protected:
    void SetUp() override {
        InstrumentFixture::SetUp();
        home = platform::GetCurrentDir();
        ASSERT_TRUE(platform::SetCurrentDir(dir.string()));
    }
    void TearDown() override {
        platform::SetCurrentDir(home);
        InstrumentFixture::TearDown();
    }

    // An SMP file: title, then its settings and length bytes of value 10.
    void Smp(const std::string& name, const std::string& title, uint16_t length, uint16_t volume = 64,
             uint16_t repeatStart = 0, uint16_t repeatLength = 1) {
        Bytes b(30 + length, 10);
        std::fill(b.begin(), b.begin() + 22, 0);
        std::copy(title.begin(), title.end(), b.begin());
        const uint16_t words[4] = {length, volume, repeatStart, repeatLength};
        for (int i = 0; i < 4; ++i) {
            b[22u + 2u * i] = static_cast<uint8_t>(words[i]);
            b[23u + 2u * i] = static_cast<uint8_t>(words[i] >> 8);
        }
        WriteBytes(name, b);
    }

    // Runs the bank on script; true when the script ran out before the window was left.
    bool EndsWithScript(const std::string& script) {
        Script(script);
        try {
            AsCommand(BrowseBank);
        } catch (const headless::ScriptEnded&) {
            return true;
        }
        return false;
    }

    // Puts a shot taken during the run on the screen, to read it.
    void Show(const std::string& shot) {
        ASSERT_TRUE(platform::ReadIndexedPng(shot, FrameBuffer(), nullptr));
    }

    std::string home;
};

TEST_F(BankBrowserTest, WithoutSampleFilesNothingOpens) {
    WriteBytes("NOT.MOD", Bytes(40, 0));
    std::filesystem::create_directory(Path("DIR.SMP"));
    EXPECT_FALSE(EndsWithScript(""));
    EXPECT_EQ(OpenWindowCount(), 0);
}

TEST_F(BankBrowserTest, OneFileKeepsTheSelectionAndF3LoadsIt) {
    Smp("ONE.SMP", "SOLO", 100, 30, 4, 8);
    ModuleSaved = true;
    CurrentInstrument = 3;
    EXPECT_FALSE(EndsWithScript("key down\nkey pgdn\nkey end\nkey f3\n"));
    EXPECT_EQ(SampleFileName, "ONE.SMP");
    const InstrumentRecord& inst = Instrument(*TheModule, 3);
    EXPECT_EQ(NameOf(inst), std::string("SOLO") + std::string(18, '\0'));
    EXPECT_EQ(inst.length, 100);
    EXPECT_EQ(inst.volume, 30);
    EXPECT_EQ(inst.repeatStart, 4);
    EXPECT_EQ(SampleOf(3), std::vector<int8_t>(100, 10));
    EXPECT_FALSE(ModuleSaved);
    EXPECT_EQ(OpenWindowCount(), 0);
}

TEST_F(BankBrowserTest, DownOnTheLastEntryStaysThere) {
    Smp("A.SMP", "FIRST", 10);
    Smp("B.SMP", "LAST", 20);
    EXPECT_FALSE(EndsWithScript("key down\nkey down\nkey down\nkey f3\n"));
    EXPECT_EQ(SampleFileName, "B.SMP");
    EXPECT_EQ(Instrument(*TheModule, 1).length, 20);
}

TEST_F(BankBrowserTest, TheListShowsSevenRowsAroundTheSelection) {
    for (const char digit : std::string("012345"))
        Smp(std::string("S") + digit + ".SMP", std::string("TITLE ") + digit, 10);
    WriteBytes("TINY.SMP", Bytes{'A', 'B'});  // shorter than a title
    const std::string top = Path("top.png");
    const std::string moved = Path("moved.png");
    EXPECT_FALSE(
        EndsWithScript("shot " + top + "\nkey down\nkey down\nkey pgdn\nshot " + moved + "\nkey esc\n"));

    // At the first file: the three rows above it stay empty.
    Show(top);
    EXPECT_EQ(ScreenText(115, 44, 22, 15), std::string(22, ' '));
    EXPECT_EQ(ScreenText(215, 44, 12), std::string(12, ' '));
    // The selection is a raised button in the middle row (its 22 characters centred from 116),
    // its file name in black.
    EXPECT_EQ(Pixel(113, 69), BevelLight);
    EXPECT_EQ(ScreenText(116, 71, 7, 8), AsShown("TITLE 0"));
    EXPECT_EQ(ScreenText(215, 71, 6, 0), AsShown("S0.SMP"));
    EXPECT_EQ(ScreenText(115, 80, 22, 15), AsShown("TITLE 1               "));
    EXPECT_EQ(ScreenText(215, 80, 6, 8), AsShown("S1.SMP"));

    // Down, Down, then PgDn to the last file, as 2 + 5 is not below 7; the rows after it are
    // blank.
    Show(moved);
    EXPECT_EQ(ScreenText(116, 71, 22, 8), AsShown("AB                    "));
    EXPECT_EQ(ScreenText(215, 71, 8, 0), AsShown("TINY.SMP"));
    EXPECT_EQ(ScreenText(115, 44, 7, 15), AsShown("TITLE 3"));
    EXPECT_EQ(ScreenText(115, 62, 7, 15), AsShown("TITLE 5"));
    EXPECT_EQ(ScreenText(115, 80, 22, 15), std::string(22, ' '));
    EXPECT_EQ(ScreenText(215, 80, 12), std::string(12, ' '));
}

TEST_F(BankBrowserTest, SixHundredFilesListTheFirstFiveHundredAndTwelve) {
    for (int i = 0; i < 600; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "F%03d.SMP", i);
        Smp(name, name, 0);
    }
    const std::string shot = Path("end.png");
    EXPECT_FALSE(EndsWithScript("key end\nshot " + shot + "\nkey up\nkey f3\n"));
    Show(shot);
    EXPECT_EQ(ScreenText(215, 71, 8, 0), AsShown("F511.SMP"));
    EXPECT_EQ(ScreenText(215, 80, 8, 8), std::string(8, ' '));
    EXPECT_EQ(SampleFileName, "F510.SMP");
}

TEST_F(BankBrowserTest, TestingPlaysTheFileOnAllFourChannelsUntilSomethingEndsIt) {
    Smp("LOOP.SMP", "LOOP", 1000, 50, 0, 1000);
    Smp("ONCE.SMP", "ONCE", 100);
    const InstrumentRecord before = Instrument(*TheModule, 1);

    // "4" plays C-4 at the file's volume; the script ends while it sounds.
    EXPECT_TRUE(EndsWithScript("key 4\nwait 5\n"));
    for (const Voice& v : Voices) {
        EXPECT_EQ(v.step, 1024);
        EXPECT_EQ(v.volume, 50);
        EXPECT_EQ(v.repeatLength, 1000);
    }
    EXPECT_EQ(Playing, 0);
    // Enter plays C-2.
    EXPECT_TRUE(EndsWithScript("key enter\nwait 5\n"));
    EXPECT_EQ(Voices[0].step, 256);

    // Any key stops the sound: the next Esc closes the window.
    EXPECT_FALSE(EndsWithScript("key 1\nwait 5\nkey space\nwait 5\nkey esc\n"));
    // The repeating sample stops by itself after the 64 rows of the test pattern (384 ticks,
    // under eight seconds), a sample without repeat at its end.
    EXPECT_FALSE(EndsWithScript("key 1\nwait 600\nkey esc\n"));
    EXPECT_TRUE(EndsWithScript("key 1\nwait 400\nkey esc\n"));
    EXPECT_FALSE(EndsWithScript("key down\nkey 4\nwait 5\nkey esc\n"));

    // The module's own instrument 1 is as it was.
    EXPECT_EQ(std::memcmp(&Instrument(*TheModule, 1), &before, sizeof before), 0);
}

}  // namespace
