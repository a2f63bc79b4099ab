// Songs of more than four channels in the editor: four channels shown at a time, the cursor and
// the keys that move across them, edits, undo, saving and the channel count.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "module/edit_path.h"
#include "module/mod_reader.h"
#include "module/song_channels.h"
#include "module/song_extras.h"
#include "platform/screenshot.h"
#include "shell/editor_harness.h"
#include "support/headless_test.h"

namespace {

namespace fs = std::filesystem;

// An 8CHN file of one pattern: in row 0 each channel c holds period 428 (C-2) with instrument
// c + 1, so the channels tell apart.
std::vector<uint8_t> EightChannels(const char* tag = "8CHN", int channels = 8) {
    std::vector<uint8_t> file(1084 + static_cast<size_t>(64 * channels * 4), 0);
    file[950] = 1;
    file[951] = 120;
    std::memcpy(&file[1080], tag, 4);
    for (int c = 0; c < channels; ++c) {
        uint8_t* cell = &file[1084 + static_cast<size_t>(c) * 4];
        const int instrument = c + 1;
        cell[0] = static_cast<uint8_t>((instrument & 0xF0) | 0x01);
        cell[1] = 0xAC;
        cell[2] = static_cast<uint8_t>((instrument & 0x0F) << 4);
    }
    return file;
}

class WideSongTest : public HeadlessTest {
protected:
    void Start(const std::vector<uint8_t>& file) {
        path_ = (ScratchDir() / "WIDE.MOD").string();
        std::ofstream(path_, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
        Script("wait 1\n");
        RunEditor({"orvane", path_});
    }
    RunEnd Run(const std::string& script) {
        Script(script);
        return ContinueEditor();
    }
    std::vector<uint8_t> Saved() const {
        std::ifstream in(path_, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::string path_;
};

TEST_F(WideSongTest, FourChannelsAreShownAtATimeAndTheTitlesNameThem) {
    Start(EightChannels());
    EXPECT_EQ(TheSongChannels.count, 8);
    EXPECT_EQ(ScreenText(39, 82, 7, 8), AsShown("TRACK 1"));
    EXPECT_EQ(ScreenText(28, 115, 6, 14), AsShown("C-2 01"));
    Run("key ctrl-right\n");
    EXPECT_EQ(FirstShownChannel, 4);
    EXPECT_EQ(ScreenText(39, 82, 7, 8), AsShown("TRACK 5"));
    EXPECT_EQ(ScreenText(28 + 72 * 3, 115, 6, 14), AsShown("C-2 08"));
    Run("key ctrl-right\n");  // no channels past the eighth
    EXPECT_EQ(FirstShownChannel, 4);
    Run("key ctrl-left\n");
    EXPECT_EQ(FirstShownChannel, 0);
    EXPECT_EQ(ScreenText(39, 82, 7, 8), AsShown("TRACK 1"));
}

TEST_F(WideSongTest, TheCursorMovesOnIntoTheNextChannelsAndRoundToTheFirst) {
    Start(EightChannels());
    // Track 3's effect column, then one more to the right: channel 5 comes into view.
    Run("key left\n");  // from channel 1 round to the last one
    EXPECT_EQ(FirstShownChannel, 4);
    EXPECT_EQ(CurrentTrack, 3);
    EXPECT_EQ(SubColumn, 2);
    Run("key right\n");
    EXPECT_EQ(FirstShownChannel, 0);
    EXPECT_EQ(CurrentTrack, 0);
    Run("key right\nkey right\n" + std::string("key right\nkey right\nkey right\n") +
        "key right\nkey right\nkey right\nkey right\nkey right\nkey right\nkey right\n");
    EXPECT_EQ(CurrentChannel(), 4);
    EXPECT_EQ(FirstShownChannel, 1);
}

TEST_F(WideSongTest, AnEditPastTheFourthChannelIsSavedUndoneAndRedone) {
    Start(EightChannels());
    const std::vector<uint8_t> loaded = Saved();
    Run("key ctrl-right\nkey right\nkey right\nkey right\nkey d\nkey 3\n");  // channel 6, D-3
    EXPECT_EQ(SongCell(0, 0, 5).note, 0x32);
    EXPECT_FALSE(ModuleSaved);
    Run("key f2\nkey enter\n");
    std::vector<uint8_t> expected = loaded;
    expected[1084 + 5 * 4 + 0] = 0x00;  // period 190 (D-3), instrument 6
    expected[1084 + 5 * 4 + 1] = 0xBE;
    const std::vector<uint8_t> saved = Saved();
    ASSERT_EQ(saved.size(), expected.size());
    for (size_t k = 0; k < saved.size(); ++k) EXPECT_EQ(saved[k], expected[k]) << "byte " << k;
    EXPECT_TRUE(ModuleSaved);

    // Elsewhere, then undone (the octave, then the letter): the view comes back to the channel
    // that changed.
    Run("key ctrl-left\n");
    Run("key ctrl-z\nkey ctrl-z\n");
    EXPECT_EQ(SongCell(0, 0, 5).note, 0x20);
    EXPECT_FALSE(ModuleSaved);
    EXPECT_EQ(CurrentChannel(), 5);
    EXPECT_EQ(ScreenText(28 + 72 * CurrentTrack, 115, 6, 14), AsShown("C-2 06"));
    Run("key ctrl-r\nkey ctrl-r\n");
    EXPECT_EQ(SongCell(0, 0, 5).note, 0x32);
    EXPECT_TRUE(ModuleSaved);
}

TEST_F(WideSongTest, TheChannelCountChangesInOneStepAskingBeforeNotesGo) {
    Start(EightChannels());
    // To six: channels 7 and 8 hold notes, so the question comes; NON keeps them.
    Run("key alt-n\ntype 6\nkey enter\nkey right\nkey enter\n");
    EXPECT_EQ(TheSongChannels.count, 8);
    Run("key alt-n\ntype 6\nkey enter\nkey enter\n");
    EXPECT_EQ(TheSongChannels.count, 6);
    EXPECT_EQ(SongCell(0, 0, 5).instrument, 6);
    Run("key ctrl-z\n");
    EXPECT_EQ(TheSongChannels.count, 8);
    EXPECT_EQ(SongCell(0, 0, 7).instrument, 8);
    EXPECT_TRUE(ModuleSaved);
    // Ten channels, saved: "10CH", ten cells a row.
    Run("key alt-n\ntype 10\nkey enter\nkey f2\nkey enter\n");
    const std::vector<uint8_t> saved = Saved();
    ASSERT_EQ(saved.size(), 1084u + 64 * 10 * 4);
    EXPECT_EQ(std::string(saved.begin() + 1080, saved.begin() + 1084), "10CH");
    EXPECT_EQ(saved[1084 + 7 * 4 + 2], 0x80);  // channel 8's instrument, then two empty channels
    EXPECT_EQ(saved[1084 + 8 * 4 + 2], 0x00);
}

TEST_F(WideSongTest, ThePlayScreenShowsEveryChannelsLevel) {
    // Eight channels, a looped note of instrument 1 on channel 7 only (the second bar of the
    // fourth block), the others silent.
    std::vector<uint8_t> file(1084 + 64 * 8 * 4 + 64, 0);
    file[20 + 23] = 32;  // 32 words
    file[20 + 25] = 64;  // volume 64
    file[20 + 29] = 32;  // repeat 32 words from the start
    file[950] = 1;
    file[951] = 120;
    std::memcpy(&file[1080], "8CHN", 4);
    uint8_t* cell = &file[1084 + 7 * 4];
    cell[0] = 0x00, cell[1] = 0xD6, cell[2] = 0x10;  // C-3, instrument 1
    for (size_t k = 0; k < 64; ++k) file[1084 + 64 * 8 * 4 + k] = k % 2 ? 40 : 216;
    Start(file);
    const std::string shot = (ScratchDir() / "levels.png").string();
    Run("key f4\nwait 20\nshot " + shot + "\nkey esc\n");
    std::vector<uint8_t> palette(768);
    ASSERT_TRUE(platform::ReadIndexedPng(shot, FrameBuffer(), palette.data()));
    // Block 3 is x 264..311; its bars are 22 pixels apart, 21 wide.
    EXPECT_EQ(Pixel(266, 72), 0) << "channel 4: silent";
    EXPECT_EQ(Pixel(266 + 22, 72), 32 + 2 * 14) << "channel 8: at full volume";
    EXPECT_EQ(Pixel(266 + 22, 59), 32 + 2 * 14);
}

TEST_F(WideSongTest, AFourChannelSongLooksAndSavesAsBefore) {
    Start(EightChannels("M.K.", 4));
    EXPECT_EQ(TheSongChannels.count, 4);
    const std::vector<uint8_t> loaded = Saved();
    Run("key ctrl-right\nkey ctrl-left\nkey left\n");
    EXPECT_EQ(FirstShownChannel, 0);
    EXPECT_EQ(CurrentTrack, 3) << "round the four tracks as ever";
    Run("key f2\nkey enter\n");
    EXPECT_EQ(Saved(), loaded);
}

}  // namespace
