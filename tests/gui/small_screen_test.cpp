// A small screen drawn with the toolkit, checked pixel by pixel against its picture.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "gui_fixture.h"

namespace {

using SmallScreenTest = GuiTest;

TEST_F(SmallScreenTest, ButtonFieldAndRuleMatchTheirPicture) {
    // A raised button "HI", a sunken one-character field beside it, a rule under both.
    DrawButton(2, 2, 16, 9, false, "HI");
    DrawBevel(20, 2, 26, 10, true);
    TextFore = 15;
    TextBack = 0;
    DrawText(22, 4, "1");
    TextFore = 8;
    TextBack = 7;
    HLine(0, 12, 27, 12);

    // . black 0, W white 15, g grey 7, d dark grey 8, r light red 12.
    // "HI" starts at 2 + 8 + 1 - 4 = 7; "1" (4C 44 E0) at 22.
    const std::vector<std::string> picture = {
        "............................",  //
        "............................",  //
        "..WWWWWWWWWWWWWWWW..ddddddd.",  //
        "..Wggggggggggggggd..d.....W.",  //
        "..Wggggdgdgdddgggd..d..W..W.",  //
        "..Wggggdgdggdggggd..d.WW..W.",  //
        "..Wggggdddggdggggd..d..W..W.",  //
        "..Wggggdgdggdggggd..d..W..W.",  //
        "..Wggggdgdgdddgggd..d.WWW.W.",  //
        "..Wggggggggggggggd..d.....W.",  //
        "..dddddddddddddddd..WWWWWWW.",  //
        "............................",  //
        "rrrrrrrrrrrrrrrrrrrrrrrrrrrr",
    };
    const std::map<char, uint8_t> colours = {{'.', 0}, {'W', 15}, {'g', 7}, {'d', 8}, {'r', 12}};
    for (int y = 0; y < static_cast<int>(picture.size()); ++y) {
        std::string got;
        for (int x = 0; x < 28; ++x) {
            char c = '?';
            for (const auto& [symbol, colour] : colours)
                if (Pixel(x, y) == colour) c = symbol;
            got += c;
        }
        EXPECT_EQ(got, picture[y]) << "row " << y;
    }
}

}  // namespace
