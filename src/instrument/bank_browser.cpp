// The bank: the SMP files of the current directory listed by the instrument names stored in
// them, each playable at four octaves and loadable into the current instrument.
#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "gui/event_codes.h"
#include "gui/font.h"
#include "gui/framebuffer.h"
#include "gui/input_events.h"
#include "gui/modal.h"
#include "gui/widgets.h"
#include "instrument/sample_files.h"
#include "instrument/sample_formats.h"
#include "instrument/sample_test.h"
#include "instrument/test_module.h"
#include "module/editor_state.h"
#include "module/file_cursor.h"
#include "platform/directory.h"
#include "playback/output.h"
#include "playback/sequencer.h"

namespace {

constexpr int MaxBankEntries = 512;
constexpr size_t TitleBytes = 22;
constexpr size_t ShownNameLength = 12;  // the width of the names' column
constexpr int VisibleRows = 7;
constexpr int SelectedRow = 3;  // the selection always sits in the middle row
constexpr uint8_t BankSearch =
    platform::AttrReadOnly | platform::AttrHidden | platform::AttrSystem | platform::AttrArchive;

struct BankEntry {
    std::string fileName;  // as the directory search gives it, without a directory
    std::array<uint8_t, TitleBytes> title{};
};

struct Bank {
    std::array<BankEntry, MaxBankEntries> entries{};
    int count = 0;
    int selected = 0;
};

// The first bytes of the file, the instrument name of an SMP header; a short or unreadable
// file leaves the rest blank.
void ReadTitle(BankEntry& entry) {
    FileCursor file;
    if (!OpenForReading(file, platform::HostPath(entry.fileName), entry.title.size())) return;
    ReadBytes(file, entry.title.data(), entry.title.size());
    CloseFile(file);
}

// False when the current directory holds no SMP file.
bool ReadBank(Bank& bank) {
    platform::FindEntry found;
    platform::FindState search;
    if (!platform::FindFirst("*.SMP", BankSearch, found, search)) return false;
    do {
        BankEntry& entry = bank.entries[static_cast<size_t>(bank.count)];
        entry.fileName = found.name;
        ReadTitle(entry);
        ++bank.count;
    } while (bank.count < MaxBankEntries && platform::FindNext(found, search));
    return true;
}

std::string_view TitleText(const BankEntry& entry) {
    return {reinterpret_cast<const char*>(entry.title.data()), entry.title.size()};
}

void DrawBankList(const Bank& bank) {
    DrawBevel(112, 41, 205, 105, true);
    FillRect(214, 41, 263, 105, 7);
    TextFore = 15;
    TextBack = 0;
    for (int i = 0; i < VisibleRows; ++i) {
        const int x = bank.selected + i - SelectedRow;
        const auto y = static_cast<int16_t>(44 + 9 * i);
        if (i == SelectedRow)
            DrawButton(113, 69, 92, 9, false, TitleText(bank.entries[static_cast<size_t>(bank.selected)]));
        else if (x >= 0 && x < MaxBankEntries)
            DrawText(115, y, TitleText(bank.entries[static_cast<size_t>(x)]));
    }
    TextBack = 7;
    for (int i = 0; i < VisibleRows; ++i) {
        const int x = bank.selected + i - SelectedRow;
        TextFore = i == SelectedRow ? 0 : 8;
        if (x >= 0 && x < MaxBankEntries) {
            const std::string& name = bank.entries[static_cast<size_t>(x)].fileName;
            DrawText(215, static_cast<int16_t>(44 + 9 * i),
                     std::string_view(name).substr(0, ShownNameLength));
        }
    }
    TextFore = 8;
    TextBack = 7;
}

// Releases the tested sample's block when the test ends, however it ends.
struct TestBlock {
    InstrumentRecord& inst;
    ~TestBlock() {
        FreeBlock(inst.sampleSegment);
        inst.sampleSegment = 0;
    }
};

// Plays the file at octave on all four channels, as instrument 1 of the test module, until a
// key is pressed, the sample ends without a repeat or the test pattern is over. A file that
// cannot be opened, or no memory for it, plays nothing.
void TestFile(Module& testModule, const BankEntry& entry, int octave) {
    FileCursor file;
    if (!OpenForReading(file, platform::HostPath(entry.fileName), SmpHeaderBytes + 65535)) return;
    LoadedSample sample;
    sample.record = Instrument(testModule, 1);
    ReadSmpSample(file, sample);
    CloseFile(file);
    InstrumentRecord& inst = Instrument(testModule, 1);
    inst = sample.record;
    inst.sampleSegment = 0;
    if (!AllocateBlock(inst.sampleSegment, ParagraphsFor(inst.length))) return;
    const TestBlock block{inst};
    std::copy(sample.bytes.begin(), sample.bytes.end(), SampleBytes(inst.sampleSegment));

    const RawKeyboardScope keyboard;
    MakeTestSong(testModule);
    for (PatternCell& cell : testModule.patterns[0][0]) cell = {static_cast<uint8_t>(octave * 16), 0, 0, 1};
    const PlaybackScope playback;
    StartPlayback(testModule);
    // Until a key goes down (255 and release codes are no key), the sample falls silent or the
    // song ends.
    while (LastScanCode >= RawBreakBit && Voices[0].step != 0 && Playing != 0) WaitRetrace(1);
}

int MovedSelection(const Bank& bank, EventCode code) {
    const int selected = bank.selected;
    switch (code) {
        case KeyHome:
            return 0;
        case KeyUp:
            return selected > 0 ? selected - 1 : selected;
        case KeyPgUp:
            return selected > 3 ? selected - 4 : 0;
        case KeyEnd:
            return bank.count - 1;
        case KeyDown:
            return selected + 1 < bank.count ? selected + 1 : selected;
        case KeyPgDn:
            return selected + 5 < bank.count ? selected + 4 : bank.count - 1;
        default:
            return selected;
    }
}

// The bank's window until Esc (nothing) or F3 (the file to load).
std::optional<std::string> RunBank(Bank& bank) {
    const std::unique_ptr<Module> testModule = CopyOfModule();
    const WindowScope window(106, 32, 164, 79, "BANK TEST (F3 LOAD)");
    for (;;) {
        DrawBankList(bank);
        const EventCode code = PollEvent();
        const BankEntry& entry = bank.entries[static_cast<size_t>(bank.selected)];
        if (code == KeyEnter) {
            TestFile(*testModule, entry, 2);
        } else if (code >= '1' && code <= '4') {
            TestFile(*testModule, entry, code - '0');
        } else if (code == KeyF3) {
            return entry.fileName;
        } else if (code == KeyEsc) {
            return std::nullopt;
        } else {
            bank.selected = MovedSelection(bank, code);
        }
    }
}

}  // namespace

void BrowseBank() {
    auto bank = std::make_unique<Bank>();
    if (!ReadBank(*bank)) return;
    // The window is closed before the load, which repaints the panel under it.
    const std::optional<std::string> chosen = RunBank(*bank);
    if (chosen) LoadSample(*chosen);
}
