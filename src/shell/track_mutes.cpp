#include "shell/track_mutes.h"

#include <string>

#include "gui/font.h"
#include "gui/framebuffer.h"
#include "module/editor_state.h"
#include "playback/sequencer.h"

namespace {

constexpr uint8_t AllTracks = (1 << TrackCount) - 1;
uint8_t TitlesShown = 0;  // the mutes the titles show now

// Every channel that plays now takes the mutes at once; a start takes them too.
void ApplyMutes(uint8_t muted) {
    MutedTracks.store(muted);
    for (int t = 0; t < VoiceCount; ++t) Channels[t].volumeMask.store((muted >> t) & 1 ? 0 : MaxVoiceVolume);
    DrawTrackTitles();
}

// Drawn as the main screen's "TRACK n" caption, in the same place and colours.
void DrawTitle(int t, bool muted) {
    const std::string caption = (muted ? "MUTED " : "TRACK ") + std::to_string(t + 1);
    const uint8_t savedFore = TextFore;
    const uint8_t savedBack = TextBack;
    TextFore = muted ? 12 : BevelDark;
    TextBack = BevelFace;
    const int n = static_cast<int>(caption.size());
    DrawText(static_cast<int16_t>(20 + 72 * t + 64 / 2 + 1 - (FontMetrics.cellWidth / 2) * n), 82, caption);
    TextFore = savedFore;
    TextBack = savedBack;
}

}  // namespace

void ToggleMuteTrack() {
    ApplyMutes(static_cast<uint8_t>(MutedTracks.load() ^ (1 << CurrentTrack)));
}

void SoloTrack() {
    const auto alone = static_cast<uint8_t>(AllTracks & ~(1 << CurrentTrack));
    ApplyMutes(MutedTracks.load() == alone ? 0 : alone);
}

void DrawTrackTitles(bool force) {
    const uint8_t muted = MutedTracks.load();
    for (int t = 0; t < TrackCount; ++t) {
        const bool now = (muted >> t) & 1;
        if (force ? now : now != (((TitlesShown >> t) & 1) != 0)) DrawTitle(t, now);
    }
    TitlesShown = muted;
}
