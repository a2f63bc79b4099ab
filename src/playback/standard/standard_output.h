// Playing through the standard engine in the program: its 16-bit samples go to the audio
// device at the device's rate, and the shared playback state (position, row, the voices' pitch
// and volume, Playing) follows it, so the play screen and the sample screens work as they do
// with the design's engine.
#pragma once
#include <array>
#include <atomic>
#include <memory>

#include "module/module.h"

// The program plays through the standard engine (chosen on its command line); false by default.
extern bool UseStandardEngine;

struct SongExtras;
struct SongChannels;
// A copy of the song played in its place (background play's own) with the song's extras and
// a copy of its channels; nullptr copy: none. The copy's channels are written only under the
// audio lock while it plays.
void SetSongCopy(const Module* copy, std::shared_ptr<const SongExtras> extras, const SongChannels* channels);
// The extras and channels of the song m is, or nullptr: TheModule's, or those of the copy.
std::shared_ptr<const SongExtras> ExtrasOfSong(const Module& m);
const SongChannels* ChannelsOfSong(const Module& m);

// Starts the standard engine on m, as StartPlayback does for the design's (called by it). The
// song's extras (TheSongExtras) give what the module lacks when m is the song.
void StartStandardPlayback(Module& m);
// Stops it (StopPlayback calls this); also when it is not playing.
void StopStandardPlayback();

// What every channel of the song playing sounds at: 0..64, 0 while silent; the channels the
// player plays (0 while the standard engine does not play). For screens that show more than
// the four voices.
constexpr int MaxShownChannels = 32;
extern std::array<std::atomic<uint8_t>, MaxShownChannels> ChannelVolumes;
extern std::atomic<uint8_t> PlayedChannels;

// The sample test has written the four voices by hand: they sound from their start.
void VoicesStartedByHand();
// One voice written by hand (the jam): it alone starts again (a voice of no sample falls silent).
void VoiceStartedByHand(int voice);

// Sounds note (octave * 16 + semitone) of instrument on one channel from the sample's start, at
// the next buffer (a note recorded while the song plays); the other channels play on.
void StartStandardVoice(int channel, int instrument, uint8_t note);
// Instrument number (1..31) of the song playing changed: the player takes it again. Called with
// the audio lock held (the song's record is being written under it); nothing when not playing.
void RefreshStandardInstrumentLocked(int number);
