// The standard engine: plays a four-channel MOD as the format's common players do (all the
// effect commands, speed and tempo, finetune, repeats in words), mixed in 32 bits with
// interpolation into 16-bit samples at any rate, mono or stereo. A player is an object over a
// Module that it reads while it plays; several can play at once.
#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "module/module.h"

struct SongExtras;
struct SongChannels;

namespace standard {

constexpr uint32_t MinRateHz = 8000;
constexpr uint32_t MaxRateHz = 96000;
constexpr uint32_t DefaultRateHz = 48000;
constexpr int StartTempo = 125;
constexpr int StartSpeed = 6;

struct PlayerOptions {
    uint32_t rateHz = DefaultRateHz;  // MinRateHz..MaxRateHz
    bool stereo = false;
    int separationPercent = 100;  // 0 = mono in both, 100 = channels 1 and 4 left, 2 and 3 right
};

// One prepared instrument: 16-bit samples with two guard samples past the played part, so
// interpolation never tests the end.
struct PreparedSample {
    std::vector<int16_t> data;
    uint32_t end = 0;  // samples played before the repeat, or the whole sample
    uint32_t repeatStart = 0;
    bool repeats = false;
    int volume = 0;    // 0..64
    int finetune = 0;  // -8..7
};

struct ChannelState {
    int instrument = 0;      // sample sounding, 1..31 (0 = none)
    int nextInstrument = 0;  // taken at the end of the current repeat (an instrument without a note)
    bool active = false;
    uint64_t position = 0;   // 32.32 fixed point, in samples
    uint64_t increment = 0;  // per output sample
    int note = -1;           // semitone index of the last note, 0 = C-0
    int period = 0;          // after slides
    int outputPeriod = 0;    // after vibrato and arpeggio
    int volume = 0;          // 0..64
    int outputVolume = 0;    // after tremolo and note cut
    int finetune = 0;
    int portaTarget = 0;
    int portaSpeed = 0;
    bool glissando = false;
    uint8_t vibratoSpeed = 0, vibratoDepth = 0, vibratoPhase = 0, vibratoWave = 0;
    uint8_t tremoloSpeed = 0, tremoloDepth = 0, tremoloPhase = 0, tremoloWave = 0;
    uint8_t offsetMemory = 0;
    int loopRow = 0;
    int loopCount = 0;
    PatternCell cell{};     // the row's cell
    int delayedNote = 0;    // a note held back by note delay (its note byte), 0 = none
    int delayedPeriod = 0;  // its period as the file gave it, 0 = the note's own
    bool tickWork = false;  // the row's command acts on later ticks
    bool muted = false;

    // Invert loop (EFx), which goes on after its row until EF0.
    uint8_t funkSpeed = 0;      // 0 = off
    int funkCounter = 0;        // adds the speed's step each tick; a byte turns at 128
    uint32_t funkPosition = 0;  // the repeat's byte last inverted, from its start
};

class StandardPlayer {
public:
    // extras: what the song's file held beyond the module (the song length, whole speed
    // parameters, periods as stored), played where the module is still as it was read.
    // channels: a song of other than four channels (nullptr: four).
    StandardPlayer(const Module& m, const PlayerOptions& options, const ::SongExtras* extras = nullptr,
                   const ::SongChannels* channels = nullptr);

    // Renders up to frames output frames (interleaved left and right when stereo) and returns
    // how many it wrote: fewer only where the song ended.
    size_t Render(int16_t* out, size_t frames);
    // Advances through the song without mixing, one tick at a time; false once it has ended.
    bool StepTick();
    // Plays the next tick's row work now, so the voices sound before the first frame is asked
    // for (Render then mixes that tick first); nothing while a tick is under way. false once the
    // song has ended.
    bool BeginTick();

    bool Ended() const { return ended_; }
    // The song plays this many times (at least once) before it ends: a return to a row it
    // played, or its end, starts the next time through.
    void SetPasses(int passes) { passes_ = std::max(passes, 1); }
    // Frames per second and ticks played, for lengths.
    uint64_t FramesPlayed() const { return framesPlayed_; }
    uint64_t TicksPlayed() const { return ticksPlayed_; }

    // Where the song is: the order position and row playing, the pattern of that position.
    int Position() const { return order_; }
    int Row() const { return row_; }
    int Pattern() const;
    // The row whose ticks sound now, its order position and pattern (row 0 of position 0 before
    // the first tick).
    int RowPlaying() const { return playingRow_; }
    int PositionPlaying() const { return playingOrder_; }
    int PatternPlaying() const { return playingPattern_; }
    int SpeedNow() const { return speed_; }
    // The next tick of the row to begin: 1 once its first is under way, 0 once its last is
    // (and before the first tick of the song).
    int TickInRow() const { return tick_; }
    int TempoNow() const { return tempo_; }
    // Moves to row 0 of order position, as a start does (the song's end is counted anew).
    void Restart(int position, int row);

    // The channels played: the song's, four at least.
    int Channels() const { return channelCount_; }
    const ChannelState& Channel(int c) const { return channels_[static_cast<size_t>(c)]; }
    void Mute(int c, bool muted) { channels_[static_cast<size_t>(c)].muted = muted; }
    // Sounds instrument (1..31) on channel c at the pitch of period, at volume 0..64, from its
    // start, as a note on its own (the sample test).
    void StartSample(int c, int instrument, int period, int volume);
    // Takes instrument i (1..31) from the module again, its sample, volume, finetune and repeat:
    // it changed while the song plays. A channel sounding it goes on from where it is.
    void PrepareInstrument(int i);
    // The pitch a channel sounds, in Hz (0 when silent).
    double ChannelHz(int c) const;
    // Byte k of instrument's sample (1..31) as it plays now: EFx inverts bytes of the repeat in
    // the player's own copy, never in the module. 0 past the part played.
    int8_t SampleByteNow(int instrument, uint32_t k) const;

private:
    void ProcessTick();
    void StartRow();
    void EndRow();
    void RowStartChannel(int c);
    void LaterTickChannel(int c);
    void TriggerNote(ChannelState& ch, int noteByte, int filePeriod, bool useOffset);
    void UpdateIncrement(ChannelState& ch);
    void UpdateFunk(ChannelState& ch);
    void MixChannel(ChannelState& ch, int c, int32_t* mix, size_t frames);
    // The effects, one each.
    void SlidePeriod(ChannelState& ch, bool up, int amount) const;
    static void SlideVolume(ChannelState& ch, int delta);
    void FineSlide(ChannelState& ch, uint8_t x, uint8_t y) const;
    static void VolumeSlide(ChannelState& ch, uint8_t x, uint8_t y);
    void TonePortamento(ChannelState& ch) const;
    static void Vibrato(ChannelState& ch);
    static void Tremolo(ChannelState& ch);
    void Arpeggio(ChannelState& ch, uint8_t x, uint8_t y) const;
    void TimedExtended(ChannelState& ch, uint8_t x, uint8_t y);
    bool OrderPlayable(int order) const;
    int OrderEntry(int order) const;
    int CellPeriod(uint8_t note, int filePeriod, int finetune) const;
    int NotePeriod(int noteIndex, int finetune) const;
    const PatternCell& CellOf(int pattern, int row, int channel) const;

    const Module& module_;
    PlayerOptions options_;
    const ::SongExtras* extras_;
    const ::SongChannels* wide_;
    int channelCount_;
    int mixHeadroom_ = 0;  // the mix is shifted down this much more for more than four channels
    int songLength_;
    std::array<PreparedSample, InstrumentCount + 1> samples_;
    std::vector<ChannelState> channels_;
    std::vector<int32_t> leftGain_, rightGain_;
    int minPeriod_ = 113, maxPeriod_ = 856;
    bool breakToRow_ = true;  // D's parameter names the row (false: always row 0)

    int order_ = 0;
    int row_ = 0;
    int tick_ = 0;
    int playingOrder_ = 0, playingRow_ = 0, playingPattern_ = 0;
    int speed_ = StartSpeed;
    int tempo_ = StartTempo;
    int patternDelay_ = 0;       // rows the current row lasts again
    bool repeatingRow_ = false;  // in a row repeated by pattern delay
    int jumpOrder_ = -1;         // set by B on this row
    int breakRow_ = -1;          // set by D on this row
    int loopJumpRow_ = -1;       // set by E6 on this row
    int loopJumps_ = 0;          // pattern loops taken at this order position
    bool ended_ = false;
    int passes_ = 1;
    int passesDone_ = 0;
    std::array<uint64_t, OrderCount> rowsSeen_{};

    uint32_t tickFramesLeft_ = 0;
    uint64_t framesPlayed_ = 0;
    uint64_t ticksPlayed_ = 0;
    std::vector<int32_t> mix_;
};

// The song's length by the standard rules (jumps, loops and delays followed; a song that
// comes back to a row it played ends there), in seconds and ticks.
struct SongLength {
    double seconds;
    uint64_t ticks;
};
SongLength StandardSongLength(const Module& m, const ::SongExtras* extras = nullptr,
                              const ::SongChannels* channels = nullptr);

}  // namespace standard
