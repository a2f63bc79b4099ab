// The program and every tool answer --version with their name and the one version of the build.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

#include "orvane_version.h"

namespace {

TEST(Version, TheProgramAndEveryToolGiveTheBuildsOneVersion) {
    struct Case {
        const char* path;  // in the build folder
        const char* answer;
    };
    const Case cases[] = {
        {"src/orvane", "orvane"},
        {"tools/orvane-mod", "orvane-mod"},
        {"tools/orvane-mod-play", "orvane-mod"},  // it stands in for orvane-mod play
        {"tools/orvane-replay", "orvane-replay"},
    };
    EXPECT_TRUE(std::regex_match(ORVANE_VERSION, std::regex("[0-9]+\\.[0-9]+(\\.[0-9]+)?")));
    for (const Case& c : cases) {
        const std::filesystem::path program = std::filesystem::path(ORVANE_BINARY_DIR) / c.path;
        if (!std::filesystem::exists(program)) {
            ADD_FAILURE() << program << " is not built";
            continue;
        }
        std::FILE* pipe = popen((program.string() + " --version 2>&1").c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string out;
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
        const int status = pclose(pipe);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.path;
        EXPECT_EQ(out, std::string(c.answer) + " " + ORVANE_VERSION + "\n") << c.path;
    }
}

}  // namespace
