// The MIDI message reader over streams of every kind, and the played input scripts give.
#include "platform/common/midi_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/common/input_state.h"
#include "platform/common/midi_inbox.h"

#include "platform/input.h"
#include "support/headless_test.h"

namespace {

using platform::PlayedInput;

// A note event as the table writes it: "+60/100" a note-on, "-60" a note-off.
std::string Show(const std::vector<PlayedInput>& notes) {
    // Anything that is not a NoteOn is written with a minus, a KeyUp included, so tests that
    // expect key releases check `kind` themselves.
    std::string text;
    for (const PlayedInput& n : notes) {
        if (!text.empty()) text += ' ';
        text += n.kind == PlayedInput::NoteOn ? "+" + std::to_string(n.key) + "/" + std::to_string(n.velocity)
                                              : "-" + std::to_string(n.key);
    }
    return text;
}

// Rules worth knowing before changing the reader: after 0x90, 60, 1 the pair 62, 2 is a second
// note-on under the running status; bytes from 0xF8 up may fall inside a message without
// disturbing it; SysEx and song position end the running status. Note-offs are given only for
// notes that sound, so the same key begun on two channels gives two starts but one end.
TEST(MidiReader, MessagesOfEveryKindGiveTheirNotesAndNothingElse) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* notes;
    };
    // clang-format off
    const Case cases[] = {
        {"on and off",                  {0x90, 60, 100, 0x80, 60, 0},          "+60/100 -60"},
        {"velocity 0 ends the note",    {0x93, 64, 90, 0x93, 64, 0},           "+64/90 -64"},
        {"running status",              {0x90, 60, 1, 62, 2, 60, 0, 62, 0},    "+60/1 +62/2 -60 -62"},
        {"clock inside a message",      {0x90, 0xF8, 60, 0xFE, 70, 0xFA},      "+60/70"},
        {"data without a status",       {60, 100, 0x90, 61, 10},               "+61/10"},
        {"SysEx hides its bytes",       {0x90, 0xF0, 60, 100, 0x7E, 0xF7, 0x90, 61, 5}, "+61/5"},
        {"a status inside SysEx ends it", {0xF0, 1, 2, 0x90, 60, 5},           "+60/5"},
        {"SysEx ends the running status", {0x90, 60, 9, 0xF0, 1, 0xF7, 61, 9}, "+60/9"},
        {"SysEx never ended",           {0xF0, 1, 2, 3, 60, 70},               ""},
        {"a status cuts a message",     {0x90, 60, 0x90, 61, 7},               "+61/7"},
        {"other channel messages",      {0xB0, 7, 100, 0xC0, 5, 0xE0, 0, 64, 0xD0, 9, 0x90, 1, 1}, "+1/1"},
        {"program change runs on",      {0xC0, 5, 6, 7, 0x90, 2, 2},           "+2/2"},
        {"off of a note never begun",   {0x80, 60, 0, 0x90, 60, 0},            ""},
        {"the same note twice",         {0x90, 60, 1, 0x91, 60, 2, 0x80, 60, 0, 0x81, 60, 0}, "+60/1 +60/2 -60"},
        {"all notes off",               {0x90, 60, 1, 0x90, 72, 1, 0xB0, 123, 0}, "+60/1 +72/1 -60 -72"},
        {"song position between",       {0x90, 0xF2, 60, 1, 61, 2},            ""},
        {"notes at the ends",           {0x90, 0, 1, 0x90, 127, 127},          "+0/1 +127/127"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // A reader carries state from call to call (running status, a half-read message, the notes
        // held), so each case needs a fresh one.
        platform::detail::MidiReader reader;
        std::vector<PlayedInput> out;
        platform::detail::ReadMidiBytes(reader, c.bytes.data(), c.bytes.size(), out);
        EXPECT_EQ(Show(out), c.notes) << c.what;
        // The same bytes one at a time give the same notes.
        platform::detail::MidiReader byteByByte;
        std::vector<PlayedInput> pieces;
        // Cut this way, each message is spread over several calls, so the result is right only if
        // the reader keeps unfinished messages between them. The notes are appended to `pieces`,
        // not written over it.
        for (uint8_t b : c.bytes) platform::detail::ReadMidiBytes(byteByByte, &b, 1, pieces);
        EXPECT_EQ(Show(pieces), c.notes) << c.what << " byte by byte";
    }
}

TEST(MidiReader, APortThatGoesAwayEndsTheNotesItHolds) {
    platform::detail::MidiReader reader;
    std::vector<PlayedInput> out;
    // Note 60 begins and ends, 64 begins and is left held, and the last message stops after its
    // key, 67, with no velocity.
    const std::vector<uint8_t> bytes = {0x90, 60, 100, 0x90, 64, 100, 0x80, 60, 0, 0x90, 67};
    platform::detail::ReadMidiBytes(reader, bytes.data(), bytes.size(), out);
    // Emptied so that what follows is only what the end of the port adds: one note-off for 64,
    // none for 60, which has ended already.
    out.clear();
    platform::detail::EndMidiPort(reader, out);
    EXPECT_EQ(Show(out), "-64");
    // A new port of the same number starts clean: the half message is gone.
    const uint8_t more[] = {100};
    // Had the half message survived, this byte would be its velocity and give "+67/100". Had only
    // the running status survived, it would wait as a key. `out` still holds the earlier "-64" and
    // nothing more.
    platform::detail::ReadMidiBytes(reader, more, 1, out);
    EXPECT_EQ(Show(out), "-64");
}

// The reader's fuzz seeds and the inputs that once broke it, read in pieces of every size: no
// note is left sounding once the port ends.
TEST(MidiReader, KeptFuzzInputsLeaveNoNoteSounding) {
    const std::filesystem::path folder = ORVANE_SOURCE_DIR "/tests/data/fuzz-regressions/midi";
    int inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // Sizes 1 to 8 put the cuts between calls at different places in the messages, so a fault
        // that depends on where a read ends has a chance to show.
        for (size_t piece = 1; piece <= 8; ++piece) {
            platform::detail::MidiReader reader;
            std::vector<PlayedInput> out;
            for (size_t at = 0; at < bytes.size(); at += piece)
                platform::detail::ReadMidiBytes(reader, bytes.data() + at, std::min(piece, bytes.size() - at), out);
            platform::detail::EndMidiPort(reader, out);
            std::array<int, 128> sounding{};
            // Later events overwrite earlier ones, so after the loop each entry tells whether the
            // last event for that key was a start. The key indexes the array directly, so it has
            // to stay within 0 to 127.
            for (const PlayedInput& n : out) sounding[n.key] = n.kind == PlayedInput::NoteOn ? 1 : 0;
            for (const int s : sounding) EXPECT_EQ(s, 0) << entry.path() << " in pieces of " << piece;
        }
        ++inputs;
    }
    // An empty folder would let the loop pass without checking anything.
    EXPECT_GT(inputs, 0);
}

// MIDI from another thread, and a port that goes away while its note is held.
TEST(MidiInbox, APortThatGoesAwayEndsItsHeldNote) {
    // The inbox and the input state outlive a single test, and this one has no fixture to clear
    // them, so it does so itself.
    platform::detail::ResetMidiInbox();
    platform::detail::ResetInput();
    const uint8_t on[] = {0x90, 60, 100};
    std::thread from([&] {
        // The port goes away right after its note-on, with no note-off sent; the inbox has to
        // supply the end of note 60.
        platform::detail::MidiInboxPost(3, on, sizeof on);
        platform::detail::MidiInboxPortGone(3);
    });
    // The join makes sure both posts are done before the drain. It also keeps `on`, which the
    // thread uses by reference, alive for as long as it is needed.
    from.join();
    // Draining carries what the other thread posted into the queue that TakePlayedInput reads.
    EXPECT_TRUE(platform::detail::MidiInboxDrain());
    PlayedInput first, second;
    ASSERT_TRUE(platform::TakePlayedInput(first));
    ASSERT_TRUE(platform::TakePlayedInput(second));
    EXPECT_EQ(Show({first, second}), "+60/100 -60");
}

class PlayedScripts : public HeadlessTest {};

// Empties the played queue, oldest first, until TakePlayedInput says there is nothing left.
std::vector<PlayedInput> TakeAll() {
    std::vector<PlayedInput> all;
    for (PlayedInput in; platform::TakePlayedInput(in);) all.push_back(in);
    return all;
}

TEST_F(PlayedScripts, KeysHeldUntilLetGoAndMidiNotesComeInOrder) {
    // Key releases join the played queue only when asked for; without this the two KeyUp entries
    // below would be absent.
    platform::SetKeyReleasesPlayed(true);
    // Seven lines: the two keydowns are taken by the ReadKey calls, which leaves five for the five
    // waits. "midi on 61 0" has velocity 0, so it is the end of a note never begun and gives
    // nothing.
    Script("keydown z\nkeydown q\nkeyup z\nmidi on 60 100\nmidi on 61 0\nmidi off 60\nkeyup q\n");
    EXPECT_EQ(platform::ReadKey(), 'z');
    EXPECT_EQ(platform::LastKeyPosition(), 0x2C);
    // Still held after being read, because its keyup line has not been reached yet.
    EXPECT_TRUE(platform::KeyHeld(0x2C));
    EXPECT_EQ(platform::ReadKey(), 'q');
    EXPECT_EQ(platform::LastKeyPosition(), 0x10);
    // Each of the rest is input of its own: one wait each.
    for (int i = 0; i < 5; ++i) platform::WaitForInput(10);
    EXPECT_FALSE(platform::KeyHeld(0x2C));
    EXPECT_FALSE(platform::KeyHeld(0x10));
    const std::vector<PlayedInput> played = TakeAll();
    // Five waits but four entries, since the velocity 0 line adds none. Key releases and notes
    // share one queue, which keeps their order in the script.
    ASSERT_EQ(played.size(), 4u);
    EXPECT_EQ(played[0].kind, PlayedInput::KeyUp);
    EXPECT_EQ(played[0].key, 0x2C);
    EXPECT_EQ(Show({played[1], played[2]}), "+60/100 -60");
    EXPECT_EQ(played[3].kind, PlayedInput::KeyUp);
    EXPECT_EQ(played[3].key, 0x10);
    EXPECT_FALSE(platform::KeyPressed());
}

TEST_F(PlayedScripts, AKeyTappedIsNeverHeldAndAnAltKeyHasNoPosition) {
    Script("key z\nkey alt-k\n");
    EXPECT_EQ(platform::ReadKey(), 'z');
    EXPECT_FALSE(platform::KeyHeld(0x2C));
    EXPECT_EQ(platform::ReadKey(), 0);
    // Alt-K has no character, so it reads as two values: 0, then the scan code 0x25 of the K key.
    EXPECT_EQ(platform::ReadKey(), 0x25);
    EXPECT_EQ(platform::LastKeyPosition(), 0);
    EXPECT_TRUE(TakeAll().empty());
}

TEST_F(PlayedScripts, BadMidiLinesAreRefusedWithTheirLine) {
    // Each line fails in its own way: a missing velocity, a key above 127 or below 0, an unknown
    // or missing verb, a missing or unknown key name.
    for (const char* line : {"midi on 60", "midi on 128 1", "midi off -1", "midi wait 0", "midi", "midi up 1",
                             "keydown", "keyup nosuchkey"}) {
        headless::ScriptError error;
        EXPECT_FALSE(headless::LoadScript(std::string("wait 1\n") + line + "\n", error)) << line;
        // The good "wait 1" stands first so that the number has to be counted; lines count from 1,
        // so the bad one is 2.
        EXPECT_EQ(error.line, 2) << line;
    }
}

}  // namespace
