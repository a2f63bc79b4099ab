#include "instrument/note_preview.h"

#include <memory>

#include "instrument/sample_test.h"
#include "instrument/test_module.h"
#include "module/editor_state.h"
#include "playback/output.h"
#include "playback/sequencer.h"

namespace {

// The song the player runs while a preview sounds; it stays while the player reads it.
std::unique_ptr<Module> PreviewSong;

}  // namespace

bool NotePreviewPlaying() {
    return PreviewSong && Playing.load() != 0 && PlayedModule == PreviewSong.get();
}

void PreviewNote(uint8_t note) {
    if (note == 0 || (note & 15) >= 12) return;
    if (!NotePreviewPlaying()) {
        if (Playing.load() != 0) return;
        PreviewSong = CopyOfModule();
        MakeTestSong(*PreviewSong);
        StartPlayback(*PreviewSong);
        if (Playing.load() == 0) return;
    }
    // The empty pattern from its first row again, so a looped sample sounds its full time.
    PlayRow.store(0);
    SoundOnAllVoices(Instrument(*TheModule, CurrentInstrument), NoteStep(note));
}

void StopNotePreview() {
    if (NotePreviewPlaying()) StopPlayback();
}
