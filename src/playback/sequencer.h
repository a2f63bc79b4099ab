// The sequencer: walks the order table, reads one pattern row per row step and turns its four
// cells into changes of the four voices the mixer renders.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>

#include "module/module.h"

// One voice per track. The audio thread owns these while playback runs; the foreground reads
// step and volume (play screen) and writes whole voices only under platform::AudioLock
// (sample test), so every field is atomic and the mixer copies them to locals once per tick.
struct Voice {
    std::atomic<uint16_t> end;       // position at which the current pass ends
    std::atomic<uint16_t> step;      // pitch: (step >> 1) / 256 bytes per output sample
    std::atomic<uint8_t> volume;     // 0..63
    std::atomic<uint8_t> fraction;   // 1/256 byte
    std::atomic<uint16_t> position;  // bytes
    std::atomic<uint16_t> sampleSegment;
    std::atomic<uint16_t> repeatStart;
    std::atomic<uint16_t> repeatLength;
    std::atomic<uint16_t> length;
    // Fallen silent at the end of a pass without repeat (step 0, end 65535 beside it). It holds
    // while end stays 65535: a new note clears it, and so does writing a new end (a direct
    // start such as the sample test's; with a 65535-byte sample, clear it by hand).
    std::atomic<bool> silent;
};

struct ChannelEffects {
    std::atomic<int16_t> volumeSlide;  // added to the voice's volume after every tick
    std::atomic<uint16_t> volumeMask;  // 63 = audible, 0 = muted
};

constexpr int VoiceCount = 4;
constexpr uint8_t StartSpeed = 6;
// The loudest a voice plays (an instrument's volume word goes up to MaxInstrumentVolume).
constexpr uint8_t MaxVoiceVolume = 63;

// Playback state, shared between the audio thread and the foreground.
extern Module* PlayedModule;           // written only while nothing plays or under the audio lock
extern std::atomic<uint16_t> PlayRow;  // next row; above 63 = next order position first
extern std::atomic<uint16_t> PlayPattern;
extern std::atomic<uint16_t> PlayPosition;  // orders index
extern std::atomic<uint8_t> Speed;          // ticks per row
extern std::atomic<uint8_t> TickCountdown;  // ticks left until the next row step
extern std::atomic<uint16_t> Playing;       // non-zero while playback runs
extern std::array<Voice, VoiceCount> Voices;
extern std::array<ChannelEffects, VoiceCount> Channels;

// Channels muted from the editor (bit c for channel c), none at program start. While
// MutesAtStart is on, a start makes them silent (volumeMask 0) and the others audible: the
// song's own plays (the play screen, the background play) turn it on around their start; the
// sample screens' notes and the tools' renders play every channel.
extern std::atomic<uint32_t> MutedTracks;
extern std::atomic<bool> MutesAtStart;

// Counters since the last start: rows the sequencer played and ticks the mixer rendered.
extern std::atomic<uint32_t> RowsPlayed;
extern std::atomic<uint32_t> TicksMixed;

// Set by RowStep when the song ends; the output side then stops playback.
extern std::atomic<bool> SongEnded;
// Loop play: where the song would end at an end mark or after entry 127, it goes round to order
// position 0 instead (an entry 0 of 60 or more still ends it). Off at start; the play screen's
// loop play sets it while it runs.
extern std::atomic<bool> LoopPlay;
// Loop play while the scope lasts.
struct LoopPlayScope {
    LoopPlayScope() { LoopPlay.store(true, std::memory_order_relaxed); }
    ~LoopPlayScope() { LoopPlay.store(false, std::memory_order_relaxed); }
    LoopPlayScope(const LoopPlayScope&) = delete;
    LoopPlayScope& operator=(const LoopPlayScope&) = delete;
};
// The song's end as players count it: a row step that comes back to an order position and row
// already played since the start, or since the last such return, completes one pass.
extern std::atomic<uint32_t> SongPasses;
// With n > 0 the song ends, as at an end mark, when pass n is complete instead of playing on;
// 0 (the program's own playing) plays on until an end mark. Kept across starts.
extern std::atomic<uint32_t> EndAfterPasses;

// clang-format off
// Steps of octave 7, C to B; octave o is this >> (7 - o).
constexpr std::array<uint16_t, 12> SemitoneSteps = {
    8192, 8679, 9195, 9728, 10320, 10933, 11583, 12271, 13000, 13773, 14591, 15458,
};

// Pitch slide amounts of commands 1 and 2, by min(parameter, 64).
constexpr std::array<uint8_t, 65> SlideRamp = {
      0,   3,   7,  10,  13,  17,  20,  23,  27,  30,  33,  37,  40,  43,  47,  50,
     53,  57,  60,  63,  67,  70,  73,  76,  80,  83,  86,  90,  93,  96, 100, 103,
    106, 110, 113, 116, 120, 123, 126, 130, 133, 136, 140, 143, 146, 150, 153, 156,
    160, 163, 166, 170, 173, 176, 180, 183, 186, 190, 193, 196, 200, 203, 206, 210,
    213,
};
// clang-format on

// The step of a note (octave * 16 + semitone, semitone 0..11), as a row plays it.
uint16_t NoteStep(uint8_t note);

// The sequencer's state at program start: no module, nothing played, no pass limit.
void InitSequencer();

// The state a start sets: position 0 of the order table, speed 6, quiet voices on instrument
// 1's block, every channel audible, no row played yet. Playing is left alone. The audio thread
// reads all of this while a song plays: called with the audio lock held, or while nothing plays.
void ResetPlayState(Module& m);

// Plays the next row; called when the tick countdown reaches 0. Ends the song (SongEnded) at
// an order entry of 60 or more, after entry 127, or when the pass limit is reached.
void RowStep();

// The start of every tick: counts it down and, when a row is due, clears the volume slides and
// runs RowStep.
void CountTick();

// The ticks m plays from its start to its end, as the end rule of passes (at least 1) counts
// it; the tick that meets the end is not counted. Uses the playback state: only while
// nothing plays.
uint64_t SongTicks(Module& m, uint32_t passes);

// Copies a whole voice record (the sample test sounds one sample on all four voices).
void CopyVoice(Voice& to, const Voice& from);
