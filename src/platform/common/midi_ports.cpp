// MIDI input on the desktop through RtMidi, which reaches ALSA's sequencer and JACK. The
// library is loaded when MIDI is first turned on, so a program that never uses MIDI starts as
// fast as without it, and a machine without it runs as before.
#include <dlfcn.h>
#include <rtmidi/rtmidi_c.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/common/midi_inbox.h"
#include "platform/midi.h"
#include "platform/sdl/quiet_stderr.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;
// Both delays only set the earliest time of a look; one happens when MidiPoll is called after that
// time.
constexpr auto LookEvery = std::chrono::milliseconds(500);
constexpr auto FirstLookAfter = std::chrono::milliseconds(200);
constexpr const char* ClientName = "ORVANE";
constexpr unsigned QueueLimit = 1024;
constexpr unsigned MaxPorts = 1000;
constexpr RtMidiApi Apis[] = {RTMIDI_API_LINUX_ALSA, RTMIDI_API_UNIX_JACK};

// The library's C interface, found by name.
struct Library {
    // Set at the first attempt and never cleared, so a machine without the library is not searched
    // again at every look.
    bool tried = false;
    void* handle = nullptr;
    decltype(&rtmidi_in_create) inCreate = nullptr;
    decltype(&rtmidi_in_free) inFree = nullptr;
    decltype(&rtmidi_get_port_count) portCount = nullptr;
    decltype(&rtmidi_get_port_name) portName = nullptr;
    decltype(&rtmidi_open_port) openPort = nullptr;
    decltype(&rtmidi_in_set_callback) setCallback = nullptr;
    decltype(&rtmidi_in_ignore_types) ignoreTypes = nullptr;
};

// One open connection. The api and name together recognise it at the next look, since an index can
// shift when ports come and go. The in pointer is owned here as a plain pointer: copying a Port
// copies no connection, and LetGo frees it.
struct Port {
    int id;
    RtMidiApi api;
    std::string name;
    RtMidiInPtr in;
};

struct Scanner {
    RtMidiApi api;
    RtMidiInPtr in;
};

struct Midi {
    Library lib;
    bool open = false;
    std::string wanted;             // empty: every port
    std::vector<Scanner> scanners;  // one per system that answered, to list its ports
    bool scannersMade = false;
    std::vector<Port> ports;  // listened to
    std::vector<MidiPortInfo> seen;
    std::string problem;
    // Only counts up, also across MidiClose, so bytes still waiting in the inbox under an old id
    // never reach a new port's reader.
    int nextId = 1;
    Clock::time_point nextLook{};
};

// Has no lock: the library's thread must stay out of it, and OnMessage touches only the inbox.
Midi S;

template <typename F>
bool Find(F& to, const char* name) {
    to = reinterpret_cast<F>(dlsym(S.lib.handle, name));
    return to != nullptr;
}

bool LoadLibrary() {
    Library& lib = S.lib;
    if (lib.tried) return lib.handle != nullptr;
    lib.tried = true;
    // Debian 13's, Debian 12's, or the one the build found; their C interfaces agree.
    for (const char* name : {"librtmidi.so.7", "librtmidi.so.6", "librtmidi.so"}) {
        lib.handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
        if (lib.handle) break;
    }
    if (!lib.handle) return false;
    if (Find(lib.inCreate, "rtmidi_in_create") && Find(lib.inFree, "rtmidi_in_free") &&
        Find(lib.portCount, "rtmidi_get_port_count") && Find(lib.portName, "rtmidi_get_port_name") &&
        Find(lib.openPort, "rtmidi_open_port") && Find(lib.setCallback, "rtmidi_in_set_callback") &&
        Find(lib.ignoreTypes, "rtmidi_in_ignore_types"))
        return true;
    // One missing function makes the whole library unusable. The null handle makes later calls
    // return false, so Look never runs with half the pointers set.
    dlclose(lib.handle);
    lib.handle = nullptr;
    return false;
}

// The library's thread: the bytes of one message.
void OnMessage(double, const unsigned char* message, size_t size, void* userData) {
    detail::MidiInboxPost(static_cast<int>(reinterpret_cast<intptr_t>(userData)), message, size);
}

std::string PortName(RtMidiInPtr in, unsigned index) {
    int length = 0;
    if (S.lib.portName(in, index, nullptr, &length) < 0 || length <= 0) return {};
    std::string name(static_cast<size_t>(length), '\0');
    if (S.lib.portName(in, index, name.data(), &length) < 0) return {};
    // The length may count the closing zero: "Keys" reported as 5 is cut at index 4. With no zero
    // in it, find gives npos and min keeps the full size.
    name.resize(std::min(name.size(), name.find('\0')));
    return name;
}

void MakeScanners() {
    if (S.scannersMade) return;
    S.scannersMade = true;
    for (RtMidiApi api : Apis) {
        RtMidiInPtr in = S.lib.inCreate(api, ClientName, QueueLimit);
        if (in && in->ok)
            S.scanners.push_back({api, in});
        else if (in)
            S.lib.inFree(in);
    }
}

void LetGo(const Port& port) {
    // Freeing comes before the port's end is posted. A message posted after that end would make a
    // new reader in the inbox, and a note it began could stay held.
    S.lib.inFree(port.in);  // its thread is over when this returns
    detail::MidiInboxPortGone(port.id);
}

void Listen(RtMidiApi api, unsigned index, const std::string& name) {
    RtMidiInPtr in = S.lib.inCreate(api, ClientName, QueueLimit);
    if (!in) return;
    if (!in->ok) {
        S.lib.inFree(in);
        return;
    }
    const int id = S.nextId++;
    S.lib.ignoreTypes(in, true, true, true);
    // The id itself travels in the pointer, so there is no object to keep alive. The callback is
    // set before the port opens, so that no message comes in without it.
    S.lib.setCallback(in, OnMessage, reinterpret_cast<void*>(static_cast<intptr_t>(id)));
    S.lib.openPort(in, index, "notes in");
    if (!in->ok) {
        S.lib.inFree(in);
        return;
    }
    S.ports.push_back({id, api, name, in});
}

void Look() {
    const sdl::QuietStderr quiet;  // the systems' complaints when they are not there
    MakeScanners();
    std::vector<MidiPortInfo> seen;
    // Sized before the scan, so it covers only the ports held from earlier looks; those Listen
    // adds now lie past its end.
    std::vector<bool> found(S.ports.size(), false);
    for (const Scanner& scanner : S.scanners) {
        const unsigned count = S.lib.portCount(scanner.in);
        for (unsigned i = 0; i < count && i < MaxPorts; ++i) {
            const std::string name = PortName(scanner.in, i);
            if (name.empty()) continue;
            bool listening = false;
            for (size_t p = 0; p < found.size(); ++p) {
                if (S.ports[p].api == scanner.api && S.ports[p].name == name) found[p] = listening = true;
            }
            if (!listening && (S.wanted.empty() || S.wanted == name)) {
                // Listen returns nothing, so growth of the list is the sign of success. A port
                // that failed to open is listed as not listening and tried again at the next look.
                const size_t before = S.ports.size();
                Listen(scanner.api, i, name);
                listening = S.ports.size() > before;
            }
            seen.push_back({name, listening});
        }
    }
    // The ports listened to that were not seen again have gone; those after found are new.
    std::vector<Port> kept;
    // With two ports held, the second unplugged and a new one opened, found is {true, false} and
    // S.ports has three: 0 is kept, 1 let go, 2 kept as new.
    for (size_t p = 0; p < S.ports.size(); ++p) {
        if (p >= found.size() || found[p])
            kept.push_back(S.ports[p]);
        else
            LetGo(S.ports[p]);
    }
    S.ports = std::move(kept);
    S.seen = std::move(seen);
    S.problem = S.scanners.empty() ? "NO MIDI SYSTEM FOUND" : "";
}

// The seen list keeps its names, now marked as not listened to, until the next look replaces it.
void CloseAll() {
    for (const Port& port : S.ports) LetGo(port);
    S.ports.clear();
    for (auto& info : S.seen) info.listening = false;
}

}  // namespace

void MidiOpen(const std::string& portName) {
    // Opening again with the same name keeps the connections and their held notes; it only moves
    // the next look.
    if (S.open && S.wanted != portName) CloseAll();
    S.open = true;
    S.wanted = portName;
    S.nextLook = Clock::now() + FirstLookAfter;
}

void MidiClose() {
    CloseAll();
    // If the library never loaded, inFree is null, but then there are no ports or scanners to call
    // it for.
    for (const Scanner& scanner : S.scanners) S.lib.inFree(scanner.in);
    S.scanners.clear();
    S.scannersMade = false;
    S.open = false;
}

bool MidiIsOpen() {
    return S.open;
}

void MidiPoll() {
    if (!S.open || Clock::now() < S.nextLook) return;
    // Counted from now and set before the loading, so a late poll causes no burst of looks and a
    // failed load waits like any other.
    S.nextLook = Clock::now() + LookEvery;
    if (!LoadLibrary()) {
        S.problem = "NO MIDI SYSTEM FOUND";
        return;
    }
    Look();
}

void MidiLookNow() {
    S.nextLook = Clock::now();
    MidiPoll();
}

std::vector<MidiPortInfo> MidiPorts() {
    return S.seen;
}

std::string MidiProblem() {
    return S.problem;
}

}  // namespace platform
