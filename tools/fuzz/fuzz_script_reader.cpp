// libFuzzer target: any bytes at all, read from memory as an input script of the headless
// backend.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<headless::detail::Command> commands;
    int line = 0;
    std::string message;
    if (!headless::detail::ParseScript(text, commands, line, message)) {
        // A refused script names one of its lines, says why and gives no commands.
        if (line < 1 || message.empty() || !commands.empty()) __builtin_trap();
        return 0;
    }
    int previous = 0;
    for (const headless::detail::Command& command : commands) {
        if (command.line < previous) __builtin_trap();
        previous = command.line;
    }
    return 0;
}
