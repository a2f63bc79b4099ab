#include "instrument/jam.h"

#include <array>
#include <memory>

#include "instrument/note_preview.h"
#include "instrument/test_module.h"
#include "module/editor_state.h"
#include "platform/audio.h"
#include "playback/output.h"
#include "playback/sequencer.h"
#include "playback/standard/standard_output.h"

namespace {

constexpr int NoSource = -1;

struct JamVoice {
    int source = NoSource;  // the key or note holding the voice, NoSource when free
    bool looped = false;    // its sample repeats: it stops when let go
    uint32_t started = 0;   // the order it began in
};

std::array<JamVoice, VoiceCount> JamVoices;
uint32_t Starts = 0;

// The song the player runs for the jam; it stays while the player reads it.
std::unique_ptr<Module> JamSong;
bool LoopPlayBefore = false;

bool Looped(const InstrumentRecord& inst) {
    return inst.repeatLength >= 2;  // as the mixer takes it: it goes back to the repeat
}

int VoiceFor(int firstChoice) {
    if (firstChoice >= 0 && firstChoice < VoiceCount &&
        JamVoices[static_cast<size_t>(firstChoice)].source == NoSource)
        return firstChoice;
    for (int v = 0; v < VoiceCount; ++v)
        if (JamVoices[static_cast<size_t>(v)].source == NoSource) return v;
    int oldest = 0;
    for (int v = 1; v < VoiceCount; ++v)
        if (JamVoices[static_cast<size_t>(v)].started < JamVoices[static_cast<size_t>(oldest)].started)
            oldest = v;
    return oldest;
}

// Writes one voice whole; the player never sees it half-written.
void WriteVoice(int v, const InstrumentRecord* inst, uint16_t step, uint8_t volume) {
    platform::AudioLock();
    Voice& voice = Voices[static_cast<size_t>(v)];
    voice.step = step;
    voice.sampleSegment = inst ? inst->sampleSegment : uint16_t{0};  // no sample: silent
    voice.position = 0;
    voice.fraction = 0;
    voice.volume = volume;
    voice.end = inst ? inst->length : uint16_t{0};
    voice.length = inst ? inst->length : uint16_t{0};
    voice.repeatStart = inst ? inst->repeatStart : uint16_t{0};
    voice.repeatLength = inst ? inst->repeatLength : uint16_t{0};
    voice.silent = false;
    VoiceStartedByHand(v);
    platform::AudioUnlock();
}

}  // namespace

void JamVoiceOn(int source, const InstrumentRecord& inst, uint16_t step, uint8_t volume, int firstChoice) {
    JamVoiceOff(source);  // a key struck again while it sounds starts over
    const int v = VoiceFor(firstChoice);
    JamVoices[static_cast<size_t>(v)] = {source, Looped(inst), ++Starts};
    WriteVoice(v, &inst, step, volume);
}

void JamVoiceOff(int source) {
    for (int v = 0; v < VoiceCount; ++v) {
        JamVoice& voice = JamVoices[static_cast<size_t>(v)];
        if (voice.source != source) continue;
        if (voice.looped) WriteVoice(v, nullptr, 0, 0);
        voice.source = NoSource;
    }
}

void ForgetJamVoices() {
    JamVoices = {};
}

bool JamPlaying() {
    return JamSong && Playing.load() != 0 && PlayedModule == JamSong.get();
}

void JamNoteOn(int source, uint8_t note, int firstChoice, uint8_t volume) {
    if (note == 0 || (note & 15) >= 12) return;
    if (!JamPlaying()) {
        StopNotePreview();
        if (Playing.load() != 0) return;
        ForgetJamVoices();
        JamSong = CopyOfModule();
        MakeTestSong(*JamSong);
        // The empty pattern goes round for as long as the jam plays.
        LoopPlayBefore = LoopPlay.load();
        LoopPlay = true;
        StartPlayback(*JamSong);
        if (Playing.load() == 0) {
            LoopPlay = LoopPlayBefore;
            return;
        }
    }
    JamVoiceOn(source, Instrument(*TheModule, CurrentInstrument), NoteStep(note), volume, firstChoice);
}

void JamNoteOff(int source) {
    if (JamPlaying()) JamVoiceOff(source);
}

void StopJam() {
    if (!JamPlaying()) return;
    StopPlayback();
    LoopPlay = LoopPlayBefore;
    ForgetJamVoices();
}
