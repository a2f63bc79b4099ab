// A real MIDI path: a JACK server with its dummy driver, started and stopped here, a sender on
// a virtual RtMidi port that appears while orvane-replay already runs, and the notes it plays
// landing in the pattern the replay saves.
#include <gtest/gtest.h>
#include <jack/jack.h>
#include <rtmidi/RtMidi.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/file_bytes.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::string Replay = std::string(ORVANE_BINARY_DIR) + "/tools/orvane-replay";
const std::string SenderClient = "orvane-test-sender";

// A child process of the test, killed if it is still there at the end.
struct Child {
    pid_t pid = -1;
    ~Child() { Stop(); }
    void Stop() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
    // The exit code once it ends by itself within the time, -1 otherwise.
    int WaitFor(std::chrono::seconds limit) {
        const auto end = Clock::now() + limit;
        while (Clock::now() < end) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }
};

pid_t Spawn(const fs::path& dir, const std::vector<std::string>& argv, const fs::path& output) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    if (chdir(dir.c_str()) != 0) _exit(126);
    if (!freopen(output.c_str(), "w", stdout) || !freopen(output.c_str(), "a", stderr)) _exit(126);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

// A client of the test's own on the server, to see its ports; null while the server is not up.
struct JackWatch {
    jack_client_t* client = nullptr;
    explicit JackWatch(const std::string& server) {
        jack_status_t status{};
        client = jack_client_open("orvane-test-watch",
                                  static_cast<jack_options_t>(JackNoStartServer | JackServerName), &status,
                                  server.c_str());
    }
    ~JackWatch() {
        if (client) jack_client_close(client);
    }
    JackWatch(const JackWatch&) = delete;
    JackWatch& operator=(const JackWatch&) = delete;
    // The sender's port reaches an input.
    bool SenderConnected() const {
        const jack_port_t* port = jack_port_by_name(client, (SenderClient + ":notes out").c_str());
        return port && jack_port_connected(port) > 0;
    }
};

bool WaitUntil(const std::function<bool()>& done, std::chrono::seconds limit) {
    const auto end = Clock::now() + limit;
    while (Clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// The period and sample number of a cell of pattern 0 in a saved 4-channel module.
struct SavedCell {
    int period;
    int sample;
};
SavedCell CellOf(const std::vector<uint8_t>& mod, int row, int track) {
    const size_t at = 1084 + static_cast<size_t>(row * 4 + track) * 4;
    if (mod.size() < at + 4) return {-1, -1};
    return {(mod[at] & 0x0F) << 8 | mod[at + 1], (mod[at] & 0xF0) | mod[at + 2] >> 4};
}

TEST(MidiThroughJack, NotesFromAPortThatAppearsLaterLandInThePattern) {
    ASSERT_EQ(std::system("command -v jackd >/dev/null"), 0)
        << "jackd (Debian jackd2) is needed: scripts/install-deps.sh --tests";
    const fs::path dir = fs::temp_directory_path() / ("orvane-midi-jack-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // A server of the test's own name: other servers on the machine are left alone.
    const std::string server = "orvane-test-" + std::to_string(getpid());
    setenv("JACK_DEFAULT_SERVER", server.c_str(), 1);
    setenv("JACK_NO_AUDIO_RESERVATION", "1", 1);
    // The libraries keep what they allocate for the process's life.
    std::ofstream(dir / "lsan.supp") << "leak:libjack\nleak:libasound\n";
    const std::string lsan = "suppressions=" + (dir / "lsan.supp").string();
    setenv("LSAN_OPTIONS", lsan.c_str(), 1);

    Child jack;
    jack.pid = Spawn(dir, {"jackd", "-n", server, "--no-realtime", "-d", "dummy", "-r", "48000", "-p", "256"},
                     dir / "jackd.txt");
    std::unique_ptr<JackWatch> watch;
    ASSERT_TRUE(WaitUntil(
        [&] {
            watch = std::make_unique<JackWatch>(server);
            return watch->client != nullptr;
        },
        std::chrono::seconds(10)))
        << "the JACK server did not start";

    // Edit step 1, then three notes from the ports, then a save and the end.
    std::string script = "key alt-1\nmidi wait 3\nkey f2\nkey f10\n";
    for (int i = 0; i < 12; ++i) script += "key del\n";
    script += "type OUT.MOD\nkey enter\nkey alt-x\n";
    std::ofstream(dir / "run.script") << script;
    Child replay;
    replay.pid = Spawn(dir, {Replay, "--midi", "run.script", "--", "NEW.MOD"}, dir / "replay.txt");

    // The sender's port comes after the program started listening.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    auto sender = std::make_unique<RtMidiOut>(RtMidi::UNIX_JACK, SenderClient);
    sender->openVirtualPort("notes out");
    ASSERT_TRUE(WaitUntil([&] { return watch->SenderConnected(); }, std::chrono::seconds(10)))
        << "orvane-replay did not connect to the sender's port";
    for (const int note : {60, 62, 64}) {
        const auto n = static_cast<unsigned char>(note);
        const std::vector<unsigned char> on = {0x90, n, 100}, off = {0x80, n, 0};
        sender->sendMessage(&on);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        sender->sendMessage(&off);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    EXPECT_EQ(replay.WaitFor(std::chrono::seconds(30)), 0);
    sender.reset();
    watch.reset();
    jack.Stop();

    // C-2, D-2 and E-2 on instrument 1, one row apart.
    const std::vector<uint8_t> mod = FileBytes((dir / "OUT.MOD").string());
    const SavedCell expected[] = {{428, 1}, {381, 1}, {339, 1}, {0, 0}};
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(CellOf(mod, row, 0).period, expected[row].period) << row;
        EXPECT_EQ(CellOf(mod, row, 0).sample, expected[row].sample) << row;
    }
    fs::remove_all(dir);
}

}  // namespace
