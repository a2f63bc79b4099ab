// Builds modules in code for tests, so a test shows the bytes that matter:
//   ModuleBuilder().Pattern(0).Cell(0, 0, "C-2", 1, 0xC, 64).Orders({0, 99}).Get()
#pragma once
#include <cstring>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "module/module.h"
#include "platform/memory.h"

// The note byte of a name such as "C-2", "F#3" or "---" (0).
inline uint8_t NoteByte(std::string_view name) {
    if (name == "---" || name.empty()) return 0;
    static constexpr const char* Names[] = {"C-", "C#", "D-", "D#", "E-", "F-",
                                            "F#", "G-", "G#", "A-", "A#", "B-"};
    // The octave goes in the high four bits and the semitone, 0 for C to 11 for B, in the low
    // four: "F#3" gives 3 * 16 + 6 = 54, which is 0x36.
    for (int s = 0; s < 12; ++s)
        if (name.substr(0, 2) == Names[s]) return static_cast<uint8_t>((name[2] - '0') * 16 + s);
    throw std::invalid_argument("bad note name");
}

// Setters change one heap module in place and return the builder, so calls chain and a later call
// wins over an earlier one.
class ModuleBuilder {
public:
    ModuleBuilder() : module_(std::make_unique<Module>()) {
        // Zero in sampleSegment stands for no block, the state Sample relies on when it first
        // releases what the instrument holds.
        std::memset(module_.get(), 0, sizeof(Module));
        // The starting song plays pattern 0 once: one order entry, then end marks.
        module_->orders.fill(EndOfSong);
        module_->orders[0] = 0;
        module_->restartByte = 120;
        module_->patternCount = 1;
        for (InstrumentRecord& inst : module_->instruments) {
            inst.volume = 64;
            inst.repeatLength = 1;
        }
    }

    ModuleBuilder& Name(std::string_view name) {
        std::memset(module_->name, 0, sizeof module_->name);
        // A longer name is cut to the field, and one that fills it has no closing zero.
        std::memcpy(module_->name, name.data(), std::min(name.size(), sizeof module_->name));
        return *this;
    }

    // Selects the pattern that Cell writes into; the pattern count grows to include it.
    ModuleBuilder& Pattern(int p) {
        pattern_ = p;
        // The count grows but does not shrink here: Pattern(3) on a new builder makes it 4, and
        // going back to Pattern(0) leaves it at 4.
        if (module_->patternCount < p + 1) module_->patternCount = static_cast<uint8_t>(p + 1);
        return *this;
    }

    ModuleBuilder& PatternCount(int n) {
        module_->patternCount = static_cast<uint8_t>(n);
        return *this;
    }

    ModuleBuilder& Cell(int row, int track, std::string_view note, int instrument = 0, int command = 0,
                        int param = 0) {
        return RawCell(row, track, NoteByte(note), instrument, command, param);
    }

    // Takes the note byte as it is, so a test can store one that NoteByte cannot make, such as
    // 0x4F, whose low four bits are above 11.
    ModuleBuilder& RawCell(int row, int track, uint8_t note, int instrument, int command, int param) {
        PatternCell& c = module_->patterns[pattern_][row][track];
        c.note = note;
        c.instrument = static_cast<uint8_t>(instrument);
        c.effectCommand = static_cast<uint8_t>(command);
        c.effectParam = static_cast<uint8_t>(param);
        return *this;
    }

    // Sets the first entries of the order table; the rest become 99.
    ModuleBuilder& Orders(std::initializer_list<int> entries) {
        // Refilling first clears an earlier call's entries: Orders({0, 1, 2}) and then Orders({5})
        // leaves 5 followed by end marks.
        module_->orders.fill(EndOfSong);
        int k = 0;
        for (int e : entries) module_->orders[k++] = static_cast<uint8_t>(e);
        return *this;
    }

    // An instrument with its sample bytes in a block of its own.
    ModuleBuilder& Sample(int number, std::string_view name, const std::vector<int8_t>& bytes,
                          int volume = 64, int repeatStart = 0, int repeatLength = 1) {
        // Instruments count from 1, the array from 0.
        InstrumentRecord& inst = module_->instruments[number - 1];
        std::memset(inst.name, 0, sizeof inst.name);
        std::memcpy(inst.name, name.data(), std::min(name.size(), sizeof inst.name));
        inst.length = static_cast<uint16_t>(bytes.size());
        inst.volume = static_cast<uint16_t>(volume);
        inst.repeatStart = static_cast<uint16_t>(repeatStart);
        inst.repeatLength = static_cast<uint16_t>(repeatLength);
        // A second Sample call for the same number gives back the first block. The zero that
        // follows stays if bytes is empty or the allocation fails.
        platform::BlockFree(inst.sampleSegment);
        inst.sampleSegment = 0;
        if (!bytes.empty()) {
            // Blocks are asked for in units of 16 bytes, rounded up: 17 bytes give (17 + 15) / 16
            // = 2 units.
            inst.sampleSegment = platform::BlockAllocate(static_cast<uint32_t>((bytes.size() + 15) / 16));
            if (inst.sampleSegment == 0) throw std::runtime_error("no memory for a test sample");
            std::memcpy(platform::BlockData(inst.sampleSegment), bytes.data(), bytes.size());
        }
        return *this;
    }

    // The reference is good while the builder lives and still holds the module; after Take the
    // builder is empty and its setters must not be called.
    Module& Get() { return *module_; }
    std::unique_ptr<Module> Take() { return std::move(module_); }

private:
    std::unique_ptr<Module> module_;
    int pattern_ = 0;
};
