// Helpers that make module files byte by byte, and a scratch folder for them.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "module/module.h"
#include "platform/memory.h"
#include "support/headless_test.h"

using Bytes = std::vector<uint8_t>;

inline void PutU16BE(Bytes& b, size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v >> 8);
    b[at + 1] = static_cast<uint8_t>(v);
}
inline void PutU16LE(Bytes& b, size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
inline void PutText(Bytes& b, size_t at, const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) b[at + i] = static_cast<uint8_t>(text[i]);
}

// The MOD header: 31 instruments with "M.K." (1084 bytes) or 15 without (600 bytes). The song
// length, restart byte and orders are set by the test; restart 127 keeps the image reader out.
struct ModHeader {
    Bytes bytes;
    int instruments;

    explicit ModHeader(int instrumentCount = 31) : instruments(instrumentCount) {
        bytes.assign(instrumentCount == 31 ? 1084 : 600, 0);
        if (instrumentCount == 31) PutText(bytes, 1080, "M.K.");
        bytes[SongLengthAt() + 1] = 127;
    }
    size_t SongLengthAt() const { return 20 + 30 * static_cast<size_t>(instruments); }
    static size_t EntryAt(int i) { return 20 + 30 * static_cast<size_t>(i - 1); }

    ModHeader& Song(int length, const std::vector<int>& orders, int restart = 127) {
        bytes[SongLengthAt()] = static_cast<uint8_t>(length);
        bytes[SongLengthAt() + 1] = static_cast<uint8_t>(restart);
        for (size_t k = 0; k < orders.size(); ++k)
            bytes[SongLengthAt() + 2 + k] = static_cast<uint8_t>(orders[k]);
        return *this;
    }
    ModHeader& Entry(int i, const std::string& name, uint16_t lengthWords, uint16_t volumeWord,
                     uint16_t repeatStart = 0, uint16_t repeatLength = 1) {
        PutText(bytes, EntryAt(i), name);
        PutU16BE(bytes, EntryAt(i) + 22, lengthWords);
        PutU16BE(bytes, EntryAt(i) + 24, volumeWord);
        PutU16BE(bytes, EntryAt(i) + 26, repeatStart);
        PutU16BE(bytes, EntryAt(i) + 28, repeatLength);
        return *this;
    }
};

// count patterns of 1024 bytes; every cell gets b0 = 0, b1 = 0, b2 = 0, b3 = pattern + 1 so
// patterns tell apart; SetModCell overrides single cells.
inline Bytes ModPatterns(int count) {
    Bytes b(static_cast<size_t>(count) * 1024, 0);
    for (int p = 0; p < count; ++p)
        for (int c = 0; c < 256; ++c)
            b[static_cast<size_t>(p) * 1024 + c * 4 + 3] = static_cast<uint8_t>(p + 1);
    return b;
}
inline void SetModCell(Bytes& patterns, int p, int row, int track, std::array<uint8_t, 4> cell) {
    const size_t at = static_cast<size_t>(p) * 1024 + (row * 4 + track) * 4;
    for (int i = 0; i < 4; ++i) patterns[at + i] = cell[i];
}

inline Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A sample of n bytes counting up from seed.
inline Bytes SampleData(size_t n, uint8_t seed) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(seed + i);
    return b;
}

inline Bytes ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteWholeFile(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline Bytes BlockBytes(uint16_t segment, size_t n) {
    const uint8_t* data = platform::BlockData(segment);
    return data == nullptr ? Bytes{} : Bytes(data, data + n);
}

// A headless machine, an empty module on the heap and a fresh scratch folder per test.
class ModuleFileTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::path(::testing::TempDir()) / ("orvane_module_" + std::to_string(::getpid())) /
              (std::string(info->test_suite_name()) + "-" + info->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        module = std::make_unique<Module>();
        std::memset(module.get(), 0, sizeof(Module));
        ClearModule(*module);
    }
    void TearDown() override {
        FreeAllSamples(*module);
        std::filesystem::remove_all(dir);
        std::error_code ignored;
        std::filesystem::remove(dir.parent_path(), ignored);  // only when no other test of this run uses it
        HeadlessTest::TearDown();
    }
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    std::string Write(const std::string& name, const Bytes& bytes) const {
        WriteWholeFile(dir / name, bytes);
        return Path(name);
    }

    std::filesystem::path dir;
    std::unique_ptr<Module> module;
};
