// From the command that starts a sound to the audio device, on the SDL backend with SDL's
// dummy driver standing in for a sound card (it takes a period from the program every period's
// time, as a card does). This program puts itself between SDL and the backend's device
// callback, so the moment a period holding the sound is handed to the device is seen, and the
// place of the sound's first frame in it. Each iteration's time is the delay until that period
// reached the device (worst_ms the longest); sounding_ms and sounding_worst_ms are the delays
// until the sound's first frame plays.
//
//   PlayCommand: StartPlayback of a song whose first row holds a note (F4, F5, the bank's test).
//   NoteIntoPlayingSong: a voice started under the audio lock while an empty pattern plays, as
//   the sample test does it; the engine mixes it with its next tick.
//   MidiNoteToSound: a MIDI note-on posted from a port's thread while the program waits for
//   input in its window, as the editor does: the wait wakes, the note is entered at the cursor
//   and the jam sounds it (a piano key takes the same way from the wake on). /0 the design's
//   engine on the Sound Blaster, /1 the standard engine.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "instrument/jam.h"
#include "module/edit_path.h"
#include "module/editor_state.h"
#include "platform/audio.h"
#include "platform/common/midi_inbox.h"
#include "platform/input.h"
#include "platform/memory.h"
#include "platform/platform.h"
#include "platform/video.h"
#include "playback/output.h"
#include "playback/sequencer.h"
#include "playback/sound_driver.h"
#include "playback/standard/standard_output.h"
#include "shell/played_notes.h"
#include "support/module_builder.h"

namespace {

using Clock = std::chrono::steady_clock;

SDL_AudioCallback BackendCallback = nullptr;
std::atomic<bool> Armed{false};
std::atomic<int64_t> HeardAtNs{0};      // when a period with a sound went to the device
std::atomic<int64_t> SilentSinceNs{0};  // since when the periods have been silent
std::atomic<int> PeriodFrames{0};
std::atomic<int> DeviceRateHz{48000};
std::atomic<int64_t> SoundingAtNs{0};  // when its first sounding frame plays

int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

void WatchingCallback(void* user, Uint8* stream, int lengthBytes) {
    BackendCallback(user, stream, lengthBytes);
    const auto* frames = reinterpret_cast<const int16_t*>(stream);
    const int count = lengthBytes / 2;
    const int16_t* first = std::find_if(frames, frames + count, [](int16_t f) { return f != 0; });
    const int64_t now = NowNs();
    if (first == frames + count) {
        if (SilentSinceNs.load() == 0) SilentSinceNs.store(now);
        return;
    }
    SilentSinceNs.store(0);
    if (Armed.exchange(false)) {
        SoundingAtNs.store(now + (first - frames) * 1'000'000'000LL / DeviceRateHz.load());
        HeardAtNs.store(now);
    }
}

}  // namespace

// Stands in front of SDL's own: the backend's callback is wrapped by the watching one.
extern "C" SDL_AudioDeviceID SDL_OpenAudioDevice(const char* device, int isCapture,
                                                 const SDL_AudioSpec* desired, SDL_AudioSpec* obtained,
                                                 int allowedChanges) {
    using Open = SDL_AudioDeviceID (*)(const char*, int, const SDL_AudioSpec*, SDL_AudioSpec*, int);
    static auto real = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "SDL_OpenAudioDevice"));
    SDL_AudioSpec wrapped = *desired;
    BackendCallback = desired->callback;
    wrapped.callback = WatchingCallback;
    const SDL_AudioDeviceID id = real(device, isCapture, &wrapped, obtained, allowedChanges);
    if (id != 0 && obtained) {
        PeriodFrames.store(obtained->samples);
        DeviceRateHz.store(obtained->freq);
    }
    return id;
}

namespace {

bool StartDevice() {
    static bool started = false;
    if (!started) {
        started = true;
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        platform::PlatformInit();
        std::atexit([] { platform::PlatformShutdown(); });
        InitSoundDriver();
        InitPlayback();
    }
    return platform::AudioDeviceOpen();
}

// Waits (sleeping) until the device has had silence for a while, so the next sound is new.
void WaitForSilence() {
    for (;;) {
        const int64_t since = SilentSinceNs.load();
        if (since != 0 && NowNs() - since > 30'000'000) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void Arm() {
    HeardAtNs.store(0);
    Armed.store(true);
}

struct Delays {
    double worst = 0;
    double soundingSum = 0;
    double soundingWorst = 0;
};

// Until the period with the sound went to the device: that delay, and the delay until its
// first sounding frame plays kept in d.
double WaitUntilHeard(int64_t startNs, Delays& d) {
    while (HeardAtNs.load() == 0) std::this_thread::sleep_for(std::chrono::microseconds(100));
    const double handedOver = static_cast<double>(HeardAtNs.load() - startNs) / 1e9;
    const double sounding = static_cast<double>(SoundingAtNs.load() - startNs) / 1e9;
    d.worst = std::max(d.worst, handedOver);
    d.soundingSum += sounding;
    d.soundingWorst = std::max(d.soundingWorst, sounding);
    return handedOver;
}

std::vector<int8_t> Square() {
    std::vector<int8_t> bytes(8192);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = (i / 16) % 2 ? 100 : -100;
    bytes[0] = bytes[1] = 0;  // a voice resting on byte 0 gives true silence
    return bytes;
}

void Report(benchmark::State& state, const Delays& d) {
    state.counters["worst_ms"] = d.worst * 1000;
    state.counters["sounding_ms"] = d.soundingSum * 1000 / static_cast<double>(state.iterations());
    state.counters["sounding_worst_ms"] = d.soundingWorst * 1000;
    state.counters["period_frames"] = PeriodFrames.load();
}

void PlayCommand(benchmark::State& state) {
    if (!StartDevice()) {
        state.SkipWithError("the dummy audio driver did not open");
        return;
    }
    OutputDevice = static_cast<uint8_t>(state.range(0));
    ModuleBuilder song;
    song.Sample(1, "square", Square(), 64, 0, 8192).Pattern(0).Cell(0, 0, "C-2", 1);
    Delays delays;
    for (auto _ : state) {
        StopPlayback();
        WaitForSilence();
        Arm();
        const int64_t start = NowNs();
        StartPlayback(song.Get());
        state.SetIterationTime(WaitUntilHeard(start, delays));
    }
    StopPlayback();
    Report(state, delays);
}

void NoteIntoPlayingSong(benchmark::State& state) {
    if (!StartDevice()) {
        state.SkipWithError("the dummy audio driver did not open");
        return;
    }
    OutputDevice = static_cast<uint8_t>(state.range(0));
    ModuleBuilder song;
    song.Sample(1, "square", Square(), 64, 0, 8192).Pattern(0).Cell(63, 0, "---", 0, 0xB, 0);  // loops
    StartPlayback(song.Get());
    const InstrumentRecord& inst = Instrument(song.Get(), 1);
    Delays delays;
    for (auto _ : state) {
        platform::AudioLock();
        Voices[0].step = 0;
        Voices[0].volume = 0;
        Voices[0].position = 0;
        platform::AudioUnlock();
        WaitForSilence();
        Arm();
        // Let the key fall anywhere in the engine's tick, as a person's would.
        std::this_thread::sleep_for(std::chrono::microseconds(std::rand() % 20000));
        const int64_t start = NowNs();
        platform::AudioLock();
        Voice& v = Voices[0];
        v.sampleSegment = inst.sampleSegment;
        v.length = inst.length;
        v.repeatStart = inst.repeatStart;
        v.repeatLength = inst.repeatLength;
        v.end = inst.length;
        v.position = 0;
        v.fraction = 0;
        v.volume = 63;
        v.silent = false;
        v.step = 256;
        platform::AudioUnlock();
        state.SetIterationTime(WaitUntilHeard(start, delays));
    }
    StopPlayback();
    Report(state, delays);
}

void MidiNoteToSound(benchmark::State& state) {
    // The window on SDL's stand-in display, so the wait for input is the program's own.
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (!StartDevice()) {
        state.SkipWithError("the dummy audio driver did not open");
        return;
    }
    platform::VideoSetMode(platform::PictureMode);
    OutputDevice = DeviceSoundBlaster;
    UseStandardEngine = state.range(0) == 1;
    AllocateModule();
    InitEditorState();
    ClearModule(*TheModule);
    const std::vector<int8_t> square = Square();
    InstrumentRecord& inst = Instrument(*TheModule, 1);
    inst.sampleSegment = platform::BlockAllocate(static_cast<uint32_t>(square.size() / 16));
    std::copy(square.begin(), square.end(),
              reinterpret_cast<int8_t*>(platform::BlockData(inst.sampleSegment)));
    inst.length = static_cast<uint16_t>(square.size());
    inst.volume = 64;
    inst.repeatStart = 0;
    inst.repeatLength = static_cast<uint16_t>(square.size());
    BeginEditPath();
    // The first note of a jam starts the player (as PlayCommand measures); these come after it.
    const uint8_t first[] = {0x90, 72, 1, 0x80, 72, 0};
    platform::detail::MidiInboxPost(1, first, sizeof first);
    platform::WaitForInput(1);
    TakePlayedNotes();
    Delays delays;
    for (auto _ : state) {
        WaitForSilence();
        Arm();
        std::atomic<int64_t> start{0};
        std::thread port([&] {
            // Anywhere in the engine's tick, as a player's key would fall.
            std::this_thread::sleep_for(std::chrono::microseconds(2000 + std::rand() % 20000));
            const uint8_t on[] = {0x90, 60, 100};
            start.store(NowNs());
            platform::detail::MidiInboxPost(1, on, sizeof on);
        });
        while (!platform::PlayedInputWaiting()) platform::WaitForInput(platform::UntilNextPicture);
        TakePlayedNotes();
        port.join();
        state.SetIterationTime(WaitUntilHeard(start.load(), delays));
        const uint8_t off[] = {0x80, 60, 0};
        platform::detail::MidiInboxPost(1, off, sizeof off);
        platform::WaitForInput(1);
        TakePlayedNotes();
    }
    StopJam();
    UseStandardEngine = false;
    Report(state, delays);
}

BENCHMARK(PlayCommand)
    ->Arg(DeviceSoundBlaster)
    ->Arg(DeviceCovox)
    ->UseManualTime()
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(NoteIntoPlayingSong)
    ->Arg(DeviceSoundBlaster)
    ->Arg(DeviceCovox)
    ->UseManualTime()
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(MidiNoteToSound)->Arg(0)->Arg(1)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

}  // namespace
