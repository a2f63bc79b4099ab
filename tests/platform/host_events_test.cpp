// The event queue the backends on the real clock share, over a host of the test's own: a clock
// the test sets, events the test posts.
#include "platform/common/host_events.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/common/input_state.h"
#include "platform/input.h"
#include "support/headless_test.h"

namespace {

// The fake clock in milliseconds. BackendNowMs hands it out, BackendSleep moves it to the
// deadline, and the tests add to it by hand, so the 70-a-second picture arithmetic below can be
// checked to the millisecond.
double FakeNowMs = 0;
bool FakeCountsPictures = false;
int FakePresents = 0;

}  // namespace

namespace platform::detail {

double BackendNowMs() {
    return FakeNowMs;
}
bool BackendTakeEvents() {
    return true;
}
void BackendPresentPicture() {
    ++FakePresents;
}
bool BackendPictureShown() {
    return true;
}
// Sleeping takes no real time: the clock lands exactly on the deadline. That is why a test can
// compare FakeNowMs with an exact number after a wait.
void BackendSleep(double deadlineMs, double, bool) {
    FakeNowMs = deadlineMs;
}
void BackendAfterPump(double) {}
// Chooses how a held release is measured: false lets the clock alone free it, true makes it wait
// for pictures shown.
bool BackendHoldCountsPictures() {
    return FakeCountsPictures;
}
void BackendWaitsForInput() {}

}  // namespace platform::detail

namespace {

using platform::detail::HostEvent;
using platform::detail::Input;

// The fakes and the event queue are globals shared by the tests, so each test starts again at 1000
// ms, with no pictures counted and the queue reset.
class HostEvents : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        FakeNowMs = 1000;
        FakeCountsPictures = false;
        FakePresents = 0;
        platform::detail::ResetHostEvents();
    }
};

// `bit` is a mask, not an index: posting bit 2 leaves Input.buttons at 2.
HostEvent Button(uint8_t bit, bool down) {
    HostEvent ev;
    ev.kind = HostEvent::Button;
    ev.bit = bit;
    ev.down = down;
    return ev;
}

// For a printable key this is only half of the input. Its character comes in a Text event posted
// after it, so a test that wants a buffered "a" posts both.
HostEvent Key(uint8_t make, bool down) {
    HostEvent ev;
    ev.kind = HostEvent::Key;
    ev.key.make = make;
    ev.down = down;
    return ev;
}

HostEvent Text(const char* text) {
    HostEvent ev;
    ev.kind = HostEvent::Text;
    ev.text = text;
    return ev;
}

// A namespace-level vector because the handler is a plain function with no context argument. SetUp
// does not empty it, so the test that uses it does.
std::vector<uint8_t> RawBytes;
void RecordRaw(uint8_t portByte) {
    RawBytes.push_back(portByte);
}

TEST_F(HostEvents, AQuickClickHoldsItsButtonForThreePicturesAndWhatFollowsWaits) {
    platform::detail::PostHostEvent(Button(1, true));
    // Press and release are both queued before the first pump. Applied at once, they would cancel
    // out and code that polls the buttons would never see the click.
    platform::detail::PostHostEvent(Button(1, false));
    platform::detail::PostHostEvent(Key(0x1E, true));  // "a", behind the release
    EXPECT_TRUE(platform::detail::PumpPending());
    EXPECT_EQ(Input.buttons, 1);
    EXPECT_TRUE(platform::detail::ReleaseHeldBack());
    // The key waits behind the held release although nothing holds the key itself; letting it pass
    // would change the order of the input.
    EXPECT_TRUE(Input.keyBuffer.empty());
    // Three pictures at 70 a second are 42.9 ms.
    FakeNowMs += 42;
    // 42 ms after the press is still short of 3 * 1000 / 70 = 42.86 ms, so the button stays down;
    // the next millisecond passes that mark.
    platform::detail::PumpPending();
    EXPECT_EQ(Input.buttons, 1);
    FakeNowMs += 1;
    platform::detail::PumpPending();
    EXPECT_EQ(Input.buttons, 0);
    EXPECT_TRUE(Input.keyBuffer.empty());  // its text is still to come
    platform::detail::PostHostEvent(Text("a"));
    platform::detail::PumpPending();
    // The text has joined the key press that waited for it: the character comes from the text, the
    // scan code from the key.
    ASSERT_EQ(Input.keyBuffer.size(), 1u);
    EXPECT_EQ(Input.keyBuffer.front().character, 'a');
    EXPECT_EQ(Input.keyBuffer.front().scanCode, 0x1E);
}

TEST_F(HostEvents, ARawKeyIsHeldTwoPicturesAndABufferedKeyReleaseIsNeverHeld) {
    platform::SetRawKeyHandler(RecordRaw);
    RawBytes.clear();
    platform::detail::PostHostEvent(Key(0x02, true));
    platform::detail::PostHostEvent(Key(0x02, false));
    platform::detail::PumpPending();
    // The raw handler gets the make code at once; the release code is the make code with the top
    // bit set, 0x02 | 0x80 = 0x82, and comes after the hold.
    EXPECT_EQ(RawBytes, std::vector<uint8_t>{0x02});
    FakeNowMs += 29;  // two pictures are 28.6 ms
    platform::detail::PumpPending();
    EXPECT_EQ(RawBytes, (std::vector<uint8_t>{0x02, 0x82}));

    platform::SetRawKeyHandler(nullptr);
    platform::detail::PostHostEvent(Key(0x02, true));
    platform::detail::PostHostEvent(Key(0x02, false));
    platform::detail::PumpPending();
    // With no raw handler the press stays in the key buffer until it is read, so its release can
    // go through in the same pump without losing anything.
    EXPECT_FALSE(platform::detail::ReleaseHeldBack());
}

TEST_F(HostEvents, WhereTheHostCountsPicturesTimeAloneDoesNotLetAClickGo) {
    FakeCountsPictures = true;
    platform::detail::PostHostEvent(Button(2, true));
    platform::detail::PostHostEvent(Button(2, false));
    platform::detail::PumpPending();
    // 100 ms is well past the 42.9 ms that frees a click when time decides.
    FakeNowMs += 100;
    platform::detail::PumpPending();
    EXPECT_EQ(Input.buttons, 2);  // no picture shown meanwhile
    for (int i = 0; i < 3; ++i) {
        // 15 ms is longer than one picture period of 14.3 ms, so each turn of the loop makes one
        // more picture due, three in all.
        FakeNowMs += 15;
        platform::detail::ShowPictureIfDue();
    }
    platform::detail::PumpPending();
    EXPECT_EQ(Input.buttons, 0);
}

TEST_F(HostEvents, ACtrlKeyDropsItsTextAndAHostKeyGivesNone) {
    HostEvent ctrlA = Key(0x1E, true);
    ctrlA.mods.ctrl = true;
    // The control character is made from the layout's letter: 'a' is 0x61, and 0x61 & 0x1F = 1.
    // The text that follows must be dropped, or the key would be buffered twice.
    ctrlA.layoutLetter = 'a';
    platform::detail::PostHostEvent(ctrlA);
    platform::detail::PostHostEvent(Text("a"));
    HostEvent hostKey = Key(0x1C, true);
    // A key the host keeps for itself must swallow its text too; otherwise the "x" would show up
    // as a second buffered key.
    hostKey.takenByHost = true;
    platform::detail::PostHostEvent(hostKey);
    platform::detail::PostHostEvent(Text("x"));
    platform::detail::PumpPending();
    ASSERT_EQ(Input.keyBuffer.size(), 1u);
    EXPECT_EQ(Input.keyBuffer.front().character, 1);  // Ctrl-A
}

TEST_F(HostEvents, AWaitForInputEndsAtTheEventAndAPlainWaitShowsItsPictures) {
    platform::detail::WaitUntil(1100, false);
    EXPECT_GE(FakePresents, 1);
    EXPECT_EQ(FakeNowMs, 1100);
    platform::detail::PostHostEvent(Key(0x1E, true));
    platform::detail::PostHostEvent(Text("a"));
    platform::detail::WaitUntil(6100, true);
    // The wait could have run to 6100, but input was already queued, so it ended without moving
    // the clock.
    EXPECT_EQ(FakeNowMs, 1100);
    EXPECT_EQ(Input.keyBuffer.size(), 1u);
}

}  // namespace

namespace {

TEST_F(HostEvents, KeysComeWithTheirPlaceHeldStateAndRepeatAndATextlessOneOnlyWhenAsked) {
    // A layout's "é" on the key of 2, then its repeat, then the key let go.
    HostEvent key = Key(0x03, true);
    key.textless = true;
    platform::detail::PostHostEvent(key);
    platform::detail::PostHostEvent(Text("\xC3\xA9"));
    platform::detail::PumpPending();
    EXPECT_TRUE(Input.keyBuffer.empty());  // as ever: no ASCII, no key
    // The held state follows the physical key, whether or not the press put anything in the
    // buffer.
    EXPECT_TRUE(Input.keyHeld[0x03]);

    platform::SetTextlessKeys(true);
    platform::SetKeyReleasesPlayed(true);
    key.repeat = true;
    platform::detail::PostHostEvent(key);
    platform::detail::PostHostEvent(Text("\xC3\xA9"));
    platform::detail::PostHostEvent(Key(0x03, false));
    platform::detail::PumpPending();
    // One key from the repeated press: with textless keys asked for, text that is not ASCII gives
    // character 0, and the key is known by its scan code and position.
    ASSERT_EQ(Input.keyBuffer.size(), 1u);
    EXPECT_EQ(Input.keyBuffer.front().character, 0);
    EXPECT_EQ(Input.keyBuffer.front().scanCode, 0x03);
    EXPECT_EQ(Input.keyBuffer.front().position, 0x03);
    EXPECT_TRUE(Input.keyBuffer.front().repeat);
    EXPECT_FALSE(Input.keyHeld[0x03]);
    // The earlier press left nothing here; the release is what the played queue records.
    ASSERT_EQ(Input.played.size(), 1u);
    EXPECT_EQ(Input.played.front().kind, platform::PlayedInput::KeyUp);

    // A printable key's text brings its place; text of its own (a paste) has none.
    Input.keyBuffer.clear();
    // 0x2C is the key of Z on a US layout, here giving "w" as a French one does. The position
    // names the physical key, whatever the character.
    platform::detail::PostHostEvent(Key(0x2C, true));
    platform::detail::PostHostEvent(Text("w"));
    platform::detail::PostHostEvent(Text("x"));
    platform::detail::PumpPending();
    ASSERT_EQ(Input.keyBuffer.size(), 2u);
    EXPECT_EQ(Input.keyBuffer[0].character, 'w');
    EXPECT_EQ(Input.keyBuffer[0].position, 0x2C);
    // The first text used up the key press, so the second has no key to take a position from and
    // gets 0.
    EXPECT_EQ(Input.keyBuffer[1].position, 0);
}

}  // namespace
