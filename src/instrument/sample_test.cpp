#include "instrument/sample_test.h"

#include <array>
#include <string_view>

#include "gui/event_codes.h"
#include "gui/font.h"
#include "gui/framebuffer.h"
#include "gui/input_events.h"
#include "gui/modal.h"
#include "gui/widgets.h"
#include "instrument/jam.h"
#include "instrument/test_module.h"
#include "module/editor_state.h"
#include "pattern/piano_keys.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "playback/output.h"
#include "playback/sequencer.h"
#include "playback/standard/standard_output.h"

namespace {

// The top row's keys "1" .. "=", scan codes 02h .. 0Dh, on the window's white keys.
constexpr std::string_view KeyLabels = "1234567890)=";
// With the piano keys on: the base octave's keys of the bottom row, C to B (the top row plays
// the octave above).
constexpr std::string_view PianoKeyLabels = "ZSXDCVGBHNJM";
constexpr int KeyCount = 12;
constexpr uint8_t TestVolume = MaxVoiceVolume;  // full volume, whatever the instrument's

static_assert(KeyLabels.size() == KeyCount && RawTopRowLast - RawTopRowFirst + 1 == KeyCount);
static_assert(PianoKeyLabels.size() == KeyCount);

// Key i plays semitone 3 * (i mod 4) of octave i div 4 + 1: C, D#, F# and A of three octaves.
uint16_t KeyStep(int key) {
    return NoteStep(static_cast<uint8_t>((key / 4 + 1) * 16 + 3 * (key % 4)));
}

}  // namespace

// The player never sees a voice half-written: the stream is held while they change.
void SoundOnAllVoices(const InstrumentRecord& inst, uint16_t step) {
    platform::AudioLock();
    Voice& first = Voices[0];
    first.step = step;
    first.sampleSegment = inst.sampleSegment;
    first.position = 0;
    first.fraction = 0;
    first.volume = TestVolume;
    first.end = inst.length;
    first.length = inst.length;
    first.repeatStart = inst.repeatStart;
    first.repeatLength = inst.repeatLength;
    first.silent = false;
    for (size_t v = 1; v < Voices.size(); ++v) CopyVoice(Voices[v], first);
    VoicesStartedByHand();
    platform::AudioUnlock();
}

namespace {

void DrawKeys() {
    TextFore = 0;
    TextBack = 15;
    for (int i = 0; i < KeyCount; ++i) {
        FillRect(static_cast<int16_t>(64 + 16 * i), 72, static_cast<int16_t>(78 + 16 * i), 103, 15);
        const std::string_view labels = PianoKeys ? PianoKeyLabels : KeyLabels;
        DrawText(static_cast<int16_t>(70 + 16 * i), 76, labels.substr(static_cast<size_t>(i), 1));
    }
    TextFore = 8;
    TextBack = 7;
}

constexpr int JamOctaves = 2;

// With the piano keys on: every piano key of the two octaves from the base octave sounds while
// it is held, several at once, on the voices the jam gives out.
void JamOverTwoOctaves(const InstrumentRecord& inst, std::array<bool, 256>& held) {
    for (int position = 1; position < 256; ++position) {
        const auto p = static_cast<uint8_t>(position);
        const int offset = PianoKeyOffset(p);
        const uint8_t note = PianoKeyNote(p);
        if (offset < 0 || offset >= 12 * JamOctaves || note == 0) continue;
        const bool down = platform::KeyHeld(p);
        if (down && !held[p]) JamVoiceOn(p, inst, NoteStep(note), TestVolume, -1);
        if (!down && held[p]) JamVoiceOff(p);
        held[p] = down;
    }
}

}  // namespace

void TestSample() {
    const std::unique_ptr<Module> testModule = CopyOfModule();
    MakeTestSong(*testModule);
    const WindowScope window(60, 60, 200, 60, "SAMPLE TEST");
    // A label only: the window does not read the mouse.
    DrawButton(140, 108, 40, 9, true, "EXIT");
    DrawKeys();

    // The test song is one empty pattern: it goes round for as long as the window is open, so
    // the keys' notes sound on instead of stopping where the pattern would end the song.
    const LoopPlayScope loop;
    const PlaybackScope playback;
    StartPlayback(*testModule);
    const RawKeyboardScope keyboard;
    const InstrumentRecord& inst = Instrument(*TheModule, CurrentInstrument);
    // A key sounds once per press: a held key repeats its make code, which changes nothing.
    uint8_t previous = LastScanCode;
    std::array<bool, 256> held{};
    ForgetJamVoices();
    while (LastScanCode != RawEsc && LastScanCode != RawEnter) {
        const uint8_t key = LastScanCode;
        if (PianoKeys)
            JamOverTwoOctaves(inst, held);
        else if (key != previous && key >= RawTopRowFirst && key <= RawTopRowLast)
            SoundOnAllVoices(inst, KeyStep(key - RawTopRowFirst));
        previous = key;
        WaitRetrace(1);
    }
    ForgetJamVoices();
}
