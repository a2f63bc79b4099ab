// The file selector: the files matching the mask, then the subdirectories of the current
// directory, eight rows at a time, with a name field for the mask or a typed name.
#include "gui/file_selector.h"

#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "gui/dialogs.h"
#include "gui/font.h"
#include "gui/framebuffer.h"
#include "gui/input_events.h"
#include "gui/modal.h"
#include "gui/text_input.h"
#include "gui/widgets.h"
#include "platform/directory.h"

std::string LastMask;

namespace {

constexpr size_t MaxMaskLength = 127;
constexpr int ListRows = 8;
constexpr int RowHeight = 9;
constexpr size_t RowCharacters = 15;
constexpr int FieldCharacters = 16;
constexpr uint8_t Black = 0;
constexpr uint8_t White = 15;
constexpr uint8_t ArrowColour = 8;
// The question before an existing file is replaced; Esc gives the last, the refusal.
constexpr const char* ReplaceChoices = " OUI | NON ";

// clang-format off
// Click areas, corners inclusive.
constexpr HitRect NameField  = {120,  51, 187,  59};
constexpr HitRect ListArea   = {120,  65, 187, 135};
constexpr HitRect UpArrow    = {192,  64, 201,  71};
constexpr HitRect DownArrow  = {192, 130, 201, 135};
constexpr HitRect Trough     = {192,  72, 199, 127};
constexpr HitRect OkButton   = {120, 140, 144, 148};
constexpr HitRect ExitButton = {176, 140, 200, 148};
// clang-format on

// Where the pointer is parked for keyboard users.
constexpr int16_t OkX = 130, OkY = 144;
constexpr int16_t ExitX = 190, ExitY = 144;
constexpr int16_t FieldX = 128, FieldY = 54;

struct FileEntry {
    std::string name;  // the host's name, whole and byte-exact
    uint8_t attr = 0;
};

struct Listing {
    std::string mask;
    std::string proposed;            // the name the field shows instead of the mask, while there is one
    std::vector<FileEntry> entries;  // all found, at least one; an empty listing holds one blank entry
    int top = 0;                     // the entry on the first row
    int row = 0;                     // the highlighted row, 0..7

    int Count() const { return static_cast<int>(entries.size()); }
    const FileEntry& Highlighted() const { return entries[static_cast<size_t>(top + row)]; }
};

bool IsDirectory(const FileEntry& entry) {
    return entry.attr == platform::AttrDirectory;
}

// Everything up to the last "\", "/" or, on a host with drives, ":".
std::string DirectoryPart(const std::string& mask) {
    const size_t cut = mask.find_last_of(platform::HasDrive(mask) ? "\\/:" : "\\/");
    return cut == std::string::npos ? std::string() : mask.substr(0, cut + 1);
}

void Search(Listing& l, const std::string& pattern, uint8_t attr, bool skipDot, bool& unreadable) {
    platform::FindState state;
    platform::FindEntry found;
    // Every entry is listed: with a cap, a folder of many files would hide its subfolders and "..".
    for (bool ok = platform::FindFirst(pattern, attr, found, state); ok;
         ok = platform::FindNext(found, state)) {
        if (skipDot && found.name == ".") continue;
        l.entries.push_back({found.name, found.attr});
    }
    unreadable = state.unreadable;
}

// The files matching the mask, then the current directory's subdirectories (and its files
// without an extension, as the directory search gives them). false when the current directory
// could not be read.
bool ReadDirectory(Listing& l) {
    LastMask = l.mask.substr(0, MaxMaskLength);
    l.entries.clear();
    bool filesUnreadable = false;
    bool directoriesUnreadable = false;
    Search(l, l.mask, platform::AttrArchive, false, filesUnreadable);
    const std::string everything =
        platform::HasDrive(l.mask)
            ? std::string{static_cast<char>(std::toupper(static_cast<unsigned char>(l.mask[0]))), ':', '*'}
            : std::string("*");
    Search(l, everything, platform::AttrDirectory, true, directoriesUnreadable);
    if (l.entries.empty()) l.entries.push_back({});
    l.top = 0;
    l.row = 0;
    return !directoriesUnreadable;
}

std::string RowText(const FileEntry& entry) {
    const std::string text = IsDirectory(entry) ? "<" + entry.name + ">" : entry.name;
    return text.substr(0, RowCharacters);
}

void DrawFrame() {
    DrawBevel(193, 71, 200, 128, true);
    DrawLine(193, 68, 196, 65, ArrowColour);
    DrawLine(197, 65, 200, 68, ArrowColour);
    DrawLine(193, 131, 196, 134, ArrowColour);
    DrawLine(197, 134, 200, 131, ArrowColour);
    DrawButton(120, 140, 24, 9, false, "OK");
    DrawButton(176, 140, 24, 9, false, "EXIT");
}

void DrawListing(const Listing& l) {
    TextFore = White;
    TextBack = Black;
    DrawBevel(120, 51, 187, 59, true);
    DrawText(122, 53, std::string_view(l.proposed.empty() ? l.mask : l.proposed).substr(0, FieldCharacters));
    DrawBevel(120, 64, 187, 137, true);
    for (int i = 0; i < ListRows && l.top + i < l.Count(); ++i)
        DrawText(122, static_cast<int16_t>(66 + RowHeight * i),
                 RowText(l.entries[static_cast<size_t>(l.top + i)]));
    TextFore = BevelDark;
    TextBack = BevelFace;
    std::string caption = RowText(l.Highlighted());
    caption.resize(RowCharacters, ' ');
    DrawButton(121, static_cast<int16_t>(65 + RowHeight * l.row), 66, 9, false, caption);

    // The thumb of the last of many entries reaches below the frame; the frame's bottom edge
    // and the face under it are put back first, so no part of an earlier thumb stays.
    HLine(193, 128, 200, BevelLight);
    FillRect(194, 129, 199, 130, BevelFace);
    FillChecker(194, 72, 199, 127, 7, 8);
    const int t = ((l.top + l.row) * 52) / (l.Count() + 1);
    DrawBevel(194, static_cast<int16_t>(72 + t), 199, static_cast<int16_t>(79 + t), false);
}

bool IsNavigation(EventCode ev) {
    return ev == KeyHome || ev == KeyUp || ev == KeyPgUp || ev == KeyEnd || ev == KeyDown || ev == KeyPgDn;
}

void Navigate(Listing& l, EventCode ev) {
    const int count = l.Count();
    switch (ev) {
        case KeyHome:
            l.top = 0;
            l.row = 0;
            break;
        case KeyEnd:
            l.row = count < 4 ? count - 1 : 3;
            l.top = count - 1 - l.row;
            break;
        case KeyUp:
            if (l.row > 0)
                --l.row;
            else if (l.top > 0)
                --l.top;
            break;
        case KeyDown:
            if (l.top + l.row + 1 < count) {
                if (l.row < ListRows - 1)
                    ++l.row;
                else if (l.top + ListRows < count)
                    ++l.top;
            }
            break;
        case KeyPgUp:
            l.top = l.top > 6 ? l.top - 7 : 0;
            break;
        case KeyPgDn:
            if (l.top + 7 + l.row < count) {
                l.top += 7;
            } else {
                l.top = count - 1;
                l.row = 0;
            }
            break;
        default:
            break;
    }
}

// The next event that the dialog acts on; F10 counts as Enter on the name field, Left and
// Right move the pointer between the two buttons.
EventCode NextEvent() {
    for (;;) {
        const EventCode ev = PollEvent();
        if (ev == KeyF10) {
            SetMousePos(FieldX, FieldY);
            return KeyEnter;
        }
        if (ev == KeyLeft || ev == KeyRight) {
            if (MouseIn(ExitButton))
                SetMousePos(OkX, OkY);
            else
                SetMousePos(ExitX, ExitY);
            continue;
        }
        if (ev == KeyEnter || ev == KeyEsc || ev == LeftClick || IsNavigation(ev)) return ev;
    }
}

bool HasWildcard(const std::string& text) {
    return text.find_first_of("*?") != std::string::npos;
}

// The chosen entry's path: the mask's folders as the host spells them, then the name as
// listed. A name with a "\" in it follows the folders in the host's own form, so that the
// "\" stays part of the name and the file listed is the file opened.
std::string ChosenPath(const std::string& mask, const std::string& name) {
    const std::string directory = platform::ExistingNameCase(DirectoryPart(mask));
    if (name.find('\\') == std::string::npos || directory.empty()) return directory + name;
    return platform::HostPath(directory) + name;
}

// Enters the chosen directory. One that cannot be entered or read gives an error box, and the
// listing stays that of the directory the user was in.
void EnterDirectory(Listing& l, const FileEntry& entry) {
    const std::string previous = platform::GetCurrentDir();
    const std::string target =
        platform::HasDrive(l.mask) ? std::string(1, l.mask[0]) + ":" + entry.name : entry.name;
    bool entered = platform::SetCurrentDir(target);
    if (entered && !ReadDirectory(l)) {
        entered = false;
        platform::SetCurrentDir(previous);
    }
    if (!entered) {
        ErrorBox("CANNOT OPEN " + entry.name);
        ReadDirectory(l);
    }
}

}  // namespace

static std::string ChooseFile(std::string_view title, std::string_view mask, std::string_view proposed) {
    Listing l;
    l.mask = std::string(mask);
    l.proposed = std::string(proposed);
    ReadDirectory(l);
    WindowScope window(112, 40, 96, 112, title);
    DrawFrame();
    if (!MousePresent) SetMousePos(OkX, OkY);

    for (;;) {
        DrawListing(l);
        const EventCode ev = NextEvent();
        if (ev == KeyEsc) return {};
        if (IsNavigation(ev)) {
            SetMousePos(OkX, OkY);
            Navigate(l, ev);
            continue;
        }

        const FileEntry* chosen = nullptr;
        if (MouseIn(NameField)) {
            std::string& text = l.proposed.empty() ? l.mask : l.proposed;
            const std::string before = text;
            bool cut = false;
            TextFore = White;
            TextBack = Black;
            const bool confirmed = EditLine(122, 53, FieldCharacters, true, text, &cut);
            TextFore = BevelDark;
            TextBack = BevelFace;
            if (!confirmed) return {};
            if (cut) {
                // Characters fell off the full field: the name is refused rather than taken cut.
                text = before;
                ErrorBox("CANNOT KEEP THIS NAME", "longer than 255 characters");
            } else if (!HasWildcard(text)) {
                return platform::ExistingNameCase(text);
            } else {
                // A pattern typed over the proposed name lists those files instead.
                if (!l.proposed.empty()) l.mask = std::exchange(l.proposed, {});
                ReadDirectory(l);
            }
        } else if (!l.proposed.empty() && (ev == KeyEnter || MouseIn(OkButton))) {
            WaitMouseRelease();
            return platform::ExistingNameCase(l.proposed);
        } else if (ev == KeyEnter || MouseIn(OkButton)) {
            chosen = &l.Highlighted();
        } else if (MouseIn(ListArea)) {
            const int r = (PointerY - ListArea.y1) / RowHeight;
            if (r == l.row)
                chosen = &l.Highlighted();
            else if (l.top + r < l.Count())
                l.row = r;
        } else if (MouseIn(UpArrow)) {
            Navigate(l, KeyUp);
        } else if (MouseIn(DownArrow)) {
            Navigate(l, KeyDown);
        } else if (MouseIn(Trough)) {
            l.row = 0;
            l.top = ((PointerY - Trough.y1) * l.Count()) / 56;
        } else if (MouseIn(ExitButton)) {
            WaitMouseRelease();
            return {};
        }
        WaitMouseRelease();

        if (chosen == nullptr) continue;
        if (IsDirectory(*chosen)) {
            const FileEntry entry = *chosen;
            EnterDirectory(l, entry);
            continue;
        }
        return ChosenPath(l.mask, chosen->name);
    }
}

bool MayReplaceFile(const std::string& name) {
    if (!platform::NamesRegularFile(name)) return true;
    return AskChoice("REMPLACER " + name + " ?", ReplaceChoices) == 1;
}

std::string SelectFile(std::string_view title, std::string_view mask, std::string_view proposed) {
    // A cancelled choice leaves the current directory where it was, whatever was entered.
    const std::string directory = platform::GetCurrentDir();
    std::string chosen = ChooseFile(title, mask, proposed);
    if (chosen.empty()) platform::SetCurrentDir(directory);
    return chosen;
}
