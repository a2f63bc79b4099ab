#include "shell/track_mutes.h"

#include <string>

#include "gui/font.h"
#include "gui/framebuffer.h"
#include "module/editor_state.h"
#include "playback/sequencer.h"

namespace {

uint32_t TitlesShown = 0;  // the mutes of the shown channels the titles show now, by track
int TitlesFirst = 0;       // the channel the first title names

uint32_t AllChannels() {
    const int n = EditorChannels();
    return n >= 32 ? ~uint32_t{0} : (uint32_t{1} << n) - 1;
}

// Every channel that plays now takes the mutes at once; a start takes them too.
void ApplyMutes(uint32_t muted) {
    MutedTracks.store(muted);
    for (int t = 0; t < VoiceCount; ++t) Channels[t].volumeMask.store((muted >> t) & 1 ? 0 : MaxVoiceVolume);
    DrawTrackTitles();
}

// Drawn as the main screen's "TRACK n" caption, in the same place and colours; in a song of
// more than four channels the number is the channel's.
void DrawTitle(int t, bool muted) {
    const std::string caption = (muted ? "MUTED " : "TRACK ") + std::to_string(FirstShownChannel + t + 1);
    const uint8_t savedFore = TextFore;
    const uint8_t savedBack = TextBack;
    TextFore = muted ? 12 : BevelDark;
    TextBack = BevelFace;
    const int n = static_cast<int>(caption.size());
    // A title of two digits is wider: the caption's space is cleared first.
    if (FirstShownChannel + t + 1 >= 10 || TitlesFirst + t + 1 >= 10)
        FillRect(static_cast<int16_t>(20 + 72 * t + 4), 82, static_cast<int16_t>(20 + 72 * t + 59), 87,
                 BevelFace);
    DrawText(static_cast<int16_t>(20 + 72 * t + 64 / 2 + 1 - (FontMetrics.cellWidth / 2) * n), 82, caption);
    TextFore = savedFore;
    TextBack = savedBack;
}

}  // namespace

void ToggleMuteTrack() {
    ApplyMutes(MutedTracks.load() ^ (uint32_t{1} << CurrentChannel()));
}

void SoloTrack() {
    const uint32_t alone = AllChannels() & ~(uint32_t{1} << CurrentChannel());
    ApplyMutes(MutedTracks.load() == alone ? 0 : alone);
}

void DrawTrackTitles(bool force) {
    const uint32_t muted = MutedTracks.load() >> FirstShownChannel;
    // Other channels shown: every title names its channel again.
    const bool moved = TitlesFirst != FirstShownChannel;
    for (int t = 0; t < TrackCount; ++t) {
        const bool now = (muted >> t) & 1;
        if (moved || (force ? now : now != (((TitlesShown >> t) & 1) != 0))) DrawTitle(t, now);
    }
    TitlesShown = muted;
    TitlesFirst = FirstShownChannel;
}
