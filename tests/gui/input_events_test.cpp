#include "gui/input_events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui_fixture.h"
#include "platform/common/input_state.h"
#include "platform/headless/headless.h"
#include "platform/input.h"
#include "platform/video.h"

namespace {

class InputEventsTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        InitMouse();
    }
};

class NoMouseTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // The mouse must be gone before InitMouse runs, so that the toolkit starts up without one.
        headless::SetMousePresent(false);
        InitMouse();
    }
};

TEST_F(InputEventsTest, KeysAndButtonsGiveTheirEventCodes) {
    struct Case {
        uint8_t character, scanCode;
        EventCode expected;
    };
    // A key with a character gives that character. With character 0 the code is 1000 plus the scan
    // code, so 0x3B (59) gives 1059. 0xE1 must come out as 225 and not as a negative number.
    const std::vector<Case> keys = {
        {13, 0x1C, 13},  {27, 0x01, 27},  {'a', 0x1E, 'a'}, {0, 0x3B, 1059},
        {0, 0x2D, 1045}, {0, 0x4B, 1075}, {0, 0x69, 1105},  {0xE1, 0x00, 0xE1},
    };
    for (const Case& c : keys) {
        headless::PushKey(c.character, c.scanCode);
        EXPECT_EQ(PollEvent(), c.expected) << int{c.character} << "/" << int{c.scanCode};
    }
    // The event is 2000 plus the button bits, so both buttons together give 2003. The key queue is
    // empty by now, which matters because a waiting key would be reported first.
    for (const auto& [buttons, expected] :
         std::vector<std::pair<uint8_t, EventCode>>{{1, 2001}, {2, 2002}, {3, 2003}}) {
        headless::SetMouseButtons(buttons);
        EXPECT_EQ(PollEvent(), expected);
    }
}

TEST_F(InputEventsTest, AKeyWinsOverAHeldButtonWhichThenRepeats) {
    headless::SetMouseButtons(1);
    headless::PushKey('x', 0x2D);
    EXPECT_EQ(PollEvent(), 'x');
    EXPECT_EQ(PollEvent(), LeftClick);
    const uint64_t pictures = headless::PicturesShown();
    EXPECT_EQ(PollEvent(), LeftClick);
    EXPECT_GE(headless::PicturesShown(), pictures + 1);  // each event costs a retrace
}

TEST_F(InputEventsTest, PollEventFollowsThePointerAndLocatesTheClick) {
    FillPattern();
    const auto original = Snapshot();
    // The pauses let the pointer be drawn at two overlapping places before the click, so a
    // background saved or restored in the wrong order would leave marks on the pattern.
    Script("move 50 60\nwait 2\nmove 53 61\nwait 2\nclick 130 100");
    EXPECT_EQ(PollEvent(), LeftClick);
    EXPECT_EQ(Snapshot(), original);  // the pointer left no trail behind its moves
    EXPECT_EQ(PointerX, 130);
    EXPECT_EQ(PointerY, 100);
    EXPECT_TRUE(MouseIn(130, 100, 130, 100));
    EXPECT_FALSE(MouseIn(131, 100, 140, 110));
}

TEST_F(InputEventsTest, ATimedPollEndsWhenItsTimeIsUsedUp) {
    // 70 units of virtual time a millisecond; the script's wait ends just after the time.
    Script("wait 71\n");
    int left = 1000;
    uint64_t start = headless::Now();
    // The time left is passed by reference and counted down in milliseconds. The script has to
    // outlast it, or the poll would end in ScriptEnded instead of TimedOut.
    EXPECT_EQ(PollEventOrDropWithin(left), TimedOut);
    EXPECT_EQ(left, 0);
    EXPECT_GE(headless::Now() - start, 1000u * 70u);
    EXPECT_LE(headless::Now() - start, 1030u * 70u);

    // A key before the time is up is the event, and the rest of the time stays.
    Script("wait 7\nkey a\n");
    left = 1000;
    start = headless::Now();
    EXPECT_EQ(PollEventOrDropWithin(left), 'a');
    // By the scale above, a wait of 71 is a little over 1000 ms, so a wait of 7 is about 100 ms
    // and some 900 should be left.
    EXPECT_GE(left, 850);
    EXPECT_LE(left, 1000 - 90);

    // Moving the pointer does not stretch the time: each move waits for a picture.
    std::string moves;
    // Thirty moves at one picture each use up about 430 of the 500 ms. If a move started the time
    // again, the poll would run to about 930 ms and break the limit below.
    for (int i = 0; i < 30; ++i) moves += "move " + std::to_string(10 + i) + " 10\n";
    Script(moves + "wait 200\n");
    left = 500;
    start = headless::Now();
    EXPECT_EQ(PollEventOrDropWithin(left), TimedOut);
    EXPECT_LE(headless::Now() - start, 560u * 70u);
}

TEST_F(InputEventsTest, WaitMouseReleaseWaitsUntilTheButtonsAreUp) {
    headless::SetMouseButtons(1);
    Script("wait 3\nrelease left");
    WaitMouseRelease();
    EXPECT_EQ(GetMouseButtons(), 0);
    EXPECT_GE(headless::PicturesShown(), 3u);
}

TEST_F(InputEventsTest, KeysTypedWhileAButtonIsHeldWaitForTheReleaseAndThenArrive) {
    Script("press\nwait 2\nkey a\nkey shift+b\nrelease\nkey c\n");
    EXPECT_EQ(PollEvent(), LeftClick);
    // The keys typed during the hold must survive this wait, as the next polls expect them in the
    // order they were typed.
    WaitMouseRelease();
    EXPECT_EQ(GetMouseButtons(), 0);
    EXPECT_EQ(PollEvent(), 'a');
    EXPECT_FALSE(platform::ShiftState());
    EXPECT_EQ(PollEvent(), 'B');
    EXPECT_TRUE(platform::ShiftState()) << "Shift goes with its own key, read after the release";
    EXPECT_EQ(PollEvent(), 'c');
    EXPECT_FALSE(platform::ShiftState());
}

TEST_F(InputEventsTest, ShiftIsThatOfTheKeyReadUntilNoKeyIsLeft) {
    // A backend that keeps Shift with each buffered key (the window's) reports the key's own
    // Shift while it is the one read, whatever the Shift keys do now; with no key read, the
    // Shift keys as they are.
    struct Case {
        int shiftOfKeyRead;  // -1: none read
        uint8_t shiftKeys;
        bool shift;
    };
    const Case cases[] = {{-1, 0, false}, {-1, 1, true}, {0, 1, false}, {1, 0, true}, {1, 1, true}};
    for (const Case& c : cases) {
        platform::detail::Input.shiftOfKeyRead = c.shiftOfKeyRead;
        platform::detail::Input.shiftKeys = c.shiftKeys;
        EXPECT_EQ(platform::ShiftState(), c.shift) << c.shiftOfKeyRead << " " << int{c.shiftKeys};
    }
    platform::detail::ResetInput();
}

// The driver counts columns in steps of half a pixel, so column 100 is raw 200, while rows are the
// same in both.
TEST_F(InputEventsTest, SetMousePosMovesTheDriverToTwiceTheColumn) {
    SetMousePos(100, 50);
    EXPECT_EQ(GetMouseRawX(), 200);
    EXPECT_EQ(GetMouseRawY(), 50);
    EXPECT_EQ(MouseX(), 100);
    EXPECT_EQ(MouseY(), 50);
    EXPECT_EQ(PointerX, 100);
    headless::SetMouseScreenPos(319, 199);
    EXPECT_EQ(MouseX(), 319);
    EXPECT_EQ(MouseY(), 199);
    EXPECT_EQ(PointerX, 100);  // only a wait reads the driver into the pointer
}

TEST_F(InputEventsTest, InitMouseReportsTheButtonsAndLeavesThePictureModeByte) {
    EXPECT_TRUE(MousePresent);
    EXPECT_EQ(InitMouse(), 2);
    EXPECT_EQ(platform::BiosVideoModeByte(), 0x13);
}

TEST_F(NoMouseTest, TheVirtualPointerStaysWhereSetMousePosPutIt) {
    EXPECT_FALSE(MousePresent);
    // The place is clamped to the screen: 400 becomes 319 and -5 becomes 0.
    SetMousePos(400, -5);
    EXPECT_EQ(PointerX, 319);
    EXPECT_EQ(PointerY, 0);
    EXPECT_EQ(MouseX(), 319);
    EXPECT_EQ(MouseY(), 0);
    EXPECT_TRUE(MouseIn(300, 0, 319, 10));
    WaitMouseRelease();  // returns at once

    headless::SetMouseButtons(1);
    headless::PushKey('q', 0x10);
    EXPECT_EQ(PollEvent(), 'q');
    EXPECT_EQ(PointerX, 319);

    // Waiting, the pointer is shown at the stored place: its outline runs down column 319.
    FillRect(0, 0, 319, 203, 3);
    // The button set above is still down. Without a mouse it must not count, so the poll finds no
    // event and runs until the script ends.
    EXPECT_THROW(PollEvent(), headless::ScriptEnded);
    for (int y = 0; y <= 9; ++y) EXPECT_EQ(Pixel(319, y), 8) << y;
    EXPECT_EQ(Pixel(319, 10), 3);
    EXPECT_EQ(Pixel(0, 1), 3);  // nothing wrapped onto the next row
}

TEST_F(NoMouseTest, ButtonsPressedWithoutAMouseAreNeverSeen) {
    headless::SetMouseButtons(3);
    EXPECT_EQ(platform::MouseButtons(), 0);
    EXPECT_EQ(GetMouseButtons(), 0);
    EXPECT_EQ(platform::MouseReset(), 0);
    // A press, a release and a click of the script give no event: the key after them is the
    // first.
    Script("press\nwait 1\nrelease\nclick 10 10\nkey z\n");
    EXPECT_EQ(PollEvent(), 'z');
}

TEST_F(InputEventsTest, MouseInIncludesBothCorners) {
    SetMousePos(10, 10);
    EXPECT_TRUE(MouseIn(10, 10, 10, 10));
    EXPECT_TRUE(MouseIn(0, 0, 10, 10));
    EXPECT_FALSE(MouseIn(11, 10, 20, 20));
    EXPECT_FALSE(MouseIn(12, 0, 8, 20));  // x1 > x2 is never hit
    SetMousePos(11, 10);
    EXPECT_FALSE(MouseIn(10, 10, 10, 10));
}

TEST_F(InputEventsTest, PointerAtTheBottomRightIsClippedAndPutBackExactly) {
    FillPattern();
    const auto original = Snapshot();
    SetMousePos(315, 195);
    // The exception passes through before the pointer is hidden, so its pixels can still be read
    // from the buffer.
    EXPECT_THROW(WaitInput(), headless::ScriptEnded);  // stops while the pointer is shown
    // Image rows 0..4, columns 0..4 of the pointer land on 315..319 x 195..199.
    const uint8_t image[5][5] = {
        {8, 8, 0, 0, 0}, {8, 15, 8, 0, 0}, {8, 15, 15, 8, 0}, {8, 15, 15, 15, 8}, {8, 15, 15, 15, 15},
    };
    std::vector<Point> expected;
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 5; ++column)
            if (image[row][column] != 0) {
                const int x = 315 + column;
                const int y = 195 + row;
                EXPECT_EQ(Pixel(x, y), image[row][column]) << x << "," << y;
                if (original[y * 320 + x] != image[row][column]) expected.push_back({x, y});
            }
    EXPECT_EQ(ChangedSince(original), expected);  // no undisplayed row, no wrap to column 0
    DrawPointer(false);
    EXPECT_EQ(Snapshot(), original);
}

TEST_F(InputEventsTest, PointerOffTheTopLeftShowsItsVisiblePartAndTouchesNothingElse) {
    FillPattern();
    const auto original = Snapshot();
    // Half off the corner: screen (0, 0) is image pixel (5, 3).
    PointerX = -5;
    // An image pixel is the screen place minus the pointer's place: screen (1, 2) is image (1 + 5,
    // 2 + 3) = (6, 5).
    PointerY = -3;
    DrawPointer(true);
    EXPECT_EQ(Pixel(0, 0), original[0]);  // image (5, 3) is transparent
    EXPECT_EQ(Pixel(0, 1), 8);            // image (5, 4)
    EXPECT_EQ(Pixel(0, 2), 15);           // image (5, 5)
    EXPECT_EQ(Pixel(1, 2), 8);            // image (6, 5)
    DrawPointer(false);
    EXPECT_EQ(Snapshot(), original);

    // Wholly off the screen: nothing is drawn, saved or put back.
    for (const auto& [x, y] :
         std::vector<std::pair<int16_t, int16_t>>{{-20, 5}, {5, -30}, {400, 5}, {5, 300}}) {
        PointerX = x;
        PointerY = y;
        DrawPointer(true);
        EXPECT_EQ(Snapshot(), original) << x << "," << y;
        // Hiding after an off-screen show must not put back the background saved for an earlier
        // place.
        DrawPointer(false);
        EXPECT_EQ(Snapshot(), original) << x << "," << y;
    }
}

TEST_F(InputEventsTest, PointerHiddenTwiceRestoresOnlyOnce) {
    FillPattern();
    const auto original = Snapshot();
    SetMousePos(100, 100);
    DrawPointer(true);
    EXPECT_EQ(Pixel(100, 100), 8);
    DrawPointer(false);
    // The fill covers the place where the pointer was. A second restore would bring the old
    // pattern back over it.
    FillRect(100, 100, 108, 110, 2);
    const auto drawn = Snapshot();
    DrawPointer(false);
    EXPECT_EQ(Snapshot(), drawn);
    EXPECT_NE(drawn, original);
}

TEST_F(InputEventsTest, DrawSpriteSkipsTransparentPixelsAndTheScreenEdges) {
    FillRect(0, 0, 319, 203, 3);
    const auto before = Snapshot();
    const uint8_t image[2 * 3] = {1, 0, 2, 0, 4, 5};
    // Image column c lands on screen column c - 1. The 1 falls off the left edge, the 0 at column
    // 0 is transparent, and only the 2 is drawn. Row 200 is stored but not displayed, and sprites
    // stop before it.
    DrawSprite(image, -1, 199, 3, 2);  // column -1 and row 200 fall off
    EXPECT_EQ(ChangedSince(before), (std::vector<Point>{{1, 199}}));
    EXPECT_EQ(Pixel(1, 199), 2);
}

TEST_F(InputEventsTest, RawKeyboardRecordsMakeBreakAndPrefixBytes) {
    InstallKeyboard();
    EXPECT_EQ(LastScanCode, 255);
    EXPECT_FALSE(platform::KeyPressed());
    headless::SendRawBytes({0x01});
    EXPECT_EQ(LastScanCode, 1);
    // A key going up sends its own code plus 128, so 1 becomes 129.
    headless::SendRawBytes({0x81});
    EXPECT_EQ(LastScanCode, 129);
    headless::SendRawBytes({0xE0});
    EXPECT_EQ(LastScanCode, 0xE0);
    headless::SendRawBytes({0x48});
    EXPECT_EQ(LastScanCode, 0x48);
}

TEST_F(InputEventsTest, RawKeyboardSeesAScriptedEscGoDownAndUp) {
    InstallKeyboard();
    Script("key esc");
    std::vector<uint8_t> seen;
    try {
        for (int i = 0; i < 20; ++i) {
            WaitRetrace(1);
            // The byte is sampled once per picture and kept only when it changes, so a key held
            // over several pictures is listed once.
            if (seen.empty() || seen.back() != LastScanCode) seen.push_back(LastScanCode);
        }
    } catch (const headless::ScriptEnded&) {
    }
    EXPECT_EQ(seen, (std::vector<uint8_t>{1, 129}));
}

uint8_t OtherHandlerByte = 0;
void OtherHandler(uint8_t portByte) {
    OtherHandlerByte = portByte;
}

TEST_F(InputEventsTest, InstallingTwiceOnlyResetsAndOneRemoveRestoresThePrevious) {
    platform::SetRawKeyHandler(OtherHandler);
    InstallKeyboard();
    headless::SendRawBytes({0x1C});
    EXPECT_EQ(LastScanCode, 0x1C);
    // The second install must not take the toolkit's own handler for the previous one, or
    // RemoveKeyboard would put that back instead of OtherHandler.
    InstallKeyboard();
    EXPECT_EQ(LastScanCode, 255);
    RemoveKeyboard();
    EXPECT_EQ(platform::GetRawKeyHandler(), &OtherHandler);
    RemoveKeyboard();
    EXPECT_EQ(platform::GetRawKeyHandler(), &OtherHandler);
    headless::SendRawBytes({0x39});
    EXPECT_EQ(OtherHandlerByte, 0x39);
    EXPECT_EQ(LastScanCode, 255);
    // RemoveKeyboard in the fixture's TearDown has nothing left to undo, so the test clears its
    // own handler to keep it from reaching later tests.
    platform::SetRawKeyHandler(nullptr);
}

// The fixture's TearDown calls RemoveKeyboard after every test, including those that installed
// nothing, so such a call must leave the current handler alone.
TEST_F(InputEventsTest, RemoveWithoutInstallDoesNothing) {
    platform::SetRawKeyHandler(OtherHandler);
    RemoveKeyboard();
    EXPECT_EQ(platform::GetRawKeyHandler(), &OtherHandler);
    platform::SetRawKeyHandler(nullptr);
}

}  // namespace
