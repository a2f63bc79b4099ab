#include "playback/standard/standard_player.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "module/song_channels.h"
#include "module/song_extras.h"
#include "playback/standard/effect_table.h"

namespace standard {

namespace {

// The Amiga's PAL clock divided by two: a period p plays PalClockHz / p sample bytes a second.
constexpr double PalClockHz = 3546894.6;
constexpr int Octaves = 6;
constexpr int NoteCount = Octaves * 12;
constexpr int LastRowIndex = RowsPerPattern - 1;
constexpr int FirstEndMark = MaxPatterns;  // order entries of 60 and more end the song
constexpr int MaxVolume = 64;
constexpr int FullPan = 128;
// A sample reaches 2^15 and a gain 64 * 128 = 2^13, so four channels sum to 2^30, which still fits
// 32 bits; shifted by 15 that is 2^15.
constexpr int MonoShift = 15;    // four channels at full volume reach full scale
constexpr int StereoShift = 14;  // two channels on one side reach full scale
// The most frames mixed in one go; the mix buffer holds twice as many values, for stereo.
constexpr int MixFrames = 1024;
constexpr int MaxLoopJumps = 256;  // pattern loops taken at one order position
constexpr int FunkTurn = 128;      // EFx's counter inverts a byte when it reaches this

// What EFx's counter adds each tick, for each speed 0..F.
constexpr std::array<uint8_t, 16> FunkSteps = {0, 5, 6, 7, 8, 10, 11, 13, 16, 19, 22, 26, 32, 43, 64, 128};

// clang-format off
// Periods of finetune 0, C to B, octaves 0 to 5 (1 to 3 are the format's own).
constexpr std::array<int, NoteCount> BasePeriods = {
    1712, 1616, 1524, 1440, 1356, 1280, 1208, 1140, 1076, 1016,  960,  906,
     856,  808,  762,  720,  678,  640,  604,  570,  538,  508,  480,  453,
     428,  404,  381,  360,  339,  320,  302,  285,  269,  254,  240,  226,
     214,  202,  190,  180,  170,  160,  151,  143,  135,  127,  120,  113,
     107,  101,   95,   90,   85,   80,   76,   72,   68,   64,   60,   57,
      53,   50,   47,   45,   42,   40,   38,   36,   34,   32,   30,   28,
};

// The format's periods of octaves 1 to 3, C to B, for each finetune from -8 (first row) to 7.
constexpr std::array<std::array<int16_t, 36>, 16> TunedPeriods = {{
    {{ // -8
         907,  856,  808,  762,  720,  678,  640,  604,  570,  538,  508,  480,
         453,  428,  404,  381,  360,  339,  320,  302,  285,  269,  254,  240,
         226,  214,  202,  190,  180,  170,  160,  151,  143,  135,  127,  120,
    }},
    {{ // -7
         900,  850,  802,  757,  715,  675,  636,  601,  567,  535,  505,  477,
         450,  425,  401,  379,  357,  337,  318,  300,  284,  268,  253,  238,
         225,  212,  200,  189,  179,  169,  159,  150,  142,  134,  126,  119,
    }},
    {{ // -6
         894,  844,  796,  752,  709,  670,  632,  597,  563,  532,  502,  474,
         447,  422,  398,  376,  355,  335,  316,  298,  282,  266,  251,  237,
         223,  211,  199,  188,  177,  167,  158,  149,  141,  133,  125,  118,
    }},
    {{ // -5
         887,  838,  791,  746,  704,  665,  628,  592,  559,  528,  498,  470,
         444,  419,  395,  373,  352,  332,  314,  296,  280,  264,  249,  235,
         222,  209,  198,  187,  176,  166,  157,  148,  140,  132,  125,  118,
    }},
    {{ // -4
         881,  832,  785,  741,  699,  660,  623,  588,  555,  524,  494,  467,
         441,  416,  392,  370,  350,  330,  312,  294,  278,  262,  247,  233,
         220,  208,  196,  185,  175,  165,  156,  147,  139,  131,  123,  117,
    }},
    {{ // -3
         875,  826,  779,  736,  694,  655,  619,  584,  551,  520,  491,  463,
         437,  413,  390,  368,  347,  328,  309,  292,  276,  260,  245,  232,
         219,  206,  195,  184,  174,  164,  155,  146,  138,  130,  123,  116,
    }},
    {{ // -2
         868,  820,  774,  730,  689,  651,  614,  580,  547,  516,  487,  460,
         434,  410,  387,  365,  345,  325,  307,  290,  274,  258,  244,  230,
         217,  205,  193,  183,  172,  163,  154,  145,  137,  129,  122,  115,
    }},
    {{ // -1
         862,  814,  768,  725,  684,  646,  610,  575,  543,  513,  484,  457,
         431,  407,  384,  363,  342,  323,  305,  288,  272,  256,  242,  228,
         216,  203,  192,  181,  171,  161,  152,  144,  136,  128,  121,  114,
    }},
    {{ // +0
         856,  808,  762,  720,  678,  640,  604,  570,  538,  508,  480,  453,
         428,  404,  381,  360,  339,  320,  302,  285,  269,  254,  240,  226,
         214,  202,  190,  180,  170,  160,  151,  143,  135,  127,  120,  113,
    }},
    {{ // +1
         850,  802,  757,  715,  674,  637,  601,  567,  535,  505,  477,  450,
         425,  401,  379,  357,  337,  318,  300,  284,  268,  253,  239,  225,
         213,  201,  189,  179,  169,  159,  150,  142,  134,  126,  119,  113,
    }},
    {{ // +2
         844,  796,  752,  709,  670,  632,  597,  563,  532,  502,  474,  447,
         422,  398,  376,  355,  335,  316,  298,  282,  266,  251,  237,  224,
         211,  199,  188,  177,  167,  158,  149,  141,  133,  125,  118,  112,
    }},
    {{ // +3
         838,  791,  746,  704,  665,  628,  592,  559,  528,  498,  470,  444,
         419,  395,  373,  352,  332,  314,  296,  280,  264,  249,  235,  222,
         209,  198,  187,  176,  166,  157,  148,  140,  132,  125,  118,  111,
    }},
    {{ // +4
         832,  785,  741,  699,  660,  623,  588,  555,  524,  495,  467,  441,
         416,  392,  370,  350,  330,  312,  294,  278,  262,  247,  233,  220,
         208,  196,  185,  175,  165,  156,  147,  139,  131,  124,  117,  110,
    }},
    {{ // +5
         826,  779,  736,  694,  655,  619,  584,  551,  520,  491,  463,  437,
         413,  390,  368,  347,  328,  309,  292,  276,  260,  245,  232,  219,
         206,  195,  184,  174,  164,  155,  146,  138,  130,  123,  116,  109,
    }},
    {{ // +6
         820,  774,  730,  689,  651,  614,  580,  547,  516,  487,  460,  434,
         410,  387,  365,  345,  325,  307,  290,  274,  258,  244,  230,  217,
         205,  193,  183,  172,  163,  154,  145,  137,  129,  122,  115,  109,
    }},
    {{ // +7
         814,  768,  725,  684,  646,  610,  575,  543,  513,  484,  457,  431,
         407,  384,  363,  342,  323,  305,  288,  272,  256,  242,  228,  216,
         204,  192,  181,  171,  161,  152,  144,  136,  128,  121,  114,  108,
    }},
}};

// A quarter of the vibrato's and tremolo's sine wave, then its second quarter (32 steps of a
// half period), 0..255.
constexpr std::array<uint8_t, 32> VibratoSine = {
      0,  24,  49,  74,  97, 120, 141, 161, 180, 197, 212, 224, 235, 244, 250, 253,
    255, 253, 250, 244, 235, 224, 212, 197, 180, 161, 141, 120,  97,  74,  49,  24,
};
// clang-format on

// Periods of every finetune (-8..7, index finetune + 8) for every note: the format's own in
// octaves 1 to 3; beyond them finetune f lowers the period by f / 8 of a semitone.
struct FinetunePeriods {
    std::array<std::array<int, NoteCount>, 16> periods;
    FinetunePeriods() {
        // Index 0 is finetune -8, a whole semitone down: 1712 becomes 1712 * 2^(8/96), rounded to
        // 1814.
        for (int f = 0; f < 16; ++f)
            for (int n = 0; n < NoteCount; ++n)
                periods[f][n] =
                    n >= 12 && n < 48
                        ? TunedPeriods[f][n - 12]
                        : static_cast<int>(std::lround(BasePeriods[n] * std::exp2(-double(f - 8) / 96.0)));
    }
};

const FinetunePeriods& Periods() {
    // Built on the first call and constant from then on; the language has it initialised once even
    // when threads meet here.
    static const FinetunePeriods table;
    return table;
}

// The wave of a vibrato or tremolo at phase 0..63, -255..255.
int WaveValue(uint8_t wave, uint8_t phase) {
    // The low five bits walk half a wave and bit 5 picks the half, which has the opposite sign.
    // The ramp runs from 255 to 7 over phases 0..31, then from -255 to -7. Bit 2 of wave does not
    // matter here; TriggerNote reads it.
    const int index = phase & 31;
    const bool secondHalf = phase >= 32;
    int value;
    switch (wave & 3) {
        case 0:
            value = VibratoSine[index];
            return secondHalf ? -value : value;
        case 1:  // ramp down
            value = index * 8;
            return secondHalf ? value - 255 : 255 - value;
        default:  // square
            return secondHalf ? -255 : 255;
    }
}

// Adds run frames of a sample, interpolated, at every stride-th accumulator; returns the
// position after them.
template <int Stride>
uint64_t MixRun(int32_t* to, const int16_t* data, uint64_t position, uint64_t increment, size_t run,
                int32_t gain) {
    // The position is 32.32 fixed point: whole samples above, the fraction below, of which the top
    // 15 bits weigh the next sample. Halfway between 1000 and 2000, f is 16384 and the result
    // 1500. With 15 bits the product of a full-scale difference still fits 32 bits. Since data[at
    // + 1] is read, the caller must keep each frame's position below the sample's end, where the
    // guard samples begin.
    for (size_t i = 0; i < run; ++i) {
        const auto at = static_cast<uint32_t>(position >> 32);
        const auto f = static_cast<int32_t>((position >> 17) & 0x7FFF);
        const int32_t a = data[at];
        to[Stride * i] += (a + (((data[at + 1] - a) * f) >> 15)) * gain;
        position += increment;
    }
    return position;
}

int Clamp(int v, int lo, int hi) {
    return std::min(std::max(v, lo), hi);
}

bool ValidNote(uint8_t note) {
    // 0 is a cell without a note, and low digits 12..15 name no semitone.
    return note != 0 && (note & 0x0F) < 12;
}

int NoteIndex(uint8_t note) {
    // 0x21 gives 2 * 12 + 1 = 25, period 404 at finetune 0. Octaves 6 and up give indexes past the
    // period tables, which callers have to handle.
    return (note >> 4) * 12 + (note & 0x0F);
}

}  // namespace

StandardPlayer::StandardPlayer(const Module& m, const PlayerOptions& options, const SongExtras* extras,
                               const SongChannels* channels)
    : module_(m),
      options_(options),
      extras_(extras),
      wide_(channels),
      // Songs of fewer channels play the four all the same, the others silent.
      channelCount_(channels != nullptr ? std::max(ChannelsInUse(m, *channels), TrackCount) : TrackCount),
      songLength_(StoredSongLength(extras, m)) {
    options_.rateHz = std::clamp(options_.rateHz, MinRateHz, MaxRateHz);
    options_.separationPercent = std::clamp(options_.separationPercent, 0, 100);

    for (int i = 1; i <= InstrumentCount; ++i) PrepareInstrument(i);

    // Slides stop at the format's three octaves, or at the song's own notes beyond them.
    // A song that uses none of the later trackers' commands (7, 8, 9, E other than the filter,
    // tempo) was written for the earlier ones, whose pattern break ignores its row.
    bool laterCommands = false;
    for (int p = 0; p < m.patternCount; ++p)
        for (int r = 0; r < RowsPerPattern; ++r)
            for (int c = 0; c < channelCount_; ++c) {
                const PatternCell& cell = CellOf(p, r, c);
                if (const CellExtra* e = ExtraOf(extras_, cell, p, r, c)) {
                    laterCommands = laterCommands || e->speed != 0;
                    if (e->period != 0) {
                        minPeriod_ = std::min<int>(minPeriod_, e->period);
                        maxPeriod_ = std::max<int>(maxPeriod_, e->period);
                    }
                }
                if (ValidNote(cell.note) && NoteIndex(cell.note) < NoteCount) {
                    const int period = BasePeriods[NoteIndex(cell.note)];
                    minPeriod_ = std::min(minPeriod_, period);
                    maxPeriod_ = std::max(maxPeriod_, period);
                }
                const uint8_t command = cell.effectCommand & 0x0F;
                laterCommands = laterCommands ||
                                (command >= EffectTremolo && command <= EffectSampleOffset) ||
                                (command == EffectExtended && (cell.effectParam >> 4) != ExtendedFilter) ||
                                (command == EffectSetSpeed && cell.effectParam >= 32);
            }
    breakToRow_ = laterCommands;

    const int sep = options_.separationPercent;
    channels_.assign(static_cast<size_t>(channelCount_), ChannelState{});
    leftGain_.assign(static_cast<size_t>(channelCount_), 0);
    rightGain_.assign(static_cast<size_t>(channelCount_), 0);
    // Left, right, right, left, and so on across the channels; more than four get less each.
    for (int n = TrackCount; n < channelCount_; n *= 2) ++mixHeadroom_;
    for (int c = 0; c < channelCount_; ++c) {
        const bool left = c % 4 == 0 || c % 4 == 3;
        const int near = FullPan * (100 + sep) / 200, far = FullPan - near;
        leftGain_[c] = left ? near : far;
        rightGain_[c] = left ? far : near;
    }
    mix_.resize(MixFrames * 2);
    playingPattern_ = Pattern();
}

const PatternCell& StandardPlayer::CellOf(int pattern, int row, int channel) const {
    return channel < TrackCount ? module_.patterns[pattern][row][channel]
                                : CellAt(module_, *wide_, pattern, row, channel);
}

int StandardPlayer::OrderEntry(int order) const {
    return module_.orders[order];
}

bool StandardPlayer::OrderPlayable(int order) const {
    if (order < 0 || order >= OrderCount) return false;
    // With a known length, the entries after it are not part of the song, even if they name
    // patterns.
    if (songLength_ != 0 && order >= songLength_) return false;
    return OrderEntry(order) < FirstEndMark;
}

int StandardPlayer::Pattern() const {
    return OrderPlayable(order_) ? OrderEntry(order_) : 0;
}

const std::array<int, NoteCount>& TunedTable(int finetune) {
    return Periods().periods[static_cast<size_t>(Clamp(finetune, -8, 7) + 8)];
}

void StandardPlayer::PrepareInstrument(int i) {
    if (i < 1 || i > InstrumentCount) return;
    const InstrumentRecord& inst = Instrument(module_, i);
    PreparedSample& s = samples_[i];
    s.volume = std::min(inst.volume & 0xFF, MaxVolume);
    const int finetune = (inst.volume >> 8) & 0x0F;
    s.finetune = finetune >= 8 ? finetune - 16 : finetune;
    const int8_t* bytes = SampleBytes(inst.sampleSegment);
    const uint32_t length = bytes != nullptr ? inst.length : 0;
    // The repeat counts words. Some old files give its start in bytes: where the repeat in
    // words would pass the sample's end and in bytes would not, it is read so.
    uint32_t repeatStart = uint32_t{inst.repeatStart} * 2;
    const uint32_t repeatLength = uint32_t{inst.repeatLength} * 2;
    if (repeatStart + repeatLength > length && inst.repeatStart + repeatLength <= length)
        repeatStart = inst.repeatStart;
    s.repeats = inst.repeatLength > 1 && repeatStart < length;
    s.end = s.repeats ? std::min(repeatStart + repeatLength, length) : length;
    s.repeatStart = s.repeats ? repeatStart : 0;
    if (s.end < 2) s.repeats = false;
    s.data.assign(s.end + 2, 0);
    for (uint32_t k = 0; k < s.end; ++k) s.data[k] = static_cast<int16_t>(bytes[k] * 256);
    if (s.repeats) {
        // What follows the repeat's last sample is its first, for interpolation.
        s.data[s.end] = s.data[s.repeatStart];
        s.data[s.end + 1] = s.data[std::min(s.repeatStart + 1, s.end - 1)];
    }
}

int StandardPlayer::NotePeriod(int noteIndex, int finetune) const {
    const auto& table = TunedTable(finetune);
    if (noteIndex < NoteCount) return table[noteIndex];
    // Octaves above the table halve the top one's periods.
    const int shift = noteIndex / 12 - (Octaves - 1);
    return std::max(table[(Octaves - 1) * 12 + noteIndex % 12] >> std::min(shift, 16), 1);
}

int StandardPlayer::CellPeriod(uint8_t note, int filePeriod, int finetune) const {
    // The file's own period, unless a finetune retunes a note the table holds.
    const bool tabled = ValidNote(note) && NoteIndex(note) < NoteCount;
    if (filePeriod != 0 && (finetune == 0 || !tabled)) return filePeriod;
    return NotePeriod(NoteIndex(note), finetune);
}

// Moves play to another row and forgets the passes counted so far. Speed, tempo and the notes now
// sounding carry on. Both arguments are clamped to the tables.
void StandardPlayer::Restart(int position, int row) {
    order_ = Clamp(position, 0, OrderCount - 1);
    row_ = Clamp(row, 0, LastRowIndex);
    tick_ = 0;
    patternDelay_ = 0;
    repeatingRow_ = false;
    loopJumps_ = 0;
    // Without this, rows played before the restart would count as a return of the song and could
    // end it early.
    rowsSeen_.fill(0);
    ended_ = false;
    passesDone_ = 0;
    // Drops the rest of the current tick, so the new row starts with the next frame rendered.
    tickFramesLeft_ = 0;
    for (ChannelState& ch : channels_) {
        ch.loopRow = 0;
        ch.loopCount = 0;
    }
}

void StandardPlayer::UpdateIncrement(ChannelState& ch) {
    // A channel that has had no note has period 0; 1 avoids the division by zero. At period 428
    // and 48000 Hz the increment is 8287 / 48000, about 0.173 samples per frame, scaled by 2^32.
    const int period = std::max(ch.outputPeriod, 1);
    ch.increment = static_cast<uint64_t>(PalClockHz / period / options_.rateHz * 4294967296.0);
}

double StandardPlayer::ChannelHz(int c) const {
    const ChannelState& ch = channels_[c];
    if (!ch.active || ch.outputPeriod <= 0) return 0;
    return PalClockHz / ch.outputPeriod;
}

void StandardPlayer::TriggerNote(ChannelState& ch, int noteByte, int filePeriod, bool useOffset) {
    if (ch.nextInstrument != 0) {
        ch.instrument = ch.nextInstrument;
        ch.nextInstrument = 0;
    }
    const auto note = static_cast<uint8_t>(noteByte);
    ch.note = ValidNote(note) ? NoteIndex(note) : -1;
    ch.period = CellPeriod(note, filePeriod, ch.finetune);
    ch.portaTarget = 0;
    if ((ch.vibratoWave & 4) == 0) ch.vibratoPhase = 0;
    if ((ch.tremoloWave & 4) == 0) ch.tremoloPhase = 0;
    const PreparedSample& s = samples_[ch.instrument];
    ch.active = ch.instrument != 0 && s.end > 0;
    ch.position = 0;
    if (useOffset && ch.active) {
        if (ch.cell.effectParam != 0) ch.offsetMemory = ch.cell.effectParam;
        const uint32_t offset = uint32_t{ch.offsetMemory} * 256;
        if (offset < s.end)
            ch.position = uint64_t{offset} << 32;
        else if (s.repeats)
            ch.position = uint64_t{s.repeatStart} << 32;
        else
            ch.active = false;
    }
}

int8_t StandardPlayer::SampleByteNow(int instrument, uint32_t k) const {
    if (instrument < 1 || instrument > InstrumentCount) return 0;
    const PreparedSample& s = samples_[instrument];
    // The data is the module's bytes times 256, so the high byte is the sample byte, with any
    // inversion EFx has made.
    return k < s.end ? static_cast<int8_t>(s.data[k] >> 8) : 0;
}

void StandardPlayer::UpdateFunk(ChannelState& ch) {
    if (ch.funkSpeed == 0) return;
    // Speed 1 adds 5 a tick and so inverts a byte every 26 ticks; speed F adds 128 and inverts one
    // on each tick.
    ch.funkCounter += FunkSteps[ch.funkSpeed];
    if (ch.funkCounter < FunkTurn) return;
    ch.funkCounter = 0;
    if (ch.instrument == 0) return;
    PreparedSample& s = samples_[ch.instrument];
    if (!s.repeats) return;
    // The next byte of the repeat, round to its start after its end. The prepared data is the
    // player's own, so the module's sample stays as it is.
    if (++ch.funkPosition >= s.end - s.repeatStart) ch.funkPosition = 0;
    const uint32_t k = s.repeatStart + ch.funkPosition;
    // A byte 5 becomes -6, and the next time round it is 5 again. The change is made in the
    // instrument's shared data: other channels playing it hear it too, and a restart does not undo
    // it.
    const auto inverted = static_cast<int8_t>(~static_cast<int8_t>(s.data[k] >> 8));
    s.data[k] = static_cast<int16_t>(inverted * 256);
    // The guard samples after the repeat repeat its first two.
    if (k == s.repeatStart) s.data[s.end] = s.data[k];
    if (k == std::min(s.repeatStart + 1, s.end - 1)) s.data[s.end + 1] = s.data[k];
}

void StandardPlayer::StartSample(int c, int instrument, int period, int volume) {
    ChannelState& ch = channels_[c];
    // An empty cell keeps the previous row's command from acting on the sample during the ticks
    // that remain; the next row started replaces it.
    ch.cell = PatternCell{};
    ch.tickWork = false;
    ch.instrument = Clamp(instrument, 0, InstrumentCount);
    ch.nextInstrument = 0;
    ch.period = ch.outputPeriod = std::max(period, 1);
    ch.volume = ch.outputVolume = Clamp(volume, 0, MaxVolume);
    ch.active = ch.instrument != 0 && samples_[ch.instrument].end > 0;
    ch.position = 0;
    // Needed here because Render may still be inside a tick, and increments are otherwise set once
    // per tick.
    UpdateIncrement(ch);
}

void StandardPlayer::RowStartChannel(int c) {
    ChannelState& ch = channels_[c];
    const int pattern = OrderEntry(order_);
    PatternCell cell = CellOf(pattern, row_, c);
    const uint8_t command = cell.effectCommand & 0x0F;
    // What the file held beyond the cell: the whole speed parameter, the period as stored.
    const CellExtra* extra = ExtraOf(extras_, cell, pattern, row_, c);
    if (extra != nullptr && extra->speed != 0) cell.effectParam = extra->speed;
    const int filePeriod = extra != nullptr ? extra->period : 0;
    const bool hasNote = ValidNote(cell.note) || filePeriod != 0;
    ch.cell = cell;
    const uint8_t p = cell.effectParam, x = p >> 4, y = p & 0x0F;
    const EffectCommandInfo& info = EffectCommandOf(command, p);
    ch.tickWork = ActsOnLaterTicks(info) && !(command == 0 && p == 0);
    ch.delayedNote = 0;
    ch.delayedPeriod = 0;

    if (cell.instrument >= 1 && cell.instrument <= InstrumentCount) {
        const PreparedSample& s = samples_[cell.instrument];
        ch.volume = s.volume;
        ch.finetune = s.finetune;
        ch.funkPosition = 0;
        // Without a note the sample sounding goes on; the new one takes over at its repeat.
        if (hasNote || !ch.active) {
            ch.instrument = cell.instrument;
            ch.nextInstrument = 0;
        } else if (cell.instrument != ch.instrument) {
            ch.nextInstrument = cell.instrument;
        }
    }
    if (command == EffectExtended && x == ExtendedSetFinetune) ch.finetune = y >= 8 ? y - 16 : y;

    if (hasNote) {
        if (command == EffectTonePortamento || command == EffectTonePortamentoVolumeSlide) {
            ch.portaTarget = CellPeriod(cell.note, filePeriod, ch.finetune);
        } else if (command == EffectExtended && x == ExtendedNoteDelay && y != 0) {
            ch.delayedNote = cell.note;
            ch.delayedPeriod = filePeriod;
        } else {
            TriggerNote(ch, cell.note, filePeriod, command == EffectSampleOffset);
        }
    }

    switch (command) {
        case EffectTonePortamento:
            if (p != 0) ch.portaSpeed = p;
            break;
        case EffectVibrato:
            if (x != 0) ch.vibratoSpeed = x;
            if (y != 0) ch.vibratoDepth = y;
            break;
        case EffectTremolo:
            if (x != 0) ch.tremoloSpeed = x;
            if (y != 0) ch.tremoloDepth = y;
            break;
        case EffectSampleOffset:
            if (p != 0) ch.offsetMemory = p;
            break;
        case EffectPositionJump:
            jumpOrder_ = p;
            break;
        case EffectSetVolume:
            ch.volume = std::min<int>(p, MaxVolume);
            break;
        case EffectPatternBreak: {
            const int r = breakToRow_ ? x * 10 + y : 0;
            breakRow_ = r > LastRowIndex ? 0 : r;
            break;
        }
        case EffectExtended:
            switch (x) {
                case ExtendedFinePortamentoUp:
                case ExtendedFinePortamentoDown:
                case ExtendedFineVolumeUp:
                case ExtendedFineVolumeDown:
                    FineSlide(ch, x, y);
                    break;
                case ExtendedGlissando:
                    ch.glissando = y != 0;
                    break;
                case ExtendedVibratoWaveform:
                    ch.vibratoWave = y;
                    break;
                case ExtendedPatternLoop:
                    if (y == 0) {
                        ch.loopRow = row_;
                    } else if (ch.loopCount == 0) {
                        ch.loopCount = y;
                        loopJumpRow_ = ch.loopRow;
                    } else if (--ch.loopCount > 0) {
                        loopJumpRow_ = ch.loopRow;
                    }
                    break;
                case ExtendedTremoloWaveform:
                    ch.tremoloWave = y;
                    break;
                case ExtendedRetrigger:
                    if (y != 0 && !hasNote && ch.instrument != 0) ch.position = 0;
                    break;
                case ExtendedNoteCut:
                    if (y == 0) ch.volume = 0;
                    break;
                case ExtendedPatternDelay:
                    patternDelay_ = y;
                    break;
                case ExtendedInvertLoop:
                    ch.funkSpeed = y;
                    UpdateFunk(ch);
                    break;
                default:
                    break;
            }
            break;
        case EffectSetSpeed:
            if (p == 0) break;  // no change: a speed of 0 would never end the row
            if (p < 32)
                speed_ = p;
            else
                tempo_ = p;
            break;
        default:
            break;
    }
    ch.outputPeriod = ch.period;
    ch.outputVolume = ch.volume;
}

// The pitch slides up (the period down) or down by amount period units, not past the song's
// notes; a sounding pitch past them is brought to them.
void StandardPlayer::SlidePeriod(ChannelState& ch, bool up, int amount) const {
    if (ch.period > 0)
        ch.period = up ? std::max(ch.period - amount, minPeriod_) : std::min(ch.period + amount, maxPeriod_);
}

void StandardPlayer::SlideVolume(ChannelState& ch, int delta) {
    ch.volume = Clamp(ch.volume + delta, 0, MaxVolume);
}

// The first tick's work of E1, E2, EA and EB: once a row, again on a row that a pattern
// delay repeats.
void StandardPlayer::FineSlide(ChannelState& ch, uint8_t x, uint8_t y) const {
    switch (x) {
        case ExtendedFinePortamentoUp:
            SlidePeriod(ch, true, y);
            break;
        case ExtendedFinePortamentoDown:
            SlidePeriod(ch, false, y);
            break;
        case ExtendedFineVolumeUp:
            SlideVolume(ch, y);
            break;
        case ExtendedFineVolumeDown:
            SlideVolume(ch, -y);
            break;
        default:
            break;
    }
}

void StandardPlayer::VolumeSlide(ChannelState& ch, uint8_t x, uint8_t y) {
    SlideVolume(ch, x != 0 ? x : -y);
    ch.outputVolume = ch.volume;
}

void StandardPlayer::TonePortamento(ChannelState& ch) const {
    if (ch.portaTarget == 0 || ch.period == 0) return;
    if (ch.period < ch.portaTarget)
        ch.period = std::min(ch.period + ch.portaSpeed, ch.portaTarget);
    else
        ch.period = std::max(ch.period - ch.portaSpeed, ch.portaTarget);
    ch.outputPeriod = ch.period;
    if (ch.glissando) {
        // To the nearest semitone at or below the pitch.
        const auto& table = TunedTable(ch.finetune);
        for (int n = 0; n < NoteCount; ++n)
            if (table[n] <= ch.period) {
                ch.outputPeriod = table[n];
                break;
            }
    }
}

void StandardPlayer::Vibrato(ChannelState& ch) {
    const int delta = WaveValue(ch.vibratoWave, ch.vibratoPhase) * ch.vibratoDepth / 128;
    ch.outputPeriod = std::max(ch.period + delta, 1);
    ch.vibratoPhase = (ch.vibratoPhase + ch.vibratoSpeed) & 63;
}

void StandardPlayer::Tremolo(ChannelState& ch) {
    const int delta = WaveValue(ch.tremoloWave, ch.tremoloPhase) * ch.tremoloDepth / 64;
    ch.outputVolume = Clamp(ch.volume + delta, 0, MaxVolume);
    ch.tremoloPhase = (ch.tremoloPhase + ch.tremoloSpeed) & 63;
}

void StandardPlayer::Arpeggio(ChannelState& ch, uint8_t x, uint8_t y) const {
    const int n = tick_ % 3;
    if (n == 0 || ch.period == 0) return;
    const int semitones = n == 1 ? x : y;
    // From the semitone nearest the pitch now.
    const auto& table = TunedTable(ch.finetune);
    int nearest = 0;
    for (int k = 1; k < NoteCount; ++k)
        if (std::abs(table[k] - ch.period) < std::abs(table[nearest] - ch.period)) nearest = k;
    ch.outputPeriod = table[std::min(nearest + semitones, NoteCount - 1)];
}

// E9, EC and ED on the ticks after the first.
void StandardPlayer::TimedExtended(ChannelState& ch, uint8_t x, uint8_t y) {
    if (x == ExtendedRetrigger && y != 0 && tick_ % y == 0 && ch.instrument != 0) {
        ch.position = 0;
        ch.active = samples_[ch.instrument].end > 0;
    } else if (x == ExtendedNoteCut && tick_ == y) {
        ch.volume = ch.outputVolume = 0;
    } else if (x == ExtendedNoteDelay && tick_ == y && (ch.delayedNote != 0 || ch.delayedPeriod != 0)) {
        TriggerNote(ch, ch.delayedNote, ch.delayedPeriod, false);
        ch.delayedNote = ch.delayedPeriod = 0;
        ch.outputPeriod = ch.period;
    }
}

void StandardPlayer::LaterTickChannel(int c) {
    ChannelState& ch = channels_[c];
    const uint8_t command = ch.cell.effectCommand & 0x0F;
    const uint8_t p = ch.cell.effectParam, x = p >> 4, y = p & 0x0F;
    // The first tick of a row that a pattern delay repeats applies the fine slides again.
    if (tick_ == 0 && command == EffectExtended) FineSlide(ch, x, y);
    // EFx goes on after its row, until EF0.
    UpdateFunk(ch);
    ch.outputPeriod = ch.period;
    ch.outputVolume = ch.volume;
    if (!ch.tickWork) return;

    switch (command) {
        case EffectArpeggio:
            Arpeggio(ch, x, y);
            break;
        case EffectPortamentoUp:
            SlidePeriod(ch, true, p);
            ch.outputPeriod = ch.period;
            break;
        case EffectPortamentoDown:
            SlidePeriod(ch, false, p);
            ch.outputPeriod = ch.period;
            break;
        case EffectTonePortamento:
            TonePortamento(ch);
            break;
        case EffectVibrato:
            Vibrato(ch);
            break;
        case EffectTonePortamentoVolumeSlide:
            TonePortamento(ch);
            VolumeSlide(ch, x, y);
            break;
        case EffectVibratoVolumeSlide:
            Vibrato(ch);
            VolumeSlide(ch, x, y);
            break;
        case EffectTremolo:
            Tremolo(ch);
            break;
        case EffectVolumeSlide:
            VolumeSlide(ch, x, y);
            break;
        case EffectExtended:
            TimedExtended(ch, x, y);
            break;
        default:
            break;
    }
}

void StandardPlayer::StartRow() {
    jumpOrder_ = breakRow_ = loopJumpRow_ = -1;
    const bool atEnd = !OrderPlayable(order_);
    const uint64_t bit = uint64_t{1} << (atEnd ? 0 : row_);
    if (atEnd || (rowsSeen_[order_] & bit) != 0) {
        if (++passesDone_ >= passes_ || (atEnd && !OrderPlayable(0))) {
            ended_ = true;
            return;
        }
        // Once more: from the start after the end, from the row it came back to otherwise.
        rowsSeen_.fill(0);
        if (atEnd) order_ = row_ = 0;
    }
    rowsSeen_[order_] |= bit;
    playingOrder_ = order_;
    playingRow_ = row_;
    playingPattern_ = OrderEntry(order_);
    for (int c = 0; c < channelCount_; ++c) RowStartChannel(c);
}

void StandardPlayer::EndRow() {
    // EE2 comes here twice and gives the row two more rounds. The jump requests are left as they
    // are and take effect after the last round.
    if (patternDelay_ > 0) {
        --patternDelay_;
        repeatingRow_ = true;
        return;
    }
    repeatingRow_ = false;
    int nextOrder = order_;
    int nextRow = row_ + 1;
    // A pattern loop comes before a jump or break on the same row.
    if (loopJumpRow_ >= 0) {
        // The rows of the loop are played again, not a return of the song; loops in several
        // channels can set each other going for ever, so past a bound a loop counts as one.
        if (++loopJumps_ <= MaxLoopJumps)
            for (int r = loopJumpRow_; r <= row_; ++r) rowsSeen_[order_] &= ~(uint64_t{1} << r);
        nextRow = loopJumpRow_;
    } else if (jumpOrder_ >= 0 || breakRow_ >= 0) {
        // B05 and D10 on one row lead to position 5, row 10; a break alone goes to the next
        // position, a jump alone to row 0.
        nextOrder = jumpOrder_ >= 0 ? jumpOrder_ : order_ + 1;
        nextRow = breakRow_ >= 0 ? breakRow_ : 0;
    } else if (nextRow > LastRowIndex) {
        nextRow = 0;
        nextOrder = order_ + 1;
    }
    // Loop marks hold within one order position. A jump back to the same position keeps them, and
    // keeps counting towards the bound on loops.
    if (nextOrder != order_) {
        loopJumps_ = 0;
        for (ChannelState& ch : channels_) {
            ch.loopRow = 0;
            ch.loopCount = 0;
        }
        // A jump past the song's end goes round to its start, as players go round.
        if (!OrderPlayable(nextOrder) && jumpOrder_ >= 0) nextOrder = 0;
    }
    order_ = nextOrder;
    row_ = nextRow;
}

void StandardPlayer::ProcessTick() {
    if (tick_ == 0 && !repeatingRow_) {
        StartRow();
        if (ended_) return;
    } else {
        for (int c = 0; c < channelCount_; ++c) LaterTickChannel(c);
    }
    for (ChannelState& ch : channels_) UpdateIncrement(ch);
    ++ticksPlayed_;
    if (++tick_ >= speed_) {
        tick_ = 0;
        EndRow();
    }
}

bool StandardPlayer::StepTick() {
    // Advances the song by a tick without mixing. The frames left to mix are not touched, so a
    // player is driven either by this or by Render.
    if (ended_) return false;
    ProcessTick();
    return !ended_;
}

// Adds one channel to the mix in runs that stop at the sample's end, so the inner loops need no
// bounds test. A channel that stops part-way adds nothing to the remaining frames.
void StandardPlayer::MixChannel(ChannelState& ch, int c, int32_t* mix, size_t frames) {
    const bool stereo = options_.stereo;
    // A muted channel still moves through its sample, so it comes back in the right place when
    // unmuted.
    const int volume = ch.muted ? 0 : ch.outputVolume;
    const int32_t gainLeft = volume * (stereo ? leftGain_[c] : FullPan);
    const int32_t gainRight = volume * rightGain_[c];
    size_t done = 0;
    while (done < frames && ch.active) {
        const PreparedSample* s = &samples_[ch.instrument];
        uint64_t end = uint64_t{s->end} << 32;
        if (ch.position >= end) {
            if (ch.nextInstrument != 0) {
                // The instrument given without a note takes over at the end of the repeat.
                ch.instrument = ch.nextInstrument;
                ch.nextInstrument = 0;
                s = &samples_[ch.instrument];
                end = uint64_t{s->end} << 32;
                if (!s->repeats) {
                    ch.active = false;
                    break;
                }
                ch.position = uint64_t{s->repeatStart} << 32 | (ch.position & 0xFFFFFFFFu);
            } else if (s->repeats) {
                // The fraction goes on across the repeat.
                const uint64_t loop = uint64_t{s->end - s->repeatStart} << 32;
                // The remainder is needed because a high note can step over a short repeat more
                // than once: with a repeat from 100 to 104, position 107.5 becomes 100 + 3.5 =
                // 103.5.
                ch.position = (uint64_t{s->repeatStart} << 32) + (ch.position - end) % loop;
            } else {
                ch.active = false;
                break;
            }
            if (ch.position >= end) continue;
        }
        const uint64_t increment = ch.increment;
        size_t run = frames - done;
        // Rounded up to the frames that start before the end: with 10 samples left and an
        // increment of 3, positions 0, 3, 6 and 9 make 4 frames.
        if (increment != 0) run = std::min<uint64_t>(run, (end - ch.position + increment - 1) / increment);
        const int16_t* data = s->data.data();
        uint64_t position = ch.position;
        int32_t* to = mix + (stereo ? 2 * done : done);
        if (gainLeft == 0 && gainRight == 0) {
            position += run * increment;  // silent: the sample goes on unheard
        } else if (!stereo) {
            position = MixRun<1>(to, data, position, increment, run, gainLeft);
        } else if (gainRight == 0) {
            position = MixRun<2>(to, data, position, increment, run, gainLeft);
        } else if (gainLeft == 0) {
            position = MixRun<2>(to + 1, data, position, increment, run, gainRight);
        } else {
            // Both sides sound, so the interpolation is done once and its result used twice.
            for (size_t i = 0; i < run; ++i) {
                const auto at = static_cast<uint32_t>(position >> 32);
                const auto f = static_cast<int32_t>((position >> 17) & 0x7FFF);
                const int32_t a = data[at];
                const int32_t v = a + (((data[at + 1] - a) * f) >> 15);
                to[2 * i] += v * gainLeft;
                to[2 * i + 1] += v * gainRight;
                position += increment;
            }
        }
        ch.position = position;
        done += run;
        if (increment == 0) break;
    }
}

// Readies the next tick, or does nothing while the current one has frames left, so calling it
// before the first Render loses no tick. A tick at tempo 125 and 48000 Hz lasts 48000 * 5 / 250 =
// 960 frames. False means that the song has ended.
bool StandardPlayer::BeginTick() {
    if (tickFramesLeft_ != 0) return true;
    if (ended_) return false;
    ProcessTick();
    if (ended_) return false;
    // A tick lasts the whole frames of 2.5 / tempo seconds, as the common players count it (at
    // 48 kHz and tempo 133 a song so comes round a tick earlier every 66 s).
    tickFramesLeft_ =
        static_cast<uint32_t>(uint64_t{options_.rateHz} * 5 / (2 * uint64_t(std::max(tempo_, 1))));
    return true;
}

size_t StandardPlayer::Render(int16_t* out, size_t frames) {
    const int channels = options_.stereo ? 2 : 1;
    const int shift = (options_.stereo ? StereoShift : MonoShift) + mixHeadroom_;
    size_t done = 0;
    while (done < frames) {
        if (tickFramesLeft_ == 0 && !BeginTick()) break;
        const size_t run = std::min<size_t>({frames - done, tickFramesLeft_, size_t{MixFrames}});
        std::fill(mix_.begin(), mix_.begin() + run * channels, 0);
        for (int c = 0; c < channelCount_; ++c) MixChannel(channels_[c], c, mix_.data(), run);
        int16_t* to = out + done * channels;
        for (size_t i = 0; i < run * channels; ++i)
            to[i] = static_cast<int16_t>(Clamp(mix_[i] >> shift, -32768, 32767));
        done += run;
        tickFramesLeft_ -= static_cast<uint32_t>(run);
    }
    framesPlayed_ += done;
    return done;
}

SongLength StandardSongLength(const Module& m, const SongExtras* extras, const SongChannels* channels) {
    constexpr uint64_t MaxSeconds = 86400;
    StandardPlayer player(m, PlayerOptions{}, extras, channels);
    SongLength length{0, 0};
    // Each tick counts the whole frames it lasts at the default rate, as a render there has it.
    uint64_t frames = 0;
    while (frames < MaxSeconds * DefaultRateHz && player.StepTick()) {
        frames += uint64_t{DefaultRateHz} * 5 / (2 * uint64_t(player.TempoNow()));
        ++length.ticks;
    }
    length.seconds = double(frames) / DefaultRateHz;
    return length;
}

}  // namespace standard
