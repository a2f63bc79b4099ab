/*
 * Clicks the sequence controls and the "NEW" and "DEL" pattern buttons of the main screen and
 * checks the order table, the patterns and the saved flag. The sequence controls work on the entry
 * at SequencePosition, the pattern buttons on CurrentPattern. Both buttons ask a question first,
 * so their scripts follow the click with an answering key. Patterns carry a marker note, which
 * lets a test see where each one has moved. One test also writes the result to a file and reads it
 * back.
 */
#include "pattern/sequence.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include "gui/widgets.h"
#include "module/mod_reader.h"
#include "module/mod_writer.h"
#include "pattern/editing_fixture.h"
#include "pattern/pattern_view.h"
#include "platform/headless/headless.h"

namespace {

// The sequence controls and the pattern buttons of the main screen.
constexpr const char* ClickMinus = "click 172 179\n";
constexpr const char* ClickPlus = "click 194 179\n";
constexpr const char* ClickBack = "click 153 179\n";
constexpr const char* ClickOn = "click 213 179\n";
constexpr const char* ClickNew = "click 200 166\n";
constexpr const char* ClickDel = "click 230 166\n";

class SequenceTest : public EditorFixture {
protected:
    // The three entries as the display shows them: before, selected, after.
    static std::string Shown() {
        // The neighbour of an entry at either end of the table does not exist and shows as "--".
        return ScreenText(159, 177, 2) + " " + ScreenText(180, 177, 2) + " " + ScreenText(201, 177, 2);
    }

    // A module of count patterns, pattern p marked by the note byte p + 1 in its row 0, track 0.
    static void MarkedPatterns(int count) {
        // Slots from count upwards get marker 0, so nothing is left from an earlier call and a 0
        // below the count means a pattern that was inserted or emptied.
        TheModule->patternCount = static_cast<uint8_t>(count);
        for (int p = 0; p < MaxPatterns; ++p)
            TheModule->patterns[p][0][0].note = static_cast<uint8_t>(p < count ? p + 1 : 0);
    }
    static int Marker(int p) { return TheModule->patterns[p][0][0].note; }
};

struct StepCase {
    int entry;
    const char* control;
    int after;
};

TEST_F(SequenceTest, MinusAndPlusRingThroughThePatternsAndTheEndMark) {
    TheModule->patternCount = 3;
    // With three patterns the ring is 0, 1, 2, 99. An entry beyond the patterns is brought back
    // into it: 5 goes to 99 either way, while 3 minus one is a valid 2. The high values work out
    // as signed bytes: 127 plus one turns negative and gives 99, as 0 minus one does, and 255
    // counts as -1, so plus gives 0.
    const std::vector<StepCase> cases = {
        {2, ClickPlus, 99},  {99, ClickPlus, 0},    {0, ClickMinus, 99}, {99, ClickMinus, 2},
        {1, ClickPlus, 2},   {1, ClickMinus, 0},    {5, ClickPlus, 99},  {5, ClickMinus, 99},
        {3, ClickMinus, 2},  {100, ClickMinus, 2},  {126, ClickPlus, 0}, {127, ClickPlus, 99},
        {255, ClickPlus, 0}, {200, ClickMinus, 99},
    };
    SequencePosition = 4;
    for (const StepCase& c : cases) {
        TheModule->orders[4] = static_cast<uint8_t>(c.entry);
        // The entry above was written directly, so the flag is set by hand to see the effect of
        // the click alone.
        ModuleSaved = true;
        Run(c.control);
        EXPECT_EQ(TheModule->orders[4], c.after) << c.entry << " " << c.control;
        EXPECT_EQ(SequencePosition, 4);
        EXPECT_EQ(ModuleSaved, c.entry == c.after) << c.entry << " " << c.control;
    }
    EXPECT_EQ(TheModule->orders[3], 99);
    EXPECT_EQ(TheModule->orders[5], 99);
}

TEST_F(SequenceTest, ArrowsMoveThePositionAndStopAtBothEnds) {
    TheModule->patternCount = 3;
    TheModule->orders[0] = 1;
    TheModule->orders[1] = 2;
    // The orders were filled in directly. This makes them the starting state, so the saved flag
    // checked at the end depends on the clicks alone.
    BeginEditPath();
    const OrderTable before = TheModule->orders;
    Run(ClickBack);
    EXPECT_EQ(SequencePosition, 0);
    EXPECT_EQ(Shown(), AsShown("-- 01 02"));
    Run(ClickOn);
    EXPECT_EQ(SequencePosition, 1);
    EXPECT_EQ(Shown(), AsShown("01 02 99"));
    Run(ClickOn);
    EXPECT_EQ(Shown(), AsShown("02 99 99"));

    SequencePosition = 127;
    // An entry unlike the end mark lets the display tell position 126 from its neighbour at 127.
    TheModule->orders[126] = 0;
    BeginEditPath();
    Run(ClickOn);
    EXPECT_EQ(SequencePosition, 127);
    EXPECT_EQ(Shown(), AsShown("00 99 --"));
    Run(ClickBack);
    EXPECT_EQ(SequencePosition, 126);
    // Takes back the test's own change, so that the comparison with the table saved earlier sees
    // just what the clicks did.
    TheModule->orders[126] = 99;
    // Moving never stores the entry it carries, nor marks the module changed.
    EXPECT_EQ(TheModule->orders, before);
    EXPECT_TRUE(ModuleSaved);
}

TEST_F(SequenceTest, NewInsertsAnEmptyPatternAndLeavesTheOrders) {
    MarkedPatterns(4);
    TheModule->orders[1] = 1;
    TheModule->orders[2] = 2;
    TheModule->orders[3] = 3;
    SelectPattern(2);
    // The new pattern takes the current number 2, and the former patterns 2 and 3 become 3 and 4.
    // The orders keep their numbers, so entry 2 now names the empty pattern.
    Run(std::string(ClickNew) + "key o\n");
    EXPECT_EQ(TheModule->patternCount, 5);
    EXPECT_EQ(CurrentPattern, 2);
    const std::vector<int> markers = {1, 2, 0, 3, 4, 0};
    for (int p = 0; p < 6; ++p) EXPECT_EQ(Marker(p), markers[p]) << "pattern " << p;
    const std::vector<int> orders = {0, 1, 2, 3, 99};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(TheModule->orders[k], orders[k]);
    EXPECT_FALSE(ModuleSaved);  // the patterns moved: unsaved work
    EXPECT_EQ(ScreenText(28, 115, 3), AsShown("---"));

    // With 59 patterns the last one moves up into slot 59.
    MarkedPatterns(59);
    SelectPattern(58);
    Run(std::string(ClickNew) + "key enter\n");
    EXPECT_EQ(TheModule->patternCount, 60);
    EXPECT_EQ(Marker(58), 0);
    EXPECT_EQ(Marker(59), 59);
    // A tone would mean that the error box had opened, and going from 59 to 60 patterns is still
    // allowed.
    EXPECT_TRUE(headless::ToneEvents().empty());
}

TEST_F(SequenceTest, APatternThatNewMovedPastTheSongIsSavedAndReadBack) {
    // After the insertion there are five patterns, but the highest order entry is still 3. A
    // reader that took the count from the orders alone would find four patterns and lose the last.
    MarkedPatterns(4);
    SongOfOnePattern(TheModule->orders, 0);
    for (int k = 1; k < 4; ++k) TheModule->orders[k] = static_cast<uint8_t>(k);
    SelectPattern(2);
    Run(std::string(ClickNew) + "key o\n");  // pattern 3 moves to 4, which no entry names
    const std::string file = (ScratchDir() / "moved.mod").string();
    ASSERT_TRUE(SaveModuleFile(file, *TheModule));
    const auto reread = std::make_unique<Module>();
    // ClearModule frees the sample blocks it finds in the instruments, so the segments must be 0
    // before it runs.
    std::memset(static_cast<void*>(reread.get()), 0, sizeof(Module));
    ClearModule(*reread);
    ASSERT_TRUE(LoadModuleFile(file, *reread));
    std::filesystem::remove(file);
    EXPECT_EQ(reread->patternCount, 5);
    for (int p = 0; p < 5; ++p)
        EXPECT_EQ(std::memcmp(reread->patterns[p], TheModule->patterns[p], sizeof(Pattern)), 0)
            << "pattern " << p;
    const std::vector<int> orders = {0, 1, 2, 3, 99};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(reread->orders[k], orders[k]) << "entry " << k;
}

TEST_F(SequenceTest, NewWithSixtyPatternsShowsTheErrorAndChangesNothing) {
    MarkedPatterns(60);
    SelectPattern(10);
    auto before = std::make_unique<Module>();
    std::memcpy(static_cast<void*>(before.get()), TheModule, sizeof(Module));
    // The first key answers the question and the second closes the error box that follows. Without
    // it a window would still be open at the end.
    Run(std::string(ClickNew) + "key o\nkey enter\n");
    EXPECT_EQ(std::memcmp(before.get(), TheModule, sizeof(Module)), 0);
    // The error box's beep: 400 Hz, then 600 Hz, then off.
    ASSERT_EQ(headless::ToneEvents().size(), 3u);
    EXPECT_EQ(headless::ToneEvents()[0].frequencyHz, 400);
    EXPECT_EQ(headless::ToneEvents()[1].frequencyHz, 600);
    EXPECT_EQ(OpenWindowCount(), 0);
}

TEST_F(SequenceTest, DelOnTheOnlyTheLastAndAMiddlePattern) {
    // The only pattern is emptied and stays.
    MarkedPatterns(1);
    // This is the last row and track of the pattern, so the check below shows that the emptying
    // reaches the end and not just the marker cell.
    TheModule->patterns[0][63][3].effectCommand = 12;
    Run(std::string(ClickDel) + "key o\n");
    EXPECT_EQ(TheModule->patternCount, 1);
    EXPECT_EQ(Marker(0), 0);
    EXPECT_EQ(TheModule->patterns[0][63][3].effectCommand, 0);

    // The last of three: the count drops and the current number with it.
    MarkedPatterns(3);
    SelectPattern(2);
    Run(std::string(ClickDel) + "key o\n");
    EXPECT_EQ(TheModule->patternCount, 2);
    EXPECT_EQ(CurrentPattern, 1);
    EXPECT_EQ(ScreenText(100, 164, 2), AsShown("01"));

    // A middle one: the ones above move down, slot 59 is emptied.
    MarkedPatterns(60);
    SelectPattern(1);
    Run(std::string(ClickDel) + "key o\n");
    EXPECT_EQ(TheModule->patternCount, 59);
    EXPECT_EQ(CurrentPattern, 1);
    EXPECT_EQ(Marker(0), 1);
    EXPECT_EQ(Marker(1), 3);
    EXPECT_EQ(Marker(58), 60);
    EXPECT_EQ(Marker(59), 0);
    EXPECT_FALSE(ModuleSaved);
}

TEST_F(SequenceTest, AnyAnswerButTheFirstChangesNothing) {
    // The last script moves from the first answer to the next and confirms that one, so Enter
    // alone does not mean yes.
    const std::vector<std::string> answers = {"key n\n", "key a\n", "key esc\n", "key right\nkey enter\n"};
    for (const char* control : {ClickNew, ClickDel}) {
        for (const std::string& answer : answers) {
            // Set up again for each answer, so that a wrongly accepted one cannot affect the cases
            // after it.
            MarkedPatterns(3);
            SelectPattern(1);
            Run(control + answer);
            EXPECT_EQ(TheModule->patternCount, 3) << control << answer;
            EXPECT_EQ(Marker(1), 2) << control << answer;
            EXPECT_EQ(OpenWindowCount(), 0);
        }
    }
}

}  // namespace
