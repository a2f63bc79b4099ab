#include "playscreen/play_screen.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "gui/event_codes.h"
#include "gui/font.h"
#include "gui/framebuffer.h"
#include "gui/input_events.h"
#include "gui/modal.h"
#include "module/editor_state.h"
#include "pattern/pattern_view.h"
#include "pattern/sequence.h"
#include "playback/output.h"
#include "playback/sequencer.h"
#include "playback/standard/standard_output.h"
#include "playscreen/analyzer.h"

namespace {

// The player runs on the audio thread: each shared field is read or written on its own, and
// nothing orders these accesses against one another.
constexpr auto Relaxed = std::memory_order_relaxed;

constexpr int NameLength = 14;
constexpr int NamedInstruments = 15;  // names are shown for instruments 1..15 only

void DrawName(int q, std::string_view text) {
    DrawText(static_cast<int16_t>(24 + 72 * q), 154, text);
}

void ClearNames() {
    for (int q = 0; q < VoiceCount; ++q) DrawName(q, std::string(NameLength, ' '));
}

// Clears the names under the tracks when the scope ends.
struct NamesScope {
    NamesScope() = default;
    ~NamesScope() { ClearNames(); }
    NamesScope(const NamesScope&) = delete;
    NamesScope& operator=(const NamesScope&) = delete;
};

// The order table and the selected position, put back when the scope ends.
struct OrdersScope {
    OrdersScope() : orders(TheModule->orders), position(SequencePosition) {}
    ~OrdersScope() {
        TheModule->orders = orders;
        SequencePosition = position;
    }
    OrdersScope(const OrdersScope&) = delete;
    OrdersScope& operator=(const OrdersScope&) = delete;

    const OrderTable orders;
    const uint8_t position;
};

void RunPlayScreen() {
    ResetAnalyzer();
    const WindowScope window(120, 10, 192, 64, "SPECTRUM ANALYZER - PRESS <ESC> TO EXIT");
    HLine(120, 57, 311, 8);
    DrawChannelBlocks();
    for (int q = 0; q < VoiceCount; ++q) ShowChannelLevel(q);

    const RawKeyboardScope keyboard;
    const PlaybackScope playback;
    MutesAtStart = true;  // the tracks muted in the editor stay silent here
    StartPlayback(*TheModule);
    MutesAtStart = false;
    const NamesScope names;  // ends first: the names are cleared before the stop
    CurrentRow = 0;
    // The row counter as the last pass found it, compared whole: CurrentRow keeps a byte of it.
    uint16_t seenRow = 0;
    uint8_t lastKey = RawNone;
    for (bool first = true;; first = false) {
        const uint16_t r = PlayRow.load(Relaxed);
        const bool newRow = r != seenRow;
        if (newRow) {
            ShowPlayedRow();
        } else {
            WaitRetrace(1);
        }
        seenRow = r;
        CurrentRow = static_cast<uint8_t>(std::min<uint16_t>(r, UINT8_MAX));
        FadeChannels();
        // More channels than blocks: each block shows its channels' levels instead.
        if (const int channels = PlayedChannels.load(Relaxed); channels > VoiceCount) {
            std::array<uint8_t, MaxShownChannels> volumes{};
            for (int c = 0; c < channels; ++c)
                volumes[static_cast<size_t>(c)] = ChannelVolumes[static_cast<size_t>(c)].load(Relaxed);
            DrawWideLevels(channels, volumes.data());
        }
        // The bands change only with a new row: the bars are drawn then, and once at the start.
        if (first || newRow) DrawBars();
        const uint8_t key = LastScanCode;
        PlayScreenKeys(key, lastKey);
        lastKey = key;
        if (key == RawEsc || Playing.load(Relaxed) == 0) break;
    }
}

}  // namespace

// Only a code that differs from the one the last pass saw counts as a new press.
void PlayScreenKeys(uint8_t key, uint8_t lastKey) {
    if (key >= RawTopRowFirst && key < RawTopRowFirst + VoiceCount && key != lastKey) {
        std::atomic<uint16_t>& mask = Channels[key - RawTopRowFirst].volumeMask;
        mask.store(mask.load(Relaxed) == 0 ? 63 : 0, Relaxed);
    } else if (key == RawF5) {
        PlayRow.store(0, Relaxed);
    } else if (key == RawF4) {
        // Three separate stores: the player may step between them, as it may on the PC.
        PlayRow.store(0, Relaxed);
        PlayPosition.store(0, Relaxed);
        PlayPattern.store(TheModule->orders[0], Relaxed);
    }
}

void ShowPlayedRow() {
    if (CurrentRow >= RowsPerPattern) CurrentRow = 0;
    // The player passes 127 only on its way out; the display stays on the last entry.
    const auto position = static_cast<uint8_t>(std::min<uint16_t>(PlayPosition.load(Relaxed), LastOrder));
    if (SequencePosition != position) {
        SequencePosition = position;
        DrawSequence();
    }
    const uint16_t p = PlayPattern.load(Relaxed);
    // An end mark or a number past the pattern area has no cells to read.
    if (p < MaxPatterns) {
        for (int q = 0; q < VoiceCount; ++q) {
            const PatternCell& cell = TheModule->patterns[p][CurrentRow][q];
            if (cell.note != 0) FlashChannel(q, Voices[q].volume.load(Relaxed));
            if (cell.instrument >= 1 && cell.instrument <= NamedInstruments) {
                const InstrumentRecord& inst = Instrument(*TheModule, cell.instrument);
                DrawName(q, std::string_view(reinterpret_cast<const char*>(inst.name), NameLength));
            }
        }
    }
    SelectPattern(static_cast<int8_t>(std::min<uint16_t>(p, MaxPatterns - 1)));
    DecayBands();
    for (int q = 0; q < VoiceCount; ++q) {
        const uint16_t step = Voices[q].step.load(Relaxed);
        if (step != 0) AddVoiceToBands(step, ChannelLevel[q]);
    }
}

void PlayModule() {
    RunPlayScreen();
    DrawPatternView();
}

void PlayCurrentPattern() {
    {
        const OrdersScope kept;
        SongOfOnePattern(TheModule->orders, CurrentPattern);
        PlayModule();
    }
    DrawSequence();
}

namespace {

// Loop play while the scope lasts.
struct LoopScope {
    LoopScope() { LoopPlay.store(true, Relaxed); }
    ~LoopScope() { LoopPlay.store(false, Relaxed); }
    LoopScope(const LoopScope&) = delete;
    LoopScope& operator=(const LoopScope&) = delete;
};

}  // namespace

void LoopPlayModule() {
    const LoopScope loop;
    PlayModule();
}

void LoopPlayCurrentPattern() {
    const LoopScope loop;
    PlayCurrentPattern();
}
