#include "shell/background_play.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gui/font.h"
#include "gui/framebuffer.h"
#include "module/editor_state.h"
#include "pattern/pattern_view.h"
#include "pattern/sequence.h"
#include "platform/audio.h"
#include "platform/memory.h"
#include "platform/video.h"
#include "playback/mixer.h"
#include "playback/output.h"
#include "playback/sequencer.h"
#include "playback/standard/standard_output.h"
#include "shell/main_screen.h"

bool FollowSong = true;
bool RecordNotes = false;
uint8_t RecordOctave = 2;

namespace {

constexpr auto Relaxed = std::memory_order_relaxed;
constexpr int PictureMs = 1000 / platform::PicturesPerSecond;

enum class Mode { Off, Song, Pattern };
Mode Now = Mode::Off;
// The song the player plays: a copy of the editor's, holding the blocks of its instruments.
std::unique_ptr<Module> PlayerSong;
SongChannels PlayerChannels;  // the song's channels past four, as the player plays them
// Blocks the player's song let go of while a voice may still sound them; freed once no voice
// names them, or when the play ends.
std::vector<uint16_t> HeldBlocks;
// The block table the player's song holds blocks of: a table started anew (a test's machine
// reset) holds none of them any more.
uint32_t HeldGeneration = 0;

// The frame's top line: what it showed before the play's status went over it, and the status.
constexpr int16_t TitleX = 1, TitleY = 1, TitleW = 318, TitleH = 8;
std::array<uint8_t, TitleW * TitleH> TitleBefore;
std::array<uint8_t, TitleW * TitleH> StatusPixels;
bool StatusDrawn = false;
bool StoppedForLoad = false;  // the command about to run loads a song: it says it stopped the play

bool LineShowsStatus() {
    if (!StatusDrawn) return false;
    std::array<uint8_t, TitleW * TitleH> now;
    SaveRect(now.data(), TitleX, TitleY, TitleW, TitleH);
    return now == StatusPixels;
}

std::string StatusText() {
    std::string text = Now == Mode::Pattern ? "< PLAYING PATTERN" : "< PLAYING SONG";
    if (FollowSong) text += " - FOLLOW";
    if (RecordNotes) text += " - RECORD";
    return text + " - ESC STOPS >";
}

// The status in the title line, unless a note covers it; drawn again where the screen was
// repainted under it.
void ShowStatus() {
    if (Now == Mode::Off || TitleNoteShown() || LineShowsStatus()) return;
    SaveRect(TitleBefore.data(), TitleX, TitleY, TitleW, TitleH);
    FillRect(TitleX, TitleY, TitleX + TitleW - 1, TitleY + TitleH - 1, BevelFace);
    const uint8_t savedFore = TextFore;
    const uint8_t savedBack = TextBack;
    TextFore = BevelDark;
    TextBack = BevelFace;
    const std::string text = StatusText();
    const int n = static_cast<int>(text.size());
    DrawText(static_cast<int16_t>(FrameWidth / 2 + 1 - (FontMetrics.cellWidth / 2) * n), 2, text);
    TextFore = savedFore;
    TextBack = savedBack;
    SaveRect(StatusPixels.data(), TitleX, TitleY, TitleW, TitleH);
    StatusDrawn = true;
}

// The status changed its words: the line it covered comes back first.
void RedrawStatus() {
    if (LineShowsStatus()) RestoreRect(TitleBefore.data(), TitleX, TitleY, TitleW, TitleH);
    StatusDrawn = false;
    ShowStatus();
}

void HideStatus() {
    if (TitleNoteShown()) RestoreTitle();
    if (LineShowsStatus()) RestoreRect(TitleBefore.data(), TitleX, TitleY, TitleW, TitleH);
    StatusDrawn = false;
}

void FreeUnsoundedBlocks(bool all) {
    std::vector<uint16_t> unheld;
    platform::AudioLock();
    std::erase_if(HeldBlocks, [&](uint16_t block) {
        bool sounding = false;
        for (const Voice& v : Voices) sounding = sounding || v.sampleSegment.load(Relaxed) == block;
        if (sounding && !all) return false;
        unheld.push_back(block);
        return true;
    });
    platform::AudioUnlock();
    for (uint16_t block : unheld) FreeBlock(block);
}

void ReleasePlayerSong() {
    if (!PlayerSong) return;
    SetSongCopy(nullptr, nullptr, nullptr);
    if (HeldGeneration != platform::BlockTableGeneration()) {
        HeldBlocks.clear();
        PlayerSong.reset();
        return;
    }
    FreeAllSamples(*PlayerSong);
    PlayerSong.reset();
    FreeUnsoundedBlocks(true);
}

// The regions of the editor's song that differ from the player's go into it, all under one
// hold of the audio lock: the player steps between commands, never inside one.
void CopyChangesToPlayer() {
    if (!PlayerSong) return;
    Module& from = *TheModule;
    Module& to = *PlayerSong;
    std::vector<int> instruments;
    for (int i = 0; i < InstrumentCount; ++i)
        if (std::memcmp(&from.instruments[i], &to.instruments[i], sizeof(InstrumentRecord)) != 0)
            instruments.push_back(i);
    std::vector<int> patterns;
    for (int p = 0; p < MaxPatterns; ++p)
        if (std::memcmp(from.patterns[p], to.patterns[p], sizeof(Pattern)) != 0) patterns.push_back(p);
    // The pattern played on its own keeps its own order table.
    const bool orders = Now == Mode::Song && from.orders != to.orders;
    const bool counts = from.patternCount != to.patternCount || from.restartByte != to.restartByte;
    const bool channels = !(PlayerChannels == TheSongChannels);
    if (instruments.empty() && patterns.empty() && !orders && !counts && !channels) return;

    for (int i : instruments) platform::BlockRetain(from.instruments[i].sampleSegment);
    std::vector<uint16_t> released;
    platform::AudioLock();
    for (int i : instruments) {
        released.push_back(to.instruments[i].sampleSegment);
        to.instruments[i] = from.instruments[i];
        if (UseStandardEngine) RefreshStandardInstrumentLocked(i + 1);
    }
    for (int p : patterns) std::memcpy(to.patterns[p], from.patterns[p], sizeof(Pattern));
    if (orders) to.orders = from.orders;
    // A load stops the play first, so the count stays; only cells change.
    if (channels && PlayerChannels.count == TheSongChannels.count)
        std::copy(TheSongChannels.cells.begin(), TheSongChannels.cells.end(), PlayerChannels.cells.begin());
    to.patternCount = from.patternCount;
    to.restartByte = from.restartByte;
    platform::AudioUnlock();
    for (uint16_t block : released)
        if (block != 0) HeldBlocks.push_back(block);
    FreeUnsoundedBlocks(false);
}

// The row sounding now, its pattern and order position, as the player reports them.
struct PlayedPlace {
    int pattern, row, position;
};

PlayedPlace PlayingPlace() {
    const int next = PlayRow.load(Relaxed);
    return {PlayPattern.load(Relaxed), std::clamp(next - 1, 0, RowsPerPattern - 1),
            PlayPosition.load(Relaxed)};
}

// The mark on the playing row and, with follow, the view on it. cursorShown: the edit cursor
// is on the screen now and is drawn again after the repaint.
void FollowPlayer(bool cursorShown) {
    if (Now == Mode::Off) return;
    const PlayedPlace at = PlayingPlace();
    const bool markMoved = PlayMarkPattern != at.pattern || PlayMarkRow != at.row;
    PlayMarkPattern = static_cast<int16_t>(at.pattern);
    PlayMarkRow = static_cast<int16_t>(at.row);
    bool viewMoved = false;
    bool patternMoved = false;
    if (FollowSong && at.pattern < PatternsInUse()) {
        patternMoved = CurrentPattern != at.pattern;
        viewMoved = patternMoved || CurrentRow != at.row;
        CurrentPattern = static_cast<uint8_t>(at.pattern);
        CurrentRow = static_cast<uint8_t>(at.row);
        const auto position = static_cast<uint8_t>(std::min(at.position, LastOrder));
        if (Now == Mode::Song && SequencePosition != position) {
            SequencePosition = position;
            DrawSequence();
        }
    }
    if (!markMoved && !viewMoved) return;
    if (cursorShown) DrawEditCursor(5);
    if (patternMoved)
        SelectPattern(static_cast<int8_t>(CurrentPattern));
    else
        DrawPatternView();
    if (cursorShown) DrawEditCursor(9);
}

void Finish();

void Start(Mode mode) {
    if (Playing.load() != 0) return;
    PlayerSong = std::make_unique<Module>(*TheModule);
    HeldGeneration = platform::BlockTableGeneration();
    for (const InstrumentRecord& inst : PlayerSong->instruments) platform::BlockRetain(inst.sampleSegment);
    if (mode == Mode::Pattern) SongOfOnePattern(PlayerSong->orders, CurrentPattern);
    PlayerChannels = TheSongChannels;
    SetSongCopy(PlayerSong.get(), TheSongExtras, &PlayerChannels);
    LoopPlay.store(true, Relaxed);
    MutesAtStart = true;
    StartPlayback(*PlayerSong);
    MutesAtStart = false;
    if (Playing.load() == 0) {
        LoopPlay.store(false, Relaxed);
        ReleasePlayerSong();
        return;
    }
    Now = mode;
    ShowStatus();
    FollowPlayer(false);
}

}  // namespace

bool BackgroundPlaying() {
    return Now != Mode::Off;
}

void BackgroundPlayKey(bool patternOnly) {
    const Mode wanted = patternOnly ? Mode::Pattern : Mode::Song;
    const Mode was = Now;
    StopBackgroundPlay();
    if (was != wanted) Start(wanted);
}

void StopBackgroundPlay() {
    if (Now == Mode::Off) return;
    StopPlayback();
    Finish();
}

namespace {

void Finish() {
    LoopPlay.store(false, Relaxed);
    ReleasePlayerSong();
    HideStatus();
    Now = Mode::Off;
    PlayMarkPattern = -1;
    PlayMarkRow = -1;
    DrawPatternView();
}

}  // namespace

void ToggleFollow() {
    FollowSong = !FollowSong;
    if (Now == Mode::Off) {
        ShowTitleNote(FollowSong ? "< FOLLOW ON >" : "< FOLLOW OFF >");
        return;
    }
    RedrawStatus();
    FollowPlayer(false);
}

void ToggleRecord() {
    RecordNotes = !RecordNotes;
    if (Now == Mode::Off) {
        ShowTitleNote(RecordNotes ? "< RECORD ON - CTRL-F4 OR F5 PLAYS >" : "< RECORD OFF >");
        return;
    }
    RedrawStatus();
}

EventCode PollWhilePlaying() {
    const bool noted = TitleNoteShown();
    int slice = noted ? std::min(PictureMs, std::max(TitleNoteMsLeft, 0)) : PictureMs;
    const int given = slice;
    const EventCode code = slice > 0 ? PollEventOrDropWithin(slice) : TimedOut;
    if (noted) TitleNoteMsLeft -= given - slice;
    if (code != TimedOut) return code;
    if (noted && TitleNoteMsLeft <= 0) RestoreTitle();
    if (Playing.load() == 0) {
        StopBackgroundPlay();
        return TimedOut;
    }
    ShowStatus();
    FollowPlayer(true);
    return TimedOut;
}

void AfterCommandWhilePlaying() {
    if (StoppedForLoad) {
        StoppedForLoad = false;
        ShowTitleNote("< THE LOAD STOPPED THE BACKGROUND PLAY >");
    }
    if (Now == Mode::Off) return;
    if (Playing.load() == 0 || PlayedModule != PlayerSong.get()) {
        // Stopped by itself, or a screen stopped it and played something else: what plays
        // now is not the background's to stop.
        if (Playing.load() != 0) Now = Mode::Off;
        Finish();
        return;
    }
    CopyChangesToPlayer();
    ShowStatus();
    FollowPlayer(false);
}

namespace {

bool Loads(EventCode code) {
    return code == KeyF3 || code == FileDropped ||
           ((code == LeftClick || code == KeyEnter) && MouseIn(LoadButton.Rect()));
}

bool StopsBackgroundPlay(EventCode code) {
    switch (code) {
        case KeyF3:
        case KeyF4:
        case KeyF5:
        case KeyShiftF4:
        case KeyShiftF5:
        case KeyAltF4:
        case KeyAltF5:
        case KeyAltW:
        case KeyAltX:
        case FileDropped:
            return true;
        default:
            break;
    }
    if (code != LeftClick && code != KeyEnter) return false;
    // clang-format off
    // The controls that play or load: "<TEST>", "BANK", "LOAD F3", "PLAY F4", "PATTERN F5", "QUIT".
    constexpr std::array<HitRect, 6> Controls = {{
        { 84,  50, 111,  58}, {  4,  61,  39,  69}, { 48, 188,  87, 196},
        { 92, 188, 131, 196}, {136, 188, 195, 196}, {200, 188, 255, 196},
    }};
    // clang-format on
    return std::any_of(Controls.begin(), Controls.end(), [](const HitRect& r) { return MouseIn(r); });
}

}  // namespace

void BeforeCommandWhilePlaying(EventCode code) {
    StoppedForLoad = false;
    if (Now == Mode::Off || !StopsBackgroundPlay(code)) return;
    StoppedForLoad = Loads(code);
    StopBackgroundPlay();
}

namespace {

// Where a note played now lands: the row sounding, or the next one when more than half of
// the row's ticks have passed.
PlayedPlace RecordPlace() {
    PlayedPlace at = PlayingPlace();
    const int speed = std::max<int>(Speed.load(Relaxed), 1);
    // Ticks of the row begun, and the part of the last one the listener is in; the standard
    // engine tells whole ticks only: it is taken half through its last.
    const int ticks = speed - TickCountdown.load(Relaxed);
    const int twiceIn = UseStandardEngine
                            ? (2 * ticks - 1) * HalfSamples
                            : 2 * (ticks * HalfSamples + ReadCursor.load(Relaxed) % HalfSamples);
    if (twiceIn < speed * HalfSamples) return at;
    if (at.row < RowsPerPattern - 1) {
        ++at.row;
        return at;
    }
    at.row = 0;
    if (Now == Mode::Song) {
        int next = at.position + 1;
        if (next > LastOrder || PlayerSong->orders[next] >= MaxPatterns) next = 0;
        at.position = next;
        at.pattern = PlayerSong->orders[next];
    }
    return at;
}

// The note on the track's voice now, as a row would start it.
void SoundNow(int track, uint8_t note) {
    if (UseStandardEngine) {
        StartStandardVoice(track, CurrentInstrument, note);
        return;
    }
    const InstrumentRecord& inst = Instrument(*PlayerSong, CurrentInstrument);
    platform::AudioLock();
    Voice& v = Voices[track];
    v.length = inst.length;
    v.sampleSegment = inst.sampleSegment;
    v.repeatStart = inst.repeatStart;
    v.repeatLength = inst.repeatLength;
    v.volume = std::min<uint8_t>(static_cast<uint8_t>(inst.volume & 0xFF), MaxVoiceVolume);
    v.step = NoteStep(note);
    v.end = inst.length;
    v.fraction = 0;
    v.position = 0;
    v.silent = false;
    Channels[track].volumeSlide = 0;
    platform::AudioUnlock();
}

}  // namespace

bool RecordNote(uint8_t note) {
    if (!RecordNotes || Now == Mode::Off || Playing.load() == 0) return false;
    if (note == 0 || (note & 15) >= 12) return false;
    const PlayedPlace sounding = PlayingPlace();
    const PlayedPlace at = RecordPlace();
    if (at.pattern >= PatternsInUse()) return false;
    PatternCell& cell = SongCell(at.pattern, at.row, CurrentChannel());
    cell.note = note;
    cell.instrument = CurrentInstrument;
    CopyChangesToPlayer();
    // A note on the row sounding now is past the player: it sounds by hand. One on the next
    // row the player starts itself in a moment.
    if (at.row == sounding.row && at.pattern == sounding.pattern && CurrentChannel() < VoiceCount)
        SoundNow(CurrentChannel(), note);
    if (at.pattern == CurrentPattern) DrawPatternView();
    return true;
}
