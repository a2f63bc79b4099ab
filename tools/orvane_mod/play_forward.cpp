// orvane-mod play hands over to orvane-mod-play, installed beside orvane-mod, so the other
// commands start without loading the audio device's libraries.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "orvane_mod/subcommands.h"

namespace {

std::string PlayProgramPath() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "orvane-mod-play";
    return (self.parent_path() / "orvane-mod-play").string();
}

}  // namespace

void AddPlayCommand(CLI::App& app, int& exitCode) {
    auto* cmd = app.add_subcommand("play", "Play a module through the audio device until its end or Ctrl-C");
    cmd->prefix_command();  // everything after "play", --help included, goes to orvane-mod-play
    cmd->set_help_flag();
    cmd->callback([cmd, &exitCode] {
        const std::string program = PlayProgramPath();
        std::vector<std::string> args = {"orvane-mod", "play"};
        for (const std::string& a : cmd->remaining()) args.push_back(a);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        std::cerr << "orvane-mod play: cannot start " << program << ": " << std::strerror(errno) << "\n";
        exitCode = 1;
    });
}
