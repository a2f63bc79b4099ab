#include "shell/main_screen.h"

#include <gtest/gtest.h>

#include "shell/editor_harness.h"
#include "support/headless_test.h"

namespace {

class MainScreenTest : public HeadlessTest {
protected:
    // The empty module under the default name, with the pointer parked far from the checks.
    void StartEmpty(const std::string& moreScript = "") {
        Script("move 310 150\n" + moreScript);
        RunEditor({"orvane"});
    }
};

struct TextAt {
    int x, y;
    const char* text;
};

TEST_F(MainScreenTest, CaptionsAndLabelsOfTheEmptyModule) {
    StartEmpty();
    // Button captions start at x + w / 2 + 1 - 2 * length, two rows below the top.
    const std::vector<TextAt> texts = {
        {83, 2, "< THE ORVANE V 2.41 BY ITS DEVELOPERS >"},
        {9, 190, "SAVE  F2"},
        {53, 190, "LOAD  F3"},
        {97, 190, "PLAY  F4"},
        {147, 190, "PATTERN F5"},
        {205, 190, "QUIT (ALT-X)"},
        {269, 190, "NONAME.MOD"},
        {11, 12, "PREV"},
        {93, 12, "NEXT"},
        {34, 12, "INSTRUMENT"},
        {78, 12, "01"},
        {8, 43, "REPEAT FROM 00000 TO 00000."},
        {7, 52, "SMP LOAD"},
        {47, 52, "SMP SAVE"},
        {88, 52, "<TEST>"},
        {15, 63, "BANK"},
        {50, 63, "- VOLUME :"},
        {92, 63, "64"},
        {106, 63, "+"},
        {8, 164, "<<"},
        {29, 164, "CURRENT PATTERN :"},
        {100, 164, "00"},
        {120, 164, ">>"},
        {132, 164, "POSITION ="},
        {176, 164, "00"},
        {198, 164, "NEW"},
        {226, 164, "DEL"},
        {8, 177, "MODULE NAME :"},
        {150, 177, "<<"},
        {171, 177, "-"},
        {159, 177, "--"},
        {180, 177, "00"},
        {193, 177, "+"},
        {201, 177, "99"},
        {210, 177, ">>"},
        {39, 82, "TRACK 1"},
        {111, 82, "TRACK 2"},
        {183, 82, "TRACK 3"},
        {255, 82, "TRACK 4"},
        {8, 34, "<<"},
        {52, 34, ">>"},
        {64, 34, "<<"},
        {108, 34, ">>"},
    };
    for (const TextAt& t : texts) {
        const int length = static_cast<int>(std::string(t.text).size());
        EXPECT_EQ(ScreenText(t.x, t.y, length), AsShown(t.text)) << "at " << t.x << ", " << t.y;
    }
}

TEST_F(MainScreenTest, FrameFieldsAndTheEmptyPatternView) {
    StartEmpty();
    EXPECT_EQ(Pixel(0, 0), 15);     // the frame's light corner
    EXPECT_EQ(Pixel(319, 199), 8);  // its dark corner
    EXPECT_EQ(Pixel(2, 100), 7);    // its face
    EXPECT_EQ(Pixel(200, 40), 0);   // inside the empty waveform view
    EXPECT_EQ(Pixel(119, 9), 8);    // the view's sunken edge
    EXPECT_EQ(Pixel(100, 179), 0);  // a module name of zero bytes: an empty field
    EXPECT_EQ(Pixel(64, 175), 8);
    // Row 0 on the centre line; the three lines above it are blank.
    for (int t = 0; t < 4; ++t) {
        EXPECT_EQ(ScreenText(28 + 72 * t, 115, 12, 14), AsShown("--- --      ")) << "track " << t;
        EXPECT_EQ(ScreenText(28 + 72 * t, 91, 12, 15), AsShown(std::string(12, ' '))) << "track " << t;
        EXPECT_EQ(ScreenText(28 + 72 * t, 123, 12, 15), AsShown("--- --      ")) << "track " << t;
        EXPECT_EQ(Pixel(28 + 72 * t, 91), 0);
    }
}

TEST_F(MainScreenTest, CurrentRowBandStaysWholeAfterRepaints) {
    StartEmpty("key down\nkey pgdn\nkey up\nkey home\n");
    // Track 1 holds no cursor; its band is x 97..150, y 113..121.
    for (int x : {97, 98, 150}) {
        for (int y : {113, 114, 121}) EXPECT_EQ(Pixel(x, y), 5) << x << ", " << y;
    }
    EXPECT_EQ(Pixel(96, 113), 8);  // the well's edges on either side
    EXPECT_EQ(Pixel(151, 121), 15);
    EXPECT_EQ(Pixel(97, 112), 0);
    EXPECT_EQ(Pixel(97, 122), 0);
    // The cursor of track 0, note sub-column: x 25..41, behind the text.
    EXPECT_EQ(Pixel(25, 113), 9);
    EXPECT_EQ(Pixel(41, 121), 9);
    EXPECT_EQ(Pixel(42, 113), 5);
    EXPECT_EQ(Pixel(28, 118), 14);  // the dash of "---" stays on top
}

TEST_F(MainScreenTest, FileNameFieldShowsTheFilesOwnNameWhenThePathIsLonger) {
    struct Case {
        const char* argument;
        const char* shown;
    };
    // clang-format off
    const Case cases[] = {
        {"SONG",                          "SONG.MOD"     },
        {"ABCDEFGHI.MOD",                 "ABCDEFGHI.MOD"},  // 13 characters fit whole
        {"/nowhere/ABCDEFGH.MOD",         "ABCDEFGH.MOD" },
        {"/nowhere/A-VERY-LONG-NAME.MOD", "LONG-NAME.MOD"},  // its last 13 characters
    };
    // clang-format on
    for (const Case& c : cases) {
        Script("move 310 150\n");
        RunEditor({"orvane", c.argument});
        const int length = static_cast<int>(std::string(c.shown).size());
        // Centred: x = 260 + 28 + 1 - 2 * length, so a longer caption would start elsewhere.
        EXPECT_EQ(ScreenText(289 - 2 * length, 190, length), AsShown(c.shown)) << c.argument;
    }
}

}  // namespace
