// ./run.sh on a machine where nothing is built yet: the program is built and started before the
// command-line tools are built. Run on a copy of the script with a stand-in for cmake that
// notes what it is asked to build, and a stand-in program that notes its start.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Lines(const fs::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

void WriteScript(const fs::path& path, const std::string& text) {
    std::ofstream(path) << "#!/usr/bin/env bash\n" << text;
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add);
}

TEST(RunScript, TheProgramStartsBeforeTheToolsAreBuilt) {
    const fs::path top = fs::temp_directory_path() / ("orvane-run-" + std::to_string(::getpid()));
    fs::remove_all(top);
    fs::create_directories(top / "bin");
    fs::create_directories(top / "build" / "src");
    fs::create_directories(top / "examples");
    fs::copy_file(ORVANE_SOURCE_DIR "/run.sh", top / "run.sh");
    fs::copy(ORVANE_SOURCE_DIR "/scripts", top / "scripts", fs::copy_options::recursive);
    fs::copy_file(ORVANE_SOURCE_DIR "/examples/demo.mod", top / "examples" / "demo.mod");
    std::ofstream(top / "build" / "build.ninja") << "# configured\n";
    const fs::path log = top / "log.txt";
    // The tools' build takes a moment, so a start that waited for it would come after it.
    WriteScript(top / "bin" / "cmake",
                "[[ $* == *orvane-mod* ]] && sleep 0.3\n"
                "echo \"cmake ${*: -$(($# - 3))}\" >>'" +
                    log.string() + "'\n");
    WriteScript(top / "build" / "src" / "orvane", "echo \"started $*\" >>'" + log.string() + "'\n");

    const std::string command = "PATH='" + (top / "bin").string() + "':\"$PATH\" '" +
                                (top / "run.sh").string() + "' >'" + (top / "out.txt").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::stringstream out;
    out << std::ifstream(top / "out.txt").rdbuf();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out.str();
    // The tools' build goes on after the program started; wait for its line.
    for (int i = 0; i < 100 && Lines(log).size() < 3; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(Lines(log), (std::vector<std::string>{
                              "cmake orvane",
                              "started DEMO.MOD",
                              "cmake orvane-mod orvane-mod-play orvane-replay",
                          }));
    fs::remove_all(top);
}

}  // namespace
