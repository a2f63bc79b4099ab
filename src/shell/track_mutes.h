// Muting and soloing tracks from the main screen: the state is MutedTracks (playback), which
// every start and the play screen's 1..4 keys share; a muted track's title says so.
#pragma once

// The current track muted or heard again.
void ToggleMuteTrack();
// The current track alone; when it already plays alone, every track again.
void SoloTrack();
// The track titles as MutedTracks has them; only titles that changed are painted, so an
// unmuted screen stays as the main screen drew it. force: paint them all (after a repaint).
void DrawTrackTitles(bool force = false);
