// The editor started on the empty module, with helpers for samples, sample files and the
// error box.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "gui/widgets.h"
#include "module/edit_path.h"
#include "module/editor_state.h"
#include "platform/headless/headless.h"
#include "platform/memory.h"
#include "platform/screenshot.h"
#include "shell/editor_harness.h"
#include "shell/shown_picture.h"
#include "support/headless_test.h"

using Bytes = std::vector<uint8_t>;

class InstrumentFixture : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        Script("wait 1\n");
        RunEditor({"orvane"});
        dir = ScratchDir() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        HeadlessTest::TearDown();
    }

    void GiveSample(int number, const std::vector<int8_t>& bytes) {
        InstrumentRecord& inst = Instrument(*TheModule, number);
        inst.sampleSegment = platform::BlockAllocate(static_cast<uint32_t>((bytes.size() + 15) / 16));
        ASSERT_NE(inst.sampleSegment, 0);
        std::memcpy(platform::BlockData(inst.sampleSegment), bytes.data(), bytes.size());
        inst.length = static_cast<uint16_t>(bytes.size());
    }

    std::vector<int8_t> SampleOf(int number) {
        const InstrumentRecord& inst = Instrument(*TheModule, number);
        const auto* block = reinterpret_cast<const int8_t*>(platform::BlockData(inst.sampleSegment));
        if (block == nullptr) return {};
        return std::vector<int8_t>(block, block + inst.length);
    }

    static std::string NameOf(const InstrumentRecord& inst) {
        return std::string(reinterpret_cast<const char*>(inst.name), sizeof inst.name);
    }
    static void SetName(InstrumentRecord& inst, const std::string& name) {
        std::memset(inst.name, 0, sizeof inst.name);
        std::memcpy(inst.name, name.data(), std::min(name.size(), sizeof inst.name));
    }

    // Runs command as the main loop runs one: through the edit path, which keeps ModuleSaved.
    static void AsCommand(const std::function<void()>& command) {
        BeginCommand();
        command();
        EndCommand();
    }

    std::string Path(const std::string& name) const { return (dir / name).string(); }

    std::string WriteBytes(const std::string& name, const Bytes& bytes) const {
        std::ofstream out(Path(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return Path(name);
    }

    static Bytes ReadBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Runs a command that should stop in a box and gives back the picture while it waits,
    // read off a shot; empty when the command ended without waiting. keys go before, for the
    // dialogs on the way.
    std::vector<uint8_t> PictureWhileWaiting(const std::function<void()>& command, const std::string& keys) {
        const std::string shot = Path("error-box.png");
        Script(keys + "shot " + shot + "\n");
        try {
            command();
        } catch (const headless::ScriptEnded&) {
            std::vector<uint8_t> picture(static_cast<size_t>(FrameWidth) * FrameHeight);
            EXPECT_TRUE(platform::ReadIndexedPng(shot, picture.data(), nullptr));
            return picture;
        }
        return {};
    }

    // Like ErrorShown, for a box with a reason under its message: both lines as shown, read
    // where a box as wide as the longer line (plus two cells) centred on 160 puts them.
    std::string ErrorLines(const std::function<void()>& command, const std::string& message,
                           const std::string& reason, const std::string& keys = "") {
        const std::vector<uint8_t> picture = PictureWhileWaiting(command, keys);
        if (picture.empty()) return "";
        const int w = std::max(static_cast<int>(std::max(message.size(), reason.size()) + 2) * 4, 48);
        const int x = 160 - w / 2 + 4;
        return TextIn(picture, x, 74, static_cast<int>(message.size())) + "^" +
               TextIn(picture, x, 82, static_cast<int>(reason.size()));
    }

    // Runs a command that should stop in the error box and gives back the message the box
    // shows; "" when the command ended without one. keys go before, for the dialogs on the way.
    std::string ErrorShown(const std::function<void()>& command, size_t messageLength,
                           const std::string& keys = "") {
        const std::vector<uint8_t> picture = PictureWhileWaiting(command, keys);
        if (picture.empty()) return "";
        // Message at x + 4 of a box (length + 2) * 4 wide (at least 48) centred on 160.
        const int w = std::max(static_cast<int>(messageLength + 2) * 4, 48);
        return TextIn(picture, 160 - w / 2 + 4, 74, static_cast<int>(messageLength));
    }

    // Runs a command that should stop in a notice (a message over one OK button, no beep) and
    // gives back the message shown; "" when it ended without one, "beeped" when the error
    // box's tone sounded.
    std::string NoticeShown(const std::function<void()>& command, size_t messageLength) {
        const size_t tonesBefore = headless::ToneEvents().size();
        const std::vector<uint8_t> picture = PictureWhileWaiting(command, "");
        if (headless::ToneEvents().size() != tonesBefore) return "beeped";
        if (picture.empty()) return "";
        // Message at (x + 4, 68) of a window (length + 2) * 4 wide, or 55 for the button's bar,
        // centred on 160.
        const int w = std::max(static_cast<int>(messageLength + 2) * 4, 55);
        return TextIn(picture, 160 - w / 2 + 4, 68, static_cast<int>(messageLength));
    }

    std::filesystem::path dir;
};
