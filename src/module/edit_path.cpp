#include "module/edit_path.h"

#include <algorithm>
#include <bitset>
#include <cstddef>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "module/editor_state.h"
#include "module/song_extras.h"
#include "platform/memory.h"

namespace {

// The song is compared and put back region by region: its name, each instrument, the order
// table with the two counts before it, each pattern.
constexpr int NameRegion = 0;
constexpr int FirstInstrumentRegion = 1;
constexpr int OrdersRegion = FirstInstrumentRegion + InstrumentCount;
constexpr int FirstPatternRegion = OrdersRegion + 1;
constexpr int RegionCount = FirstPatternRegion + MaxPatterns;
// The order table's first entry within its region (the pattern count and the restart byte
// come first).
constexpr size_t FirstOrderByte = offsetof(Module, orders) - offsetof(Module, patternCount);
constexpr size_t CellBytes = sizeof(PatternCell);
// What a block the history holds counts at least: the handles stay far below the 65,535 there
// are, however small the samples.
constexpr size_t MinHeldBlockBytes = 2048;

struct Region {
    size_t offset;
    size_t size;
};

Region RegionAt(int r) {
    if (r == NameRegion) return {offsetof(Module, name), sizeof(Module::name)};
    if (r < OrdersRegion)
        return {offsetof(Module, instruments) + sizeof(InstrumentRecord) * static_cast<size_t>(r - 1),
                sizeof(InstrumentRecord)};
    if (r == OrdersRegion)
        return {offsetof(Module, patternCount), offsetof(Module, patterns) - offsetof(Module, patternCount)};
    return {offsetof(Module, patterns) + sizeof(Pattern) * static_cast<size_t>(r - FirstPatternRegion),
            sizeof(Pattern)};
}

bool IsInstrument(int r) {
    return r >= FirstInstrumentRegion && r < OrdersRegion;
}

uint8_t* Bytes(Module& m) {
    return reinterpret_cast<uint8_t*>(&m);
}
const uint8_t* Bytes(const Module& m) {
    return reinterpret_cast<const uint8_t*>(&m);
}

InstrumentRecord RecordAt(const uint8_t* bytes) {
    InstrumentRecord inst;
    std::memcpy(&inst, bytes, sizeof inst);
    return inst;
}

// Two instruments sound the same when their records agree but for the block, and their
// blocks hold the same samples (a sample loaded again, or put back after a failed load).
bool SameInstrument(const uint8_t* a, const uint8_t* b) {
    InstrumentRecord x = RecordAt(a);
    InstrumentRecord y = RecordAt(b);
    const uint16_t blockX = x.sampleSegment;
    const uint16_t blockY = y.sampleSegment;
    if (blockX == blockY) return std::memcmp(&x, &y, sizeof x) == 0;
    x.sampleSegment = y.sampleSegment = 0;
    if (std::memcmp(&x, &y, sizeof x) != 0) return false;
    if (x.length == 0) return true;
    const uint8_t* dataX = platform::BlockData(blockX);
    const uint8_t* dataY = platform::BlockData(blockY);
    if (dataX == nullptr || dataY == nullptr) return dataX == dataY;
    if (platform::BlockSize(blockX) < x.length || platform::BlockSize(blockY) < x.length) return false;
    return std::memcmp(dataX, dataY, x.length) == 0;
}

bool SameRegion(const Module& a, const Module& b, int r) {
    const Region g = RegionAt(r);
    const uint8_t* x = Bytes(a) + g.offset;
    const uint8_t* y = Bytes(b) + g.offset;
    if (IsInstrument(r)) return SameInstrument(x, y);
    return std::memcmp(x, y, g.size) == 0;
}

// Puts size bytes at offset into m, within region r. A module that holds sample blocks (the
// song and the history's copies) holds the block of each instrument record it names, so an
// instrument's block changes holder with its handle. Instruments are always put whole.
void Put(Module& m, int r, size_t offset, const uint8_t* bytes, size_t size) {
    uint8_t* at = Bytes(m) + offset;
    if (IsInstrument(r)) {
        const uint16_t old = RecordAt(at).sampleSegment;
        const uint16_t now = RecordAt(bytes).sampleSegment;
        if (old != now) {
            platform::BlockRetain(now);
            FreeBlock(old);
        }
    }
    std::memcpy(at, bytes, size);
}

void PutRegion(Module& to, const Module& from, int r) {
    const Region g = RegionAt(r);
    Put(to, r, g.offset, Bytes(from) + g.offset, g.size);
}

// What the cursor shows: where an undo or redo brings it back.
struct View {
    uint8_t pattern, row, track, subColumn, instrument, position;
    uint8_t firstShown;  // the channel in track 0
};

View CurrentView() {
    return {CurrentPattern,    CurrentRow,       CurrentTrack,     SubColumn,
            CurrentInstrument, SequencePosition, FirstShownChannel};
}

// The names of the song's file, which a load changes with the song.
struct FileNames {
    std::string name;  // as shown
    std::string path;  // where loads and saves go

    bool operator==(const FileNames&) const = default;
    size_t Bytes() const { return name.capacity() + path.capacity(); }
};

FileNames CurrentFileNames() {
    return {ModuleFileName, ModuleFilePath};
}

void SetFileNames(const FileNames& names) {
    ModuleFileName = names.name;
    ModuleFilePath = names.path;
}

using Extras = std::shared_ptr<const SongExtras>;

// Two songs' extras are the same when they hold the same, none and empty alike.
bool SameExtras(const Extras& a, const Extras& b) {
    if (a == b) return true;
    static const SongExtras None{};
    return (a ? *a : None) == (b ? *b : None);
}

// Compared in place: a command that names no other file copies nothing.
bool SameFileNames(const FileNames& names) {
    return names.name == ModuleFileName && names.path == ModuleFilePath;
}

// The bytes of one region that a command changed, from the first that differs to the last.
struct Change {
    uint8_t region;
    uint32_t offset;  // in the module
    uint32_t size;
    std::vector<uint8_t> bytes;  // size bytes before the command, then size bytes after it

    const uint8_t* Before() const { return bytes.data(); }
    const uint8_t* After() const { return bytes.data() + size; }
};

// The cells past the module's four tracks that a command changed in one pattern, from the
// first that differs to the last.
struct WideChange {
    int pattern;
    size_t first;  // cell within the pattern's part of SongChannels::cells
    std::vector<PatternCell> before, after;
};

size_t WidePatternCells(const SongChannels& s) {
    return static_cast<size_t>(RowsPerPattern * WideChannels(s));
}

bool SameShape(const SongChannels& a, const SongChannels& b) {
    return a.count == b.count && a.cells.size() == b.cells.size();
}

struct Step {
    std::vector<Change> changes;
    std::vector<WideChange> wideChanges;
    bool changesShape = false;  // the channel count changed: the song's channels before and after
    SongChannels channelsBefore, channelsAfter;
    View view{};
    bool namesFile = false;
    FileNames fileBefore;
    FileNames fileAfter;
    bool changesExtras = false;  // the song's extras went from extrasBefore to extrasAfter
    Extras extrasBefore;
    Extras extrasAfter;
    // A step that loaded a song keeps the saved song of the other side (before the load while
    // it is done, the loaded one while it is undone), with its blocks.
    std::unique_ptr<Module> otherSaved;
    Extras otherSavedExtras;
    SongChannels otherSavedChannels;
    size_t bytes = 0;
};

struct History {
    Module shadow{};  // the song as the last command left it; holds its blocks
    Module saved{};   // the song as its file holds it; holds its blocks
    FileNames shadowFile;
    Extras shadowExtras;  // the extras as the last command left them
    Extras savedExtras;   // the extras of the song its file holds
    Extras savedExtrasBefore;
    SongChannels shadowChannels;  // the channels past four as the last command left them
    SongChannels savedChannels;   // and as the song's file holds them
    std::unique_ptr<SongChannels> savedChannelsBefore;
    bool channelsUnsaved = false;
    std::deque<Step> steps;
    size_t done = 0;  // steps[0..done) are in the song; the others can be redone
    size_t bytes = 0;
    std::bitset<RegionCount> unsaved;
    View view{};
    bool inCommand = false;
    bool loaded = false;                  // the command loaded a song from a file
    std::unique_ptr<Module> savedBefore;  // the saved song before the command marked a new one
    size_t maxSteps = MaxUndoSteps;
    size_t budgetBytes = UndoBudgetBytes;
    uint32_t generation = 0;
};

std::unique_ptr<History> H;

// The history, or nullptr before the editor started it or once the blocks it names are gone.
History* Live() {
    if (H && H->generation != platform::BlockTableGeneration()) H.reset();
    return H.get();
}

// A step's instruments: the blocks before and after, which the step holds.
template <typename F>
void ForEachBlock(const Step& step, F f) {
    for (const Change& c : step.changes) {
        if (!IsInstrument(c.region)) continue;
        f(RecordAt(c.Before()).sampleSegment);
        f(RecordAt(c.After()).sampleSegment);
    }
}

// A copy of a song lets go of the blocks it holds.
void Release(std::unique_ptr<Module>& copy) {
    if (!copy) return;
    FreeAllSamples(*copy);
    copy.reset();
}

size_t StepBytes(const Step& step) {
    size_t bytes = sizeof(Step) + step.fileBefore.Bytes() + step.fileAfter.Bytes();
    for (const Change& c : step.changes) bytes += sizeof(Change) + c.bytes.capacity();
    if (step.otherSaved) bytes += sizeof(Module);
    for (const WideChange& w : step.wideChanges)
        bytes += sizeof(WideChange) + (w.before.capacity() + w.after.capacity()) * sizeof(PatternCell);
    for (const SongChannels* c : {&step.channelsBefore, &step.channelsAfter, &step.otherSavedChannels})
        bytes += c->cells.capacity() * sizeof(PatternCell);
    for (const Extras* e : {&step.extrasBefore, &step.extrasAfter, &step.otherSavedExtras})
        if (*e) bytes += sizeof(SongExtras) + (*e)->cells.capacity() * sizeof(CellExtra);
    // A sample replaced is kept whole, before and after, while the step holds it.
    for (const Change& c : step.changes) {
        if (!IsInstrument(c.region)) continue;
        const uint16_t before = RecordAt(c.Before()).sampleSegment;
        const uint16_t after = RecordAt(c.After()).sampleSegment;
        if (before == after) continue;
        for (const uint16_t block : {before, after})
            if (block != 0) bytes += std::max<size_t>(platform::BlockSize(block), MinHeldBlockBytes);
    }
    return bytes;
}

void Drop(History& h, Step& step) {
    ForEachBlock(step, FreeBlock);
    Release(step.otherSaved);
    h.bytes -= step.bytes;
}

void DropRedoSteps(History& h) {
    while (h.steps.size() > h.done) {
        Drop(h, h.steps.back());
        h.steps.pop_back();
    }
}

// The oldest steps go first; the newest always stays. Without a step to undo, the redo step
// furthest away goes (the others still follow from the song).
void KeepWithinBounds(History& h) {
    while (h.steps.size() > 1 && (h.steps.size() > h.maxSteps || h.bytes > h.budgetBytes)) {
        if (h.done == 0) {
            Drop(h, h.steps.back());
            h.steps.pop_back();
            continue;
        }
        Drop(h, h.steps.front());
        h.steps.pop_front();
        --h.done;
    }
}

void NoteUnsaved(History& h, int r) {
    h.unsaved[static_cast<size_t>(r)] = !SameRegion(*TheModule, h.saved, r);
}

void NoteChannelsUnsaved(History& h) {
    h.channelsUnsaved = !(TheSongChannels == h.savedChannels);
}

bool AllSaved(const History& h) {
    return h.unsaved.none() && !h.channelsUnsaved && SameExtras(TheSongExtras, h.savedExtras);
}

// Where the cursor goes after a step was undone or redone: where it stood before the command,
// unless that shows nothing the step changed; then on the first thing changed.
void MoveView(const Step& step) {
    View v = step.view;
    int firstPattern = -1;
    int firstRow = 0, firstChannel = 0;
    bool patternShown = false;
    const int cursorChannel = v.firstShown + v.track;
    int firstInstrument = -1;
    bool instrumentShown = false;
    int firstOrder = -1;
    bool orderShown = false;
    for (const Change& c : step.changes) {
        const size_t within = c.offset - RegionAt(c.region).offset;
        if (c.region >= FirstPatternRegion) {
            const int p = c.region - FirstPatternRegion;
            if (firstPattern < 0) {
                firstPattern = p;
                firstRow = static_cast<int>(within / CellBytes / TrackCount);
                firstChannel = static_cast<int>(within / CellBytes % TrackCount);
            }
            const size_t cursor =
                (static_cast<size_t>(v.row) * TrackCount + static_cast<size_t>(cursorChannel)) * CellBytes;
            if (p == v.pattern && cursorChannel < TrackCount && cursor + CellBytes > within &&
                cursor < within + c.size)
                patternShown = true;
        } else if (IsInstrument(c.region)) {
            const int n = c.region - FirstInstrumentRegion + 1;
            if (firstInstrument < 0) firstInstrument = n;
            if (n == v.instrument) instrumentShown = true;
        } else if (c.region == OrdersRegion) {
            for (size_t i = 0; i < c.size; ++i) {
                if (within + i < FirstOrderByte || c.Before()[i] == c.After()[i]) continue;
                const int entry = static_cast<int>(within + i - FirstOrderByte);
                if (firstOrder < 0) firstOrder = entry;
                if (entry == v.position) orderShown = true;
            }
        }
    }
    // Cells past the module's four tracks, when no cell of the module changed.
    const int wide = WideChannels(TheSongChannels);
    if (firstPattern < 0 && !step.wideChanges.empty() && wide > 0) {
        const WideChange& w = step.wideChanges.front();
        const int row = static_cast<int>(w.first) / wide;
        const int channel = TrackCount + static_cast<int>(w.first) % wide;
        if (!(w.pattern == v.pattern && row == v.row && channel == cursorChannel)) {
            firstPattern = w.pattern;
            firstRow = row;
            firstChannel = channel;
        } else {
            patternShown = true;
        }
    }
    if (firstPattern >= 0 && !patternShown) {
        v.pattern = static_cast<uint8_t>(firstPattern);
        v.row = static_cast<uint8_t>(firstRow);
        // The channel in view: the tracks shown move to it when it is not among them.
        if (firstChannel < v.firstShown || firstChannel >= v.firstShown + TrackCount)
            v.firstShown =
                static_cast<uint8_t>(std::min(firstChannel, std::max(EditorChannels() - TrackCount, 0)));
        v.track = static_cast<uint8_t>(firstChannel - v.firstShown);
    }
    if (firstInstrument >= 0 && !instrumentShown) v.instrument = static_cast<uint8_t>(firstInstrument);
    if (firstOrder >= 0 && !orderShown) v.position = static_cast<uint8_t>(firstOrder);
    CurrentPattern = v.pattern;
    CurrentRow = v.row;
    CurrentTrack = v.track;
    FirstShownChannel = v.firstShown;
    KeepShownChannels();
    SubColumn = v.subColumn;
    CurrentInstrument = v.instrument;
    SequencePosition = v.position;
}

void Apply(History& h, Step& step, bool redo) {
    for (const Change& c : step.changes) {
        const uint8_t* bytes = redo ? c.After() : c.Before();
        Put(*TheModule, c.region, c.offset, bytes, c.size);
        Put(h.shadow, c.region, c.offset, bytes, c.size);
    }
    if (step.changesExtras) {
        TheSongExtras = redo ? step.extrasAfter : step.extrasBefore;
        h.shadowExtras = TheSongExtras;
    }
    if (step.changesShape) TheSongChannels = redo ? step.channelsAfter : step.channelsBefore;
    const size_t wideCells = WidePatternCells(TheSongChannels);
    for (const WideChange& w : step.wideChanges) {
        const std::vector<PatternCell>& cells = redo ? w.after : w.before;
        std::copy(
            cells.begin(), cells.end(),
            TheSongChannels.cells.begin() + static_cast<std::ptrdiff_t>(w.pattern * wideCells + w.first));
    }
    if (step.changesShape || !step.wideChanges.empty()) h.shadowChannels = TheSongChannels;
    if (step.otherSaved) {
        // A load undone: the file it replaced is the saved one again (and back on redo).
        std::swap(h.saved, *step.otherSaved);
        std::swap(h.savedExtras, step.otherSavedExtras);
        std::swap(h.savedChannels, step.otherSavedChannels);
        for (int r = 0; r < RegionCount; ++r) NoteUnsaved(h, r);
    }
    for (const Change& c : step.changes) NoteUnsaved(h, c.region);
    NoteChannelsUnsaved(h);
    if (step.namesFile) {
        h.shadowFile = redo ? step.fileAfter : step.fileBefore;
        SetFileNames(h.shadowFile);
    }
    ModuleSaved = AllSaved(h);
    MoveView(step);
}

// The change of region r from the history's copy to the song, as the bytes from the first
// that differs to the last (an instrument whole, for its block).
Change ChangeOf(const History& h, int r) {
    const Region g = RegionAt(r);
    const uint8_t* before = Bytes(h.shadow) + g.offset;
    const uint8_t* after = Bytes(*TheModule) + g.offset;
    size_t first = 0;
    size_t end = g.size;
    if (!IsInstrument(r)) {
        while (before[first] == after[first]) ++first;
        while (before[end - 1] == after[end - 1]) --end;
    }
    Change c;
    c.region = static_cast<uint8_t>(r);
    c.offset = static_cast<uint32_t>(g.offset + first);
    c.size = static_cast<uint32_t>(end - first);
    c.bytes.resize(2 * c.size);
    std::memcpy(c.bytes.data(), before + first, c.size);
    std::memcpy(c.bytes.data() + c.size, after + first, c.size);
    return c;
}

bool SameBytes(const Module& a, const Module& b, int r) {
    const Region g = RegionAt(r);
    return std::memcmp(Bytes(a) + g.offset, Bytes(b) + g.offset, g.size) == 0;
}

}  // namespace

void BeginEditPath() {
    // An earlier history lets go of its blocks; one from before the blocks were all dropped
    // holds nothing any more.
    if (History* old = Live()) {
        for (Step& step : old->steps) Drop(*old, step);
        FreeAllSamples(old->shadow);
        FreeAllSamples(old->saved);
        Release(old->savedBefore);
    }
    H = std::make_unique<History>();
    H->generation = platform::BlockTableGeneration();
    for (int r = 0; r < RegionCount; ++r) {
        PutRegion(H->shadow, *TheModule, r);
        PutRegion(H->saved, *TheModule, r);
    }
    H->shadowFile = CurrentFileNames();
    H->shadowExtras = H->savedExtras = TheSongExtras;
    H->shadowChannels = H->savedChannels = TheSongChannels;
    ModuleSaved = true;
}

void BeginCommand() {
    History* h = Live();
    if (h == nullptr) return;
    h->view = CurrentView();
    h->inCommand = true;
    h->loaded = false;
    Release(h->savedBefore);
    if (!SameFileNames(h->shadowFile)) h->shadowFile = CurrentFileNames();
    h->savedExtrasBefore.reset();
    h->savedChannelsBefore.reset();
    if (!(h->shadowChannels == TheSongChannels)) {
        h->shadowChannels = TheSongChannels;
        NoteChannelsUnsaved(*h);
        if (!AllSaved(*h)) ModuleSaved = false;
    }
    if (h->shadowExtras != TheSongExtras) {
        h->shadowExtras = TheSongExtras;
        if (!AllSaved(*h)) ModuleSaved = false;
    }
    if (std::memcmp(Bytes(*TheModule), Bytes(h->shadow), sizeof(Module)) == 0) return;
    // Changed outside a command: taken as it is, with no step to undo, but still unsaved work.
    for (int r = 0; r < RegionCount; ++r) {
        if (SameBytes(*TheModule, h->shadow, r)) continue;
        PutRegion(h->shadow, *TheModule, r);
        NoteUnsaved(*h, r);
    }
    if (h->unsaved.any()) ModuleSaved = false;
}

bool EndCommand() {
    History* h = Live();
    if (h == nullptr) return false;
    h->inCommand = false;
    Step step;
    step.view = h->view;
    if (std::memcmp(Bytes(*TheModule), Bytes(h->shadow), sizeof(Module)) != 0) {
        for (int r = 0; r < RegionCount; ++r) {
            if (SameBytes(*TheModule, h->shadow, r)) continue;
            if (IsInstrument(r) && SameInstrument(Bytes(*TheModule) + RegionAt(r).offset,
                                                  Bytes(h->shadow) + RegionAt(r).offset)) {
                // Another block with the same samples: nothing to undo.
                PutRegion(h->shadow, *TheModule, r);
                continue;
            }
            step.changes.push_back(ChangeOf(*h, r));
        }
    }
    if (h->shadowExtras != TheSongExtras) {
        step.changesExtras = true;
        step.extrasBefore = h->shadowExtras;
        step.extrasAfter = TheSongExtras;
        h->shadowExtras = TheSongExtras;
    }
    if (!(h->shadowChannels == TheSongChannels)) {
        if (!SameShape(h->shadowChannels, TheSongChannels)) {
            step.changesShape = true;
            step.channelsBefore = h->shadowChannels;
            step.channelsAfter = TheSongChannels;
        } else {
            const size_t n = WidePatternCells(TheSongChannels);
            for (int p = 0; n > 0 && p < MaxPatterns; ++p) {
                const auto before = h->shadowChannels.cells.begin() + static_cast<std::ptrdiff_t>(p * n);
                const auto after = TheSongChannels.cells.begin() + static_cast<std::ptrdiff_t>(p * n);
                size_t first = 0, end = n;
                while (first < n && before[first] == after[first]) ++first;
                if (first == n) continue;
                while (before[end - 1] == after[end - 1]) --end;
                WideChange w{p, first, {}, {}};
                w.before.assign(before + first, before + end);
                w.after.assign(after + first, after + end);
                step.wideChanges.push_back(std::move(w));
            }
        }
        h->shadowChannels = TheSongChannels;
    }
    const bool changed =
        !step.changes.empty() || step.changesExtras || step.changesShape || !step.wideChanges.empty();
    // A load is a step even when the file holds the song as it is: its file names change.
    const bool loaded = h->loaded && (changed || !SameFileNames(h->shadowFile));
    h->loaded = false;
    if (!changed && !loaded) {
        if (!SameFileNames(h->shadowFile)) h->shadowFile = CurrentFileNames();
        Release(h->savedBefore);
        h->savedExtrasBefore.reset();
        h->savedChannelsBefore.reset();
        return false;
    }
    // Only a load takes the saved song of the file it replaced along; after a save the file
    // holds the new one.
    if (loaded) {
        step.otherSaved = std::move(h->savedBefore);
        step.otherSavedExtras = std::move(h->savedExtrasBefore);
        if (h->savedChannelsBefore) step.otherSavedChannels = std::move(*h->savedChannelsBefore);
    }
    Release(h->savedBefore);
    h->savedExtrasBefore.reset();
    h->savedChannelsBefore.reset();
    // The step holds the blocks before and after before the history's copy lets go of one.
    ForEachBlock(step, platform::BlockRetain);
    for (const Change& c : step.changes) PutRegion(h->shadow, *TheModule, c.region);
    if (!SameFileNames(h->shadowFile)) {
        step.namesFile = true;
        step.fileBefore = h->shadowFile;
        step.fileAfter = CurrentFileNames();
        h->shadowFile = step.fileAfter;
    }
    for (const Change& c : step.changes) NoteUnsaved(*h, c.region);
    NoteChannelsUnsaved(*h);
    ModuleSaved = AllSaved(*h);

    DropRedoSteps(*h);
    step.bytes = StepBytes(step);
    h->bytes += step.bytes;
    h->steps.push_back(std::move(step));
    h->done = h->steps.size();
    KeepWithinBounds(*h);
    return true;
}

void MarkSongSaved() {
    ModuleSaved = true;
    History* h = Live();
    if (h == nullptr) return;
    if (h->inCommand && !h->savedBefore) {
        // Kept for the step, should the command be a load.
        h->savedBefore = std::make_unique<Module>(h->saved);
        for (const InstrumentRecord& inst : h->saved.instruments) platform::BlockRetain(inst.sampleSegment);
        h->savedExtrasBefore = h->savedExtras;
        h->savedChannelsBefore = std::make_unique<SongChannels>(h->savedChannels);
    }
    for (int r = 0; r < RegionCount; ++r) PutRegion(h->saved, *TheModule, r);
    h->savedExtras = TheSongExtras;
    h->savedChannels = TheSongChannels;
    h->channelsUnsaved = false;
    h->unsaved.reset();
}

void MarkSongLoaded() {
    MarkSongSaved();
    History* h = Live();
    if (h != nullptr && h->inCommand) h->loaded = true;
}

bool UndoChange() {
    History* h = Live();
    if (h == nullptr || h->done == 0) return false;
    --h->done;
    Apply(*h, h->steps[h->done], false);
    return true;
}

bool RedoChange() {
    History* h = Live();
    if (h == nullptr || h->done == h->steps.size()) return false;
    Apply(*h, h->steps[h->done], true);
    ++h->done;
    return true;
}

size_t UndoSteps() {
    const History* h = Live();
    return h == nullptr ? 0 : h->done;
}

size_t RedoSteps() {
    const History* h = Live();
    return h == nullptr ? 0 : h->steps.size() - h->done;
}

size_t HistoryBytes() {
    const History* h = Live();
    return h == nullptr ? 0 : h->bytes;
}

void SetHistoryLimits(size_t steps, size_t bytes) {
    History* h = Live();
    if (h == nullptr) return;
    h->maxSteps = steps;
    h->budgetBytes = bytes;
    KeepWithinBounds(*h);
}
