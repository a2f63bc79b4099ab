/*
 * Runs EditLine under scripted or pushed keys and checks the edited string, the return value and
 * the pixels of the field. Where the screen matters, the picture is taken while EditLine still
 * waits for a key, then compared with the same text drawn afresh elsewhere. The other tests end
 * the edit with Enter or Esc and look at what it leaves behind.
 */
#include "gui/text_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui_fixture.h"

namespace {

constexpr int FieldX = 20;
constexpr int FieldY = 30;

class TextInputTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // The field and the reference text in FieldShows are both drawn in these global colours,
        // so the two can be compared pixel by pixel.
        TextFore = 15;
        TextBack = 0;
    }

    // The field's cells as shown in picture equal view drawn by DrawText with the cursor glyph
    // over cell cursorCell (from 1).
    static bool FieldShows(const std::vector<uint8_t>& picture, const std::string& view, int cursorCell,
                           char glyph) {
        // The picture is a copy taken earlier, so drawing the reference on the live screen can't
        // alter it. The same x keeps the columns aligned.
        constexpr int ScratchY = 150;
        DrawText(FieldX, ScratchY, view);
        // Cells are 4 pixels wide: cell 4 starts at 20 + 4 * 3 = 32. The glyph has to be drawn
        // after the view to lie over it.
        DrawText(static_cast<int16_t>(FieldX + 4 * (cursorCell - 1)), ScratchY, std::string(1, glyph));
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 4 * static_cast<int>(view.size()); ++x)
                if (At(picture, FieldX + x, FieldY + y) != Pixel(FieldX + x, ScratchY + y)) return false;
        return true;
    }
};

TEST_F(TextInputTest, KeysEditTheTextAndMoveTheCursor) {
    const std::string twenty = "ABCDEFGHIJKLMNOPQRST";
    std::string sixteenLefts = "key end";
    // End leaves the cursor in cell 16 with "F" in cell 1; fifteen Lefts reach cell 1 and the
    // sixteenth brings "E" into view.
    for (int i = 0; i < 16; ++i) sixteenLefts += "\nkey left";
    // view is the visible part of the text and cursor a cell of the field, not an index into the
    // text.
    struct Case {
        std::string text;
        std::string script;
        int width;
        std::string expected;
        std::string view;
        int cursor;
        char glyph;
    };
    const std::vector<Case> cases = {
        {"", "type abc", 16, "ABC", "ABC", 4, '_'},
        {"", "key right", 16, "", "", 2, '_'},
        {"", "key right\ntype X", 16, " X", " X", 3, '_'},
        {"", "type abcdefghijklmnop", 16, "ABCDEFGHIJKLMNOP", "BCDEFGHIJKLMNOP", 16, '_'},
        {"", "type abcdefghijklmnopq", 16, "ABCDEFGHIJKLMNOPQ", "CDEFGHIJKLMNOPQ", 16, '_'},
        {"HELLO", "key end", 16, "HELLO", "HELLO", 6, '_'},
        {"", "key end", 16, "", "", 2, '_'},
        {twenty, "key end", 16, twenty, "FGHIJKLMNOPQRST", 16, '_'},
        {twenty, "key end\nkey home", 16, twenty, "ABCDEFGHIJKLMNOP", 1, '_'},
        // Left from cell 1 scrolls the view back by one character.
        {twenty, sixteenLefts, 16, twenty, "EFGHIJKLMNOPQRST", 1, '_'},
        {"HELLO", "key backspace", 16, "HELLO", "HELLO", 1, '_'},
        {"HELLO", "key right\nkey right\nkey backspace", 16, "HLLO", "HLLO", 2, '_'},
        {"HELLO", "key del", 16, "ELLO", "ELLO", 1, '_'},
        {"AB", "key right\nkey right\nkey right\nkey del", 16, "AB", "AB", 4, '_'},
        {"AB", "key right\nkey right\nkey right\nkey right\nkey backspace", 16, "AB", "AB", 4, '_'},
        {"HELLO", "key ins\ntype j", 16, "JELLO", "JELLO", 2, '@'},
        {"AB", "key ins\nkey right\nkey right\nkey right\ntype X", 16, "AB X", "AB X", 5, '@'},
        {"HELLO", "key ins\nkey ins\ntype j", 16, "JHELLO", "JHELLO", 2, '_'},
        {"", "type a\nkey tab\ntype b", 16, "AB", "AB", 3, '_'},
        {"", "click 24 32\ntype a", 16, "A", "A", 2, '_'},  // the mouse is not read
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        // No script here ends the edit, so text must already hold each change while EditLine is
        // waiting.
        const auto shown =
            PictureWhileWaiting([&] { EditLine(FieldX, FieldY, c.width, true, text); }, c.script);
        EXPECT_EQ(text, c.expected) << c.script;
        std::string view = c.view;
        // Padding to the full width makes leftovers count as errors: after "HELLO" becomes "HLLO",
        // cell 5 must be blank.
        view.resize(static_cast<size_t>(c.width), ' ');
        EXPECT_TRUE(FieldShows(shown, view, c.cursor, c.glyph)) << c.script;
        headless::SetMouseButtons(0);
    }
}

TEST_F(TextInputTest, CharactersOutsideTheFontNeverEnter) {
    std::string text;
    // 0x60 and 0x7B lie just outside a to z; of all these only 0x61 gets in, as a capital.
    for (const int c : {0x61, 0x60, 0x7B, 0x7E, 0x7F, 0xE9, 9, 1})
        headless::PushKey(static_cast<uint8_t>(c), 0);
    headless::PushKey(13, 0x1C);
    EXPECT_TRUE(EditLine(FieldX, FieldY, 16, true, text));
    EXPECT_EQ(text, "A");
}

TEST_F(TextInputTest, AFullTextLosesItsLastCharacterOnInsert) {
    std::string text(254, 'A');
    // The text is now 255 characters long, with the Z marking the one that must drop off.
    text += 'Z';
    Script("type b\nkey enter");
    EXPECT_TRUE(EditLine(FieldX, FieldY, 16, true, text));
    EXPECT_EQ(text, "B" + std::string(254, 'A'));
}

// Only the return value tells Enter (true) from Esc (false). A caller that wants Esc to undo must
// edit a copy.
TEST_F(TextInputTest, EnterAndEscBothKeepTheChanges) {
    std::string text = "OLD";
    Script("key del\ntype new\nkey esc");
    EXPECT_FALSE(EditLine(FieldX, FieldY, 16, true, text));
    EXPECT_EQ(text, "NEWLD");
    Script("key end\ntype 1\nkey enter");
    EXPECT_TRUE(EditLine(FieldX, FieldY, 16, true, text));
    EXPECT_EQ(text, "NEWLD1");
    // The field keeps the text without the cursor (cell 7), in the colours it was given.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(Pixel(FieldX + 24 + x, FieldY + y), 0);
    EXPECT_EQ(TextFore, 15);
    EXPECT_EQ(TextBack, 0);
}

// With scrolling off, the width also limits the length: End stops at cell 4, and the X typed there
// ends the text.
TEST_F(TextInputTest, WithoutScrollingTheTextIsCutToTheField) {
    std::string text = "ABCDEF";
    const auto shown =
        PictureWhileWaiting([&] { EditLine(FieldX, FieldY, 4, false, text); }, "key end\ntype x");
    EXPECT_EQ(text, "ABCX");
    EXPECT_TRUE(FieldShows(shown, "ABCX", 4, '_'));
}

TEST_F(TextInputTest, TheCursorShowsFor200MsAndHidesFor150) {
    // A picture is 1/70 s: 10 pictures are 143 ms, 17 are 243 ms, 26 are 371 ms.
    const std::vector<std::pair<int, bool>> cases = {{10, true}, {17, false}, {26, true}};
    for (const auto& [pictures, visible] : cases) {
        std::string text = "AB";
        const auto shown = PictureWhileWaiting([&] { EditLine(FieldX, FieldY, 16, true, text); },
                                               "wait " + std::to_string(pictures));
        // The cursor's underscore in cell 1, under the "A".
        EXPECT_EQ(At(shown, FieldX + 1, FieldY + 5) == 15, visible) << pictures;
    }
}

}  // namespace
