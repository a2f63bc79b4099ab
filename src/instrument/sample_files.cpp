#include "instrument/sample_files.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <span>
#include <string_view>
#include <vector>

#include "gui/dialogs.h"
#include "gui/file_selector.h"
#include "instrument/instrument_panel.h"
#include "instrument/sample_formats.h"
#include "instrument/sound_files.h"
#include "module/editor_state.h"
#include "module/file_cursor.h"
#include "platform/directory.h"
#include "platform/memory.h"
#include "platform/safe_file.h"

namespace {

constexpr size_t ExtensionLength = 3;

// The instrument whose sample SampleFileName was last read into or written from, 0 when it
// names no file of the current instrument's: that file is saved over without a question.
int SampleFileOwner = 0;

enum class SampleFormat : uint8_t { Smp, Voc, Sound };

struct SampleKind {
    SampleFormat format = SampleFormat::Smp;
    SoundFormat sound = SoundFormat::Wav;
    std::string extension;  // as the messages name it
};

struct SoundExtension {
    std::string_view name;
    SoundFormat format;
};

// clang-format off
constexpr std::array<SoundExtension, 4> SoundExtensions = {{
    {"WAV",  SoundFormat::Wav},
    {"AIF",  SoundFormat::Aiff},
    {"AIFF", SoundFormat::Aiff},
    {"FLAC", SoundFormat::Flac},
}};
// clang-format on

std::string Upper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

// The file's own name: the last part of its path.
std::string_view OwnName(std::string_view fileName) {
    const size_t part = fileName.find_last_of("/\\:");
    return part == std::string_view::npos ? fileName : fileName.substr(part + 1);
}

// The extension of the file's own name, for the sound files of other programs: a dot in a
// directory or before another extension does not count there.
std::string_view OwnExtension(std::string_view fileName) {
    const std::string_view name = OwnName(fileName);
    const size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

SampleKind KindOf(const std::string& fileName) {
    SampleKind kind;
    const std::string_view own = OwnExtension(fileName);
    for (const SoundExtension& sound : SoundExtensions) {
        if (Upper(own) == sound.name) {
            kind.format = SampleFormat::Sound;
            kind.sound = sound.format;
            kind.extension = std::string(own);
            return kind;
        }
    }
    kind.extension = SampleExtension(fileName);
    // Case matters: "voc" reads as an SMP file.
    kind.format = kind.extension == "VOC" ? SampleFormat::Voc : SampleFormat::Smp;
    return kind;
}

// The instrument's sample bytes, as many as its length (silence where the block is shorter).
std::vector<int8_t> SampleOf(const InstrumentRecord& inst) {
    std::vector<int8_t> bytes(inst.length, 0);
    const int8_t* block = SampleBytes(inst.sampleSegment);
    const size_t held = std::min<size_t>(inst.length, platform::BlockSize(inst.sampleSegment));
    if (block != nullptr) std::copy(block, block + held, bytes.begin());
    return bytes;
}

// Gives inst its own block holding bytes (none for an empty sample); false without memory.
bool PutInBlock(InstrumentRecord& inst, const std::vector<int8_t>& bytes) {
    inst.sampleSegment = 0;
    if (inst.length == 0) return true;
    if (!AllocateBlock(inst.sampleSegment, ParagraphsFor(inst.length))) return false;
    std::copy(bytes.begin(), bytes.begin() + std::min<size_t>(bytes.size(), inst.length),
              SampleBytes(inst.sampleSegment));
    return true;
}

// Puts the loaded sample in place of the instrument's. When its block cannot be had, the old
// sample goes back into the room it has just left, so the instrument keeps its sound.
bool ReplaceSample(InstrumentRecord& inst, const LoadedSample& loaded) {
    const InstrumentRecord old = inst;
    const std::vector<int8_t> oldBytes = SampleOf(inst);
    FreeBlock(inst.sampleSegment);
    inst = loaded.record;
    if (PutInBlock(inst, loaded.bytes)) return true;
    inst = old;
    // While another holder (the undo history) keeps the old block, it comes back as it was.
    if (platform::BlockData(old.sampleSegment) != nullptr) {
        platform::BlockRetain(old.sampleSegment);
        return false;
    }
    if (!PutInBlock(inst, oldBytes)) inst.length = 0;
    return false;
}

bool ReadSample(FileCursor& file, const SampleKind& kind, LoadedSample& sample, bool& cut) {
    switch (kind.format) {
        case SampleFormat::Voc:
            ReadVocSample(file, sample);
            return true;
        case SampleFormat::Sound:
            if (!ReadSoundFile(file, sample.bytes, &cut)) return false;
            sample.record.length = static_cast<uint16_t>(sample.bytes.size());
            return true;
        case SampleFormat::Smp:
            ReadSmpSample(file, sample);
            return true;
    }
    return false;
}

// The name a first save proposes: the instrument's name up to its first ".", space or zero
// byte, then ".SMP".
std::string ProposedName(const InstrumentRecord& inst) {
    std::string name(reinterpret_cast<const char*>(inst.name), sizeof inst.name);
    name.resize(std::min(name.find_first_of(std::string_view(". \0", 3)), name.size()));
    return name + ".SMP";
}

}  // namespace

std::string SampleExtension(const std::string& fileName) {
    // A dot in a folder's name is not the file's: "OLD.SONGS/KICK.VOC" is a VOC file.
    return std::string(OwnExtension(fileName).substr(0, ExtensionLength));
}

void LoadSample(const std::string& fileName) {
    SampleFileOwner = 0;
    if (fileName.empty()) {
        SampleFileName = SelectFile("LOAD FROM (SMP/VOC)", SampleMask);
        if (SampleFileName.empty()) return;
    } else {
        SampleFileName = fileName;
    }
    SampleMask = LastMask;

    const SampleKind kind = KindOf(SampleFileName);
    FileCursor file;
    if (!OpenForReading(file, platform::HostPath(SampleFileName))) {
        ErrorBox("Error opening " + kind.extension + " file.", platform::OpenProblemText(errno));
        return;
    }
    LoadedSample sample;
    // Named after the file itself, whatever folders the path went through.
    sample.record = SampleDefaults(OwnName(SampleFileName));
    bool cut = false;
    const bool read = ReadSample(file, kind, sample, cut);
    CloseFile(file);
    if (!read) {
        // Not a sound file after all: nothing has changed yet.
        ErrorBox("Error opening " + kind.extension + " file.", "not a sound file, or a damaged one");
        return;
    }
    const bool placed = ReplaceSample(Instrument(*TheModule, CurrentInstrument), sample);
    if (placed) SampleFileOwner = CurrentInstrument;
    if (RangeInstrument == CurrentInstrument) RangeInstrument = 0;  // a range of the old sample
    if (!placed) ErrorBox("Not enough memory");
    ShowInstrument(static_cast<int8_t>(CurrentInstrument));
    if (placed && cut) NoticeBox(SampleCutMessage);
}

bool WriteSampleFile(const InstrumentRecord& inst, const std::string& fileName, std::string* errorText) {
    const SampleKind kind = KindOf(fileName);
    const std::vector<int8_t> samples = SampleOf(inst);
    std::vector<uint8_t> bytes;
    switch (kind.format) {
        case SampleFormat::Voc:
            bytes = VocFileBytes(samples);
            break;
        case SampleFormat::Sound:
            if (!EncodeSoundFile(kind.sound, samples, bytes)) {
                if (errorText != nullptr) *errorText = "cannot encode the sound";
                return false;
            }
            break;
        case SampleFormat::Smp:
            bytes = SmpFileBytes(inst, samples);
            break;
    }
    return platform::SafeWriteFile(platform::HostPath(fileName), bytes.data(), bytes.size(), errorText);
}

void SaveSample() {
    const InstrumentRecord& inst = Instrument(*TheModule, CurrentInstrument);
    const std::string ownFile = SampleFileOwner == CurrentInstrument ? SampleFileName : std::string();
    if (SampleFileName.empty()) SampleFileName = ProposedName(inst);
    SampleFileName = SelectFile("SAVE SAMPLE AS:", SampleFileName);
    if (SampleFileName.empty()) return;
    // The file this sample came from or last went to is saved over at once; any other file
    // that is there is replaced only when the user says so.
    const bool own = !ownFile.empty() &&
                     (ownFile == SampleFileName ||
                      platform::SameFile(platform::HostPath(ownFile), platform::HostPath(SampleFileName)));
    SampleFileOwner = 0;
    if (!own && !MayReplaceFile(SampleFileName)) return;
    std::string why;
    if (WriteSampleFile(inst, SampleFileName, &why))
        SampleFileOwner = CurrentInstrument;
    else
        ErrorBox("Cannot create " + SampleFileName, why);
}
