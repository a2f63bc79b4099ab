// The set-up scripts on a fresh machine, run with stand-ins for the commands they call: ./run.sh
// builds and starts the program before it builds the command-line tools, and install-deps.sh
// asks only for packages the release has.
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

TEST(InstallDeps, ThePackageOfClangsRunTimeLibrariesIsAskedForOnlyWhereTheReleaseHasIt) {
    const fs::path top = fs::temp_directory_path() / ("orvane-deps-" + std::to_string(::getpid()));
    fs::remove_all(top);
    fs::create_directories(top / "bin");
    const fs::path log = top / "apt.txt";
    // Every package installed but the run-time libraries' one; apt-get notes what it is asked.
    WriteScript(top / "bin" / "dpkg-query",
                "[[ ${*: -1} == libclang-rt-dev ]] && exit 1\necho -n 'install ok installed'\n");
    WriteScript(top / "bin" / "apt-get", "echo \"apt-get $*\" >>'" + log.string() + "'\n");
    WriteScript(top / "bin" / "sudo", "exec \"$@\"\n");
    const std::string command = "PATH='" + (top / "bin").string() +
                                "':\"$PATH\" " ORVANE_SOURCE_DIR
                                "/scripts/install-deps.sh --tests --clang >/dev/null 2>&1";
    const struct {
        bool released;  // apt-cache knows the package
        std::vector<std::string> asked;
    } cases[] = {
        {false, {}},  // Ubuntu 22.04: clang brings them itself
        {true, {"apt-get update -qq", "apt-get install -y -qq --no-install-recommends libclang-rt-dev"}},
    };
    for (const auto& c : cases) {
        fs::remove(log);
        WriteScript(top / "bin" / "apt-cache", c.released ? "exit 0\n" : "exit 100\n");
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.released;
        std::vector<std::string> asked = Lines(log);
        // A machine without package lists reads them first in either case.
        if (!c.released && asked.size() == 1 && asked[0] == "apt-get update -qq") asked.clear();
        EXPECT_EQ(asked, c.asked) << c.released;
    }
    fs::remove_all(top);
}

}  // namespace
