#include "shell/played_notes.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "instrument/instrument_panel.h"
#include "instrument/jam.h"
#include "module/edit_path.h"
#include "module/editor_state.h"
#include "pattern/cell_editing.h"
#include "pattern/piano_keys.h"
#include "platform/input.h"
#include "playback/sequencer.h"
#include "shell/background_play.h"
#include "shell/main_screen.h"

namespace {

// Piano keys gone down and not yet seen let go: a press of one still held is a repeat.
std::array<bool, 256> PianoDown{};

// Enters note at the cursor as one step; with the song stopped it sounds until its source lets go.
void PlayNoteIn(uint8_t note, int source, int volumeParam, uint8_t soundVolume) {
    if (note == 0) return;
    // The jam's first choice is the cursor's voice, among the four voices there are.
    const int track = CurrentChannel() < VoiceCount ? CurrentChannel() : -1;
    BeginCommand();
    // Recording into a song playing in the background: the note goes to the row playing now
    // and sounds there; else at the cursor, heard through the jam while the song is stopped.
    const bool recorded = RecordNote(note);
    if (!recorded) EnterPlayedNote(note, CurrentInstrument, volumeParam);
    EndCommand();
    if (!recorded && (Playing.load() == 0 || JamPlaying())) JamNoteOn(source, note, track, soundVolume);
}

}  // namespace

bool PlayPianoKey(EventCode code) {
    if (!PianoKeys || code >= MouseBase) return false;
    const uint8_t position = platform::LastKeyPosition();
    if (position == 0) return false;
    // A key of no ASCII text comes only for the piano: elsewhere it means nothing.
    const bool textless = code >= ExtendedBase;
    if (SubColumn != 0 || PianoKeyOffset(position) < 0) return textless;
    if (platform::LastKeyRepeated() || (PianoDown[position] && platform::KeyHeld(position))) return true;
    PianoDown[position] = true;
    PlayNoteIn(PianoKeyNote(position), position, -1, MaxVoiceVolume);
    return true;
}

void TakePlayedNotes() {
    for (platform::PlayedInput in; platform::TakePlayedInput(in);) {
        switch (in.kind) {
            case platform::PlayedInput::KeyUp:
                PianoDown[in.key] = false;
                JamNoteOff(in.key);
                break;
            case platform::PlayedInput::NoteOn: {
                const int volume = VelocityAsVolume ? VelocityVolume(in.velocity) : -1;
                const uint8_t sound = VelocityAsVolume
                                          ? static_cast<uint8_t>(std::min<int>(volume, MaxVoiceVolume))
                                          : MaxVoiceVolume;
                PlayNoteIn(MidiNoteToNote(in.key), JamMidiSource + in.key, volume, sound);
                break;
            }
            case platform::PlayedInput::NoteOff:
                JamNoteOff(JamMidiSource + in.key);
                break;
        }
    }
}

void ShowPianoState() {
    char text[48];
    if (PianoKeys)
        std::snprintf(text, sizeof text, "< PIANO KEYS: OCTAVE %d, INSTRUMENT %02d >", BaseOctave,
                      CurrentInstrument);
    else
        std::snprintf(text, sizeof text, "< PIANO KEYS OFF >");
    ShowTitleNote(text);
}

void FollowPianoKeys() {
    platform::SetKeyReleasesPlayed(PianoKeys);
    PianoDown = {};
}

void TogglePianoKeys() {
    PianoKeys = !PianoKeys;
    FollowPianoKeys();
    ShowPianoState();
}

void PianoOctaveKey(int delta) {
    StepBaseOctave(delta);
    ShowPianoState();
}

void PianoInstrumentKey(int delta) {
    ShowInstrument(static_cast<int8_t>(CurrentInstrument + delta));
    ShowPianoState();
}
