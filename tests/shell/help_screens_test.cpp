/*
 * Opens the help window with F1, walks its pages by key and mouse, and reads the drawn text and
 * edges back from the picture. Most tests append their keys to F1, take the picture PictureAfter
 * returns, and look into it with TextIn, At and Plain. Expected text goes through AsShown first,
 * because characters with identical glyphs cannot be told apart on the screen. The pages run from
 * 0 to 19: Next wraps from 19 to 0, while Previous from page 0 goes to the blank page 15.
 */
#include "shell/help_screens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/widgets.h"
#include "pattern/editing_fixture.h"
#include "shown_picture.h"

namespace {

// The helpers share one layout: eleven text lines at y = 64 to 144 in steps of 8, starting at x =
// 72, four pixels a character. A line of 44 characters therefore ends at x = 247, inside the
// panel.
class HelpTest : public EditorFixture {
protected:
    // From page 0, n presses of Enter land on page n, up to 19. Each press ends in a newline, so
    // another key can be appended directly.
    static std::string Enters(int n) {
        std::string keys;
        for (int i = 0; i < n; ++i) keys += "key enter\n";
        return keys;
    }
    // Copies the pixels, so a picture taken earlier stays as it was while the editor draws on.
    static std::vector<uint8_t> Screen() {
        return std::vector<uint8_t>(FrameBuffer(), FrameBuffer() + FrameWidth * FrameRowsAddressable);
    }
    // The line of text at (72, y) reads text.
    static void ExpectLine(const std::vector<uint8_t>& page, int y, const std::string& text) {
        EXPECT_EQ(TextIn(page, 72, y, static_cast<int>(text.size())), AsShown(text)) << text;
    }
    // Nothing is drawn on the panel's rows y..y+5.
    static bool RowEmpty(const std::vector<uint8_t>& page, int y) {
        // x = 69 to 250 leaves out the panel's own edges at 68 and 251, which are not in the plain
        // colour 7.
        return Plain(page, 69, y, 250, y + 5, 7);
    }
};

TEST_F(HelpTest, PageZeroInItsWindowWithTheBar) {
    const auto page = PictureAfter("key f1");
    EXPECT_EQ(At(page, 64, 40), 15);  // window 64..255 x 40..167
    EXPECT_EQ(At(page, 255, 167), 8);
    EXPECT_EQ(TextIn(page, 139, 42, 11), AsShown("ORVANE HELP"));
    EXPECT_EQ(At(page, 68, 52), 15);  // the panel 68..251 x 52..151
    EXPECT_EQ(At(page, 251, 151), 8);
    // Titles are centred on x = 161, so they start at 161 minus two pixels a character: 23
    // characters give 161 - 46 = 115.
    EXPECT_EQ(TextIn(page, 115, 54, 23), AsShown("< COMMANDES GENERALES >"));
    ExpectLine(page, 64, "<F2>/<F3> SAVE/LOAD THE MODULE");
    ExpectLine(page, 72, "        PRESS <F10> TO SELECT MASK");
    ExpectLine(page, 88, "<F4>    PLAY THE CURRENT MODULE");
    ExpectLine(page, 104, "<F5>    PLAY THE CURRENT PATTERN");
    ExpectLine(page, 120, "<Alt-X> QUIT ORVANE");
    // Together with the five lines read above, these six account for all eleven line places of the
    // page.
    for (const int y : {80, 96, 112, 128, 136, 144}) EXPECT_TRUE(RowEmpty(page, y)) << y;
    EXPECT_EQ(TextIn(page, 109, 158, 4), AsShown("NEXT"));  // "Next" sunken at 104..127
    // The window and the panel have 15 in their top left corner; 8 there is what shows the button
    // as sunken.
    EXPECT_EQ(At(page, 104, 156), 8);
    EXPECT_EQ(TextIn(page, 197, 158, 4), AsShown("EXIT"));
}

// Each count relies on F1 opening the help at page 0 again, whatever page the script before it
// reached.
TEST_F(HelpTest, EnterWalksTheSixteenPagesThenOursBackToTheFirst) {
    auto page = PictureAfter("key f1\n" + Enters(1));
    EXPECT_EQ(TextIn(page, 115, 54, 23), AsShown("< COMMANDES GENERALES >"));
    ExpectLine(page, 64, "<xx[-]xx[+]xx> SEQUENCE : ORDRE DES PATTERNS");
    ExpectLine(page, 144, "              DANS LE PATTERN.");

    page = PictureAfter("key f1\n" + Enters(4));
    ExpectLine(page, 72, "<I> xy  : VIBRATO ( X=SPEED, Y=LEVEL )");
    ExpectLine(page, 88, " > < x  : VOLUME SLIDE +-X");
    ExpectLine(page, 144, "<SPACE> REMET A ZERO UNE VALEUR");
    for (const int y : {64, 80, 96, 104, 112, 120, 128, 136}) EXPECT_TRUE(RowEmpty(page, y)) << y;

    page = PictureAfter("key f1\n" + Enters(10));
    EXPECT_EQ(TextIn(page, 127, 54, 17), AsShown("< LE FORMAT MOD >"));
    ExpectLine(page, 128, "+0438H : 4 BYTES : \"M.K.\"");
    // Only the form of this line is checked, a bracket at its start and a closing one somewhere
    // after, so its wording may change.
    const std::string credit = TextIn(page, 72, 136, 44);
    EXPECT_EQ(credit.front(), '(');
    EXPECT_NE(credit.find(')'), std::string::npos);

    page = PictureAfter("key f1\n" + Enters(11));
    // Runs on past the window's right edge, as the page is written.
    ExpectLine(page, 96, "    REPETER POUR LES 4 PISTES : 4 BYTES B0,B1,B2,B3:");

    // Two lines are read and nine must be empty, so a line added to this page fails the test.
    page = PictureAfter("key f1\n" + Enters(13));
    EXPECT_EQ(TextIn(page, 109, 54, 26), AsShown("< LES EFFETS AMIGA (CMD) >"));
    ExpectLine(page, 72, "*0EH : SET FILTER    : 1 = OFF / 0 = ON");
    ExpectLine(page, 80, ".0FH : SET SPEED     : PARAM = NEW SPEED");
    for (const int y : {64, 88, 96, 104, 112, 120, 128, 136, 144}) EXPECT_TRUE(RowEmpty(page, y)) << y;

    page = PictureAfter("key f1\n" + Enters(15));
    EXPECT_TRUE(Plain(page, 69, 53, 250, 150, 7));  // page 15: no title, no lines

    // Next from the blank page 15 goes on to the pages of the newer keys, and from the last
    // of them back to page 0.
    page = PictureAfter("key f1\n" + Enters(16));
    EXPECT_EQ(TextIn(page, 95, 54, 33), AsShown("< AUTRES COMMANDES DE L'EDITEUR >"));
    page = PictureAfter("key f1\n" + Enters(17));
    EXPECT_EQ(TextIn(page, 97, 54, 32), AsShown("< AUTRES COMMANDES DES SAMPLES >"));
    page = PictureAfter("key f1\n" + Enters(18));
    EXPECT_EQ(TextIn(page, 117, 54, 22), AsShown("< COMPOSER EN JOUANT >"));
    page = PictureAfter("key f1\n" + Enters(19));
    EXPECT_EQ(TextIn(page, 121, 54, 20), AsShown("< PLAYING THE KEYS >"));
    page = PictureAfter("key f1\n" + Enters(20));
    ExpectLine(page, 64, "<F2>/<F3> SAVE/LOAD THE MODULE");
}

// The four pages are gathered into one string, so a key may move between them without failing the
// test. The newline after each line keeps a key from matching across two lines.
TEST_F(HelpTest, OurPagesNameEveryNewerKey) {
    std::string text;
    for (const int n : {16, 17, 18, 19}) {
        const auto page = PictureAfter("key f1\n" + Enters(n));
        for (int y = 64; y <= 144; y += 8) text += TextIn(page, 72, y, 44) + "\n";
        // Nothing runs past the panel, whose right edge is x = 251.
        EXPECT_TRUE(Plain(page, 248, 64, 250, 150, 7)) << n;
    }
    for (const char* key :
         {"<CTRL-Z>",     "<CTRL-R>",    "<ALT-0>",      "<ALT-9>",       "<ALT-P>",     "<CTRL-KU>",
          "<CTRL-KD>",    "<ALT-Q>",     "<ALT-A>",      "<CTRL-Q>",      "<CTRL-A>",    "<ALT-C>",
          "<ALT-V>",      "<CTRL-C>",    "<CTRL-V>",     "<SHIFT-F4>",    "<SHIFT-F5>",  "<ALT-W>",
          "RIGHT BUTTON", "<CTRL-S>",    "<X> CUT",      "<C> COPY",      "<V> PASTE",   "<K> CROP",
          "<R> REVERSE",  "<I> FADE IN", "<O> FADE OUT", "<N> NORMALISE", "<CTRL-LEFT>", "<CTRL-RIGHT>",
          "<ALT-N>",      "<ALT-K>",     "<ALT-U>",      "<ALT-J>",       "<ALT-Y>",     "<ALT-H>",
          "<ALT-D>"})
        EXPECT_NE(text.find(AsShown(key)), std::string::npos) << key;
}

// Sixteen presses reach page 16 and P steps back to 15, so the older and newer pages join in both
// directions.
TEST_F(HelpTest, PreviousFromOurFirstPageIsTheBlankPage) {
    const auto page = PictureAfter("key f1\n" + Enters(16) + "key p");
    EXPECT_TRUE(Plain(page, 69, 53, 250, 150, 7));
}

TEST_F(HelpTest, TheBlockPageNamesCtrlYForTheLineDelete) {
    // The 4x6 Y (rows X.X. three times, then .X.. twice) is read as itself, not as the V.
    const auto page = PictureAfter("key f1\n" + Enters(5));
    ExpectLine(page, 80, "<CTRL - KB> MARQUAGE DEBUT DE BLOC");
    ExpectLine(page, 128, "<CTRL - Y> SUPPRIMME UNE LIGNE");
    // The line checks above could not tell the letters apart: if Y had the glyph of V, AsShown
    // would turn both into V and they would still pass. Only this comparison would then fail.
    EXPECT_NE(TextIn(page, 72, 128, 10), AsShown("<CTRL - V>"));
}

// The three ways are the P key, moving from Next to the neighbouring button and pressing Enter,
// and a mouse click.
TEST_F(HelpTest, PreviousFromPageZeroIsTheBlankPage) {
    for (const std::string keys : {"key p", "key right\nkey enter", "click 150 160"}) {
        const auto page = PictureAfter("key f1\n" + keys);
        EXPECT_TRUE(Plain(page, 69, 53, 250, 150, 7)) << keys;
        // Button state must not carry over from the click into the next script.
        headless::SetMouseButtons(0);
    }
    const auto page = PictureAfter("key f1\nkey p\nkey p\nkey n\nkey p");
    ExpectLine(page, 64, "- LES SAMPLES -");  // 15, 14, 15, then 14 again
    EXPECT_TRUE(RowEmpty(page, 72));
}

// The loop compares the whole addressable picture after each way out, including Exit from a page
// deep in the help. All four run in the same editor, so anything one of them left behind would
// also show in the next.
TEST_F(HelpTest, ExitGivesBackTheMainScreenExactly) {
    const auto before = Screen();
    for (const std::string& keys : std::vector<std::string>{"key esc", "key x", Enters(11) + "key esc",
                                                            "key n\nclick 200 160\nmove 0 0"}) {
        const RunEnd end = Run("key f1\n" + keys);
        EXPECT_FALSE(end.exited);
        EXPECT_EQ(Screen(), before) << keys;
        EXPECT_EQ(OpenWindowCount(), 0);
        headless::SetMouseButtons(0);
    }
    // Reading the help must not mark the song as changed.
    EXPECT_TRUE(ModuleSaved);
}

// Stricter than the search over all the newer pages: these keys must stand on page 18 itself.
TEST_F(HelpTest, ThePageOfComposingWhileItPlaysNamesItsKeys) {
    const auto page = PictureAfter("key f1\n" + Enters(18));
    std::string text;
    for (int y = 64; y <= 144; y += 8) text += TextIn(page, 72, y, 44) + "\n";
    EXPECT_TRUE(Plain(page, 248, 64, 250, 150, 7));
    for (const char* key :
         {"<CTRL-F4>", "<CTRL-F5>", "<ESC>", "<CTRL-F7>", "<CTRL-F6>", "<ALT-M>", "<ALT-S>", "<INS>",
          "<SHIFT-INS>", "<SHIFT-DEL>", "<ALT-L>", "<ALT-I>", "<CTRL-F8>", "<CTRL-F9>"})
        EXPECT_NE(text.find(AsShown(key)), std::string::npos) << key;
}

}  // namespace
