/*
 * Drives the choice bar, the question window and the error box with scripted keys and clicks, then
 * checks the returned item number and single pixels of the 320-wide screen. Script queues input
 * for a call that runs to its answer, while PictureWhileWaiting gives the picture a dialog shows
 * as it waits. Characters are 4 pixels wide and a button is its text plus 8, so the expected
 * columns follow from text lengths. Raised shapes have 15 at the top left and 8 at the bottom
 * right, and a sunken button swaps the two. Whole snapshots check that the windows give back what
 * they covered.
 */
#include "gui/dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui_fixture.h"
#include "platform/headless/headless.h"

namespace {

class DialogsTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        InitMouse();
    }
};

TEST_F(DialogsTest, HotLetterIsTheFirstDigitOrCapital) {
    // Lower-case letters, blanks and bytes above ASCII are passed over, so "eXit" gives X and
    // "\xE9" does not hide the Z. A result of 0 means the item has no hot letter.
    const std::vector<std::pair<std::string, uint8_t>> cases = {
        {"eXit", 'X'}, {" OUI ", 'O'}, {"ANNULER", 'A'}, {"f10", '1'}, {"abc", 0}, {"", 0}, {"-\xE9-Z", 'Z'},
    };
    for (const auto& [item, hot] : cases) EXPECT_EQ(HotLetter(item), hot) << item;
}

TEST_F(DialogsTest, ItemsAreCountedBetweenTheBars) {
    // An empty item between two bars counts, but a bar at the very end adds none: "A||B" is 3,
    // "A|B|" is 2, and "|" alone is one empty item.
    EXPECT_EQ(DrawChoiceBar(0, 0, 1, "A||B"), 3);
    EXPECT_EQ(DrawChoiceBar(0, 20, 1, "A|B|"), 2);
    EXPECT_EQ(DrawChoiceBar(0, 40, 1, "|"), 1);
    // Taken after the bars above are drawn, so any pixel the empty bar touched would show as a
    // change.
    const auto before = Snapshot();
    EXPECT_EQ(DrawChoiceBar(0, 60, 1, ""), 0);
    EXPECT_EQ(ChooseFromBar(0, 60, ""), 0);  // without waiting: there is no input to wait for
    EXPECT_TRUE(ChangedSince(before).empty());
}

TEST_F(DialogsTest, BarButtonsStandTwelvePixelsApartWithTheFirstSunken) {
    // Colour 1 is not used by the buttons, so the gaps between them and the row below can be told
    // from their faces.
    FillRect(0, 150, 319, 170, 1);
    headless::PushKey(13, 0x1C);
    EXPECT_EQ(ChooseFromBar(104, 156, "Next|Previous|eXit"), 1);
    // "Next" takes 4 * 4 + 8 = 24 pixels, 104..127. Twelve free pixels follow, so "Previous"
    // starts at 140 and, 40 wide, ends at 179.
    const std::vector<std::pair<int, int>> buttons = {{104, 127}, {140, 179}, {192, 215}};
    for (size_t k = 0; k < buttons.size(); ++k) {
        const auto [left, right] = buttons[k];
        const bool sunken = k == 0;
        EXPECT_EQ(Pixel(left, 156), sunken ? 8 : 15) << k;
        EXPECT_EQ(Pixel(right, 164), sunken ? 15 : 8) << k;
        EXPECT_EQ(Pixel(left + 1, 157), sunken ? 0 : 7) << k;
        EXPECT_EQ(Pixel(left - 1, 160), 1) << k;
        EXPECT_EQ(Pixel(right + 1, 160), 1) << k;
        // Rows 156..164 belong to the bar, so row 165 keeps the background.
        EXPECT_EQ(Pixel(left, 165), 1) << k;
    }
}

TEST_F(DialogsTest, KeysChooseByHotLetterArrowsEnterAndEsc) {
    struct Case {
        std::string script;
        uint8_t expected;
    };
    // Answers count from 1, and 0 is left for a bar without items. Esc gives the last item
    // wherever the selection stands, and the arrows wrap at both ends: three steps right from item
    // 1 come back to it.
    const std::vector<Case> cases = {
        {"key N", 1},
        {"key n", 1},
        {"key P", 2},
        {"key p", 2},
        {"key X", 3},
        {"key x", 3},
        {"key esc", 3},
        {"key enter", 1},
        {"key E\nkey enter", 1},      // no item's hot letter
        {"key left\nkey enter", 3},   // wraps to the last
        {"key right\nkey enter", 2},  //
        {"key right\nkey right\nkey right\nkey enter", 1},
        {"key f1\nkey up\nkey enter", 1},  // other extended keys change nothing
    };
    for (const Case& c : cases) {
        Script(c.script);
        EXPECT_EQ(ChooseFromBar(104, 156, "Next|Previous|eXit"), c.expected) << c.script;
    }
}

TEST_F(DialogsTest, AClickChoosesTheButtonUnderThePointerOnly) {
    struct Case {
        std::string script;
        uint8_t expected;
    };
    // In the cases where the click must be ignored, "key right" first selects item 2. Enter then
    // gives 2, whereas a click wrongly taken by the first button would give 1.
    const std::vector<Case> cases = {
        {"key right\nclick 130 160\nkey enter", 2},  // between the first two buttons
        {"click 127 164", 1},                        // the first button's bottom-right pixel
        {"click 140 156", 2},
        {"click 215 160", 3},
        {"key right\nclick 104 165\nkey enter", 2},        // the row below the bar
        {"key right\nclick 110 160 right\nkey enter", 2},  // a right click
    };
    for (const Case& c : cases) {
        Script(c.script);
        EXPECT_EQ(ChooseFromBar(104, 156, "Next|Previous|eXit"), c.expected) << c.script;
        // The next script starts with no button held.
        headless::SetMouseButtons(0);
    }
}

TEST_F(DialogsTest, AskChoiceCentresItsWindowOnTheWiderOfQuestionAndChoices) {
    FillPattern();
    const auto original = Snapshot();
    // The question has 30 characters, so the window is 30 * 4 + 8 = 128 wide and starts at (320 -
    // 128) / 2 = 96.
    const auto shown =
        PictureWhileWaiting([] { AskChoice("SAUVEGARDER AVANT DE QUITTER ?", " OUI | NON |ANNULER"); });
    // Window (96, 64, 128, 26), question at (100, 68): "S" begins .##.
    EXPECT_EQ(At(shown, 96, 64), 15);
    EXPECT_EQ(At(shown, 223, 89), 8);
    EXPECT_EQ(At(shown, 95, 64), original[64 * 320 + 95]);
    EXPECT_EQ(At(shown, 224, 89), original[89 * 320 + 224]);
    EXPECT_EQ(At(shown, 100, 68), 7);
    EXPECT_EQ(At(shown, 101, 68), 8);
    // Buttons at 104..131 (sunken), 144..171 and 184..219 on row 78.
    EXPECT_EQ(At(shown, 104, 78), 8);
    EXPECT_EQ(At(shown, 131, 86), 15);
    EXPECT_EQ(At(shown, 144, 78), 15);
    EXPECT_EQ(At(shown, 171, 86), 8);
    EXPECT_EQ(At(shown, 184, 78), 15);
    EXPECT_EQ(At(shown, 219, 86), 8);
    // Just right of the last button the window's face shows, as the window reaches to 223.
    EXPECT_EQ(At(shown, 220, 80), 7);
    // The end of the script closes the window too.
    EXPECT_EQ(OpenWindowCount(), 0);
    EXPECT_EQ(Snapshot(), original);

    // The leading blank in " OUI " does not keep "o" from choosing it, and Esc counts as the last
    // item, ANNULER.
    for (const auto& [key, expected] :
         std::vector<std::pair<std::string, uint8_t>>{{"o", 1}, {"n", 2}, {"a", 3}, {"esc", 3}}) {
        Script("key " + key);
        EXPECT_EQ(AskChoice("SAUVEGARDER AVANT DE QUITTER ?", " OUI | NON |ANNULER"), expected) << key;
        EXPECT_EQ(Snapshot(), original);
        EXPECT_EQ(OpenWindowCount(), 0);
    }
}

TEST_F(DialogsTest, AskChoiceWithAShortQuestionDrawsItsBarPastTheWindowAndGivesAllBack) {
    FillPattern();
    const auto original = Snapshot();
    const auto shown = PictureWhileWaiting([] { AskChoice("ABC", "OUI|NON|ANNULER"); });
    // w = 20 * 5 = 100 at x = 110; the bar runs on to 110 + 8 + 100 - 1 = 217.
    EXPECT_EQ(At(shown, 110, 64), 15);
    EXPECT_EQ(At(shown, 209, 89), 8);
    EXPECT_EQ(At(shown, 109, 64), original[64 * 320 + 109]);
    EXPECT_EQ(At(shown, 210, 64), original[64 * 320 + 210]);
    EXPECT_EQ(At(shown, 217, 86), 8);  // the last button's corner, beyond the window
    // Covers columns 210..217 as well, which the bar drew on outside the window.
    EXPECT_EQ(Snapshot(), original);

    Script("key a");
    EXPECT_EQ(AskChoice("ABC", "OUI|NON|ANNULER"), 3);
    EXPECT_EQ(Snapshot(), original);
}

TEST_F(DialogsTest, ErrorBoxBeepsAndWaitsForOk) {
    const auto shown = PictureWhileWaiting([] { ErrorBox("Not enough memory"); });
    // Window (122, 64, 76, 32); title at 122 + 38 + 1 - 20 = 141, row 66: "<" begins ..#.
    EXPECT_EQ(At(shown, 122, 64), 15);
    EXPECT_EQ(At(shown, 197, 95), 8);
    EXPECT_EQ(At(shown, 121, 64), 0);
    EXPECT_EQ(At(shown, 143, 66), 8);
    EXPECT_EQ(At(shown, 141, 66), 7);
    EXPECT_EQ(At(shown, 127, 74), 8);  // "N" at 126: #.#.
    EXPECT_EQ(At(shown, 126, 74), 8);
    EXPECT_EQ(At(shown, 144, 84), 8);  // the only button, sunken, 144..175
    EXPECT_EQ(At(shown, 175, 92), 15);

    const auto& tones = headless::ToneEvents();
    // An assertion that stops the test, because the lines below index three entries.
    ASSERT_EQ(tones.size(), 3u);
    EXPECT_EQ(tones[0].frequencyHz, 400);
    EXPECT_EQ(tones[1].frequencyHz, 600);
    EXPECT_EQ(tones[2].frequencyHz, 0);
    // The 400 Hz tone lasts 10 ms and the 600 Hz one 20 ms; frequency 0 then ends the sound.
    EXPECT_EQ(tones[1].time - tones[0].time, 10 * headless::UnitsPerMs);
    EXPECT_EQ(tones[2].time - tones[1].time, 20 * headless::UnitsPerMs);
}

TEST_F(DialogsTest, ErrorBoxEndsOnEnterEscOOrAClickAndGivesThePictureBack) {
    FillPattern();
    const auto original = Snapshot();
    // With a single button, "key left" wraps onto the same one, so O still answers. The click
    // falls inside that button.
    for (const std::string script : {"key enter", "key esc", "key o", "key left\nkey O", "click 160 88"}) {
        Script(script);
        ErrorBox("Short");
        EXPECT_EQ(Snapshot(), original) << script;
        headless::SetMouseButtons(0);
    }
}

TEST_F(DialogsTest, ErrorBoxWidthHasAMinimumAndTheMessageIsCut) {
    auto shown = PictureWhileWaiting([] { ErrorBox("Short"); });
    // "Short" would need only 5 * 4 + 8 = 28 pixels, so the minimum of 48 applies, centred at (320
    // - 48) / 2 = 136.
    EXPECT_EQ(At(shown, 136, 64), 15);  // 48 wide at 136
    EXPECT_EQ(At(shown, 183, 95), 8);
    EXPECT_EQ(At(shown, 135, 64), 0);
    // 77 characters, one more than are shown: 76 * 4 + 8 = 312 leaves 4 pixels on each side of the
    // screen.
    shown = PictureWhileWaiting([] { ErrorBox(std::string(75, 'M') + "KX"); });
    EXPECT_EQ(At(shown, 4, 64), 15);  // 76 characters: 312 wide at 4
    EXPECT_EQ(At(shown, 315, 95), 8);
    EXPECT_EQ(At(shown, 3, 64), 0);
    // The 76th character is the last shown: "K" at 8 + 75 * 4, and nothing of "X" after it.
    EXPECT_EQ(At(shown, 308, 74), 8);
    EXPECT_EQ(At(shown, 312, 75), 7);
}

}  // namespace
