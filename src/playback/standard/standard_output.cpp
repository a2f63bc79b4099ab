#include "playback/standard/standard_output.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "module/editor_state.h"
#include "module/song_extras.h"
#include "platform/audio.h"
#include "playback/sequencer.h"
#include "playback/standard/standard_player.h"

bool UseStandardEngine = false;
std::array<std::atomic<uint8_t>, MaxShownChannels> ChannelVolumes{};
std::atomic<uint8_t> PlayedChannels{0};

namespace {

// The design's pitch step of a sound at hz: step 512 plays one byte per sample of the
// speaker's rate.
constexpr double DesignRateHz = 1193182.0 / 72;
constexpr double PalClockHz = 3546894.6;

// The audio thread owns these while the handler is set; the foreground only under the lock.
std::shared_ptr<const SongExtras> Extras;  // held while the player reads them
std::unique_ptr<standard::StandardPlayer> Player;
Module* PlayerModule = nullptr;
uint16_t PublishedRow, PublishedPosition;
std::atomic<uint8_t> HandStarted{0};  // the voices written by hand, a bit each
const Module* SongCopy = nullptr;
std::shared_ptr<const SongExtras> SongCopyExtras;
const SongChannels* SongCopyChannels = nullptr;
// A note started on one channel, taken at the next buffer; written under the lock.
struct VoiceStart {
    bool pending = false;
    int channel = 0, instrument = 0;
    uint8_t note = 0;
};
VoiceStart OneVoice;

void Publish() {
    const standard::StandardPlayer& p = *Player;
    PublishedRow = static_cast<uint16_t>(p.RowPlaying() + 1);
    PublishedPosition = static_cast<uint16_t>(p.PositionPlaying());
    PlayPattern = static_cast<uint16_t>(p.PatternPlaying());
    PlayPosition = PublishedPosition;
    PlayRow = PublishedRow;
    Speed = static_cast<uint8_t>(p.SpeedNow());
    // The ticks of the row not yet begun (0 once its last one is under way).
    TickCountdown = static_cast<uint8_t>(p.TickInRow() == 0 ? 0 : p.SpeedNow() - p.TickInRow());
    for (int q = 0; q < VoiceCount; ++q) {
        const double hz = p.ChannelHz(q);
        Voices[q].step = static_cast<uint16_t>(std::min(hz * 512 / DesignRateHz, 65535.0));
        Voices[q].volume = static_cast<uint8_t>(std::min(p.Channel(q).outputVolume, int{MaxVoiceVolume}));
    }
    const int channels = std::min(p.Channels(), MaxShownChannels);
    for (int c = 0; c < channels; ++c) {
        const standard::ChannelState& ch = p.Channel(c);
        ChannelVolumes[static_cast<size_t>(c)].store(
            static_cast<uint8_t>(ch.active && !ch.muted ? std::clamp(ch.outputVolume, 0, 64) : 0));
    }
    PlayedChannels.store(static_cast<uint8_t>(channels));
}

// What the foreground asked for since the last call: a restart (the play screen's F4 and F5
// write the position and row), mutes, voices set by hand.
void FollowForeground() {
    standard::StandardPlayer& p = *Player;
    const uint16_t row = PlayRow, position = PlayPosition;
    if (row != PublishedRow || position != PublishedPosition) p.Restart(position, row);
    for (int q = 0; q < VoiceCount; ++q) p.Mute(q, Channels[q].volumeMask == 0);
    // Channels past the four voices take their mutes from the editor's.
    const uint32_t muted = MutedTracks.load();
    for (int c = VoiceCount; c < p.Channels(); ++c) p.Mute(c, (muted >> c) & 1);
    if (OneVoice.pending) {
        OneVoice.pending = false;
        const int volume = Instrument(*PlayerModule, OneVoice.instrument).volume & 0xFF;
        p.StartSample(OneVoice.channel, OneVoice.instrument, NoteToPeriod(OneVoice.note),
                      std::min(volume, int{MaxInstrumentVolume}));
    }
    if (const uint8_t started = HandStarted.exchange(0)) {
        for (int q = 0; q < VoiceCount; ++q) {
            if (!(started & (1 << q))) continue;
            const Voice& v = Voices[q];
            int instrument = 0;
            for (int i = 1; i <= InstrumentCount && instrument == 0; ++i)
                if (v.sampleSegment != 0 && Instrument(*PlayerModule, i).sampleSegment == v.sampleSegment)
                    instrument = i;
            const double hz = double(v.step) * DesignRateHz / 512;
            const int period = hz > 0 ? static_cast<int>(std::lround(PalClockHz / hz)) : 0;
            p.StartSample(q, instrument, period, v.volume * 64 / MaxVoiceVolume);
        }
    }
}

void StandardOutput(int16_t* out, int count) {
    if (!Player || Playing == 0) {
        std::fill(out, out + count, int16_t{0});
        return;
    }
    FollowForeground();
    const size_t done = Player->Render(out, static_cast<size_t>(count));
    std::fill(out + done, out + count, int16_t{0});
    Publish();
    if (Player->Ended()) {
        for (Voice& v : Voices) v.step = 0;
        Playing = 0;
        platform::AudioSetWideHandler(nullptr);
    }
}

}  // namespace

void StartStandardPlayback(Module& m) {
    if (Playing != 0) return;
    // The song's extras are the song's alone, not those of a test song.
    std::shared_ptr<const SongExtras> extras = ExtrasOfSong(m);
    standard::PlayerOptions options;
    options.rateHz = std::clamp(platform::AudioDeviceRateHz(), standard::MinRateHz, standard::MaxRateHz);
    auto player = std::make_unique<standard::StandardPlayer>(m, options, extras.get(), ChannelsOfSong(m));
    // The tool's --loops; the program plays the song once, to where it comes back, or with
    // loop play round and round.
    player->SetPasses(LoopPlay ? std::numeric_limits<int>::max()
                               : static_cast<int>(std::max<uint32_t>(EndAfterPasses, 1)));
    platform::AudioLock();
    ResetPlayState(m);
    Extras = std::move(extras);
    Player = std::move(player);
    PlayerModule = &m;
    HandStarted = 0;
    OneVoice = {};
    // Row 0 is under way before output begins, as with the design's engine; a song that ends
    // at once does not start.
    if (Player->BeginTick()) {
        Playing = 1;
        Publish();
        platform::AudioSetRate(options.rateHz, 1);
        platform::AudioSetWideHandler(StandardOutput);
    }
    platform::AudioUnlock();
}

void StopStandardPlayback() {
    platform::AudioLock();
    if (platform::AudioGetWideHandler() == StandardOutput) platform::AudioSetWideHandler(nullptr);
    if (Player) Playing = 0;
    Player.reset();
    PlayedChannels.store(0);
    Extras.reset();
    PlayerModule = nullptr;
    platform::AudioUnlock();
}

void SetSongCopy(const Module* copy, std::shared_ptr<const SongExtras> extras, const SongChannels* channels) {
    SongCopy = copy;
    SongCopyExtras = std::move(extras);
    SongCopyChannels = channels;
}

// The song's extras are the song's alone, not those of a test song.
std::shared_ptr<const SongExtras> ExtrasOfSong(const Module& m) {
    if (&m == TheModule) return TheSongExtras;
    return &m == SongCopy ? SongCopyExtras : nullptr;
}

const SongChannels* ChannelsOfSong(const Module& m) {
    if (&m == TheModule) return &TheSongChannels;
    return &m == SongCopy ? SongCopyChannels : nullptr;
}

void VoicesStartedByHand() {
    HandStarted = (1 << VoiceCount) - 1;
}

void VoiceStartedByHand(int voice) {
    HandStarted |= static_cast<uint8_t>(1 << voice);
}

void StartStandardVoice(int channel, int instrument, uint8_t note) {
    if (channel < 0 || channel >= VoiceCount || instrument < 1 || instrument > InstrumentCount) return;
    platform::AudioLock();
    OneVoice = {true, channel, instrument, note};
    platform::AudioUnlock();
}

void RefreshStandardInstrumentLocked(int number) {
    if (Player && Playing != 0) Player->PrepareInstrument(number);
}
