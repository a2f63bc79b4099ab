// MIDI input in the browser through Web MIDI: access is asked for only when the program turns
// MIDI on; the page's MIDI messages wait in a queue on its side, which each look at the
// program's input takes (the page runs on one thread, between the program's sleeps).
#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/common/midi_inbox.h"
#include "platform/midi.h"

// clang-format off
EM_JS(void, PageMidiOpen, (const char* portName), {
    const wanted = UTF8ToString(portName);
    const midi = globalThis.orvaneMidi || (globalThis.orvaneMidi =
        { queue: [], ids: new Map(), access: null, asked: false, problem: "", wanted: "" });
    midi.wanted = wanted;
    midi.open = true;
    const idOf = (port) => {
        if (!midi.ids.has(port.id)) midi.ids.set(port.id, midi.ids.size + 1);
        return midi.ids.get(port.id);
    };
    const listen = () => {
        for (const input of midi.access.inputs.values()) {
            const take = input.state !== "disconnected" && (midi.wanted === "" || midi.wanted === input.name);
            input.onmidimessage = take ? (e) => {
                midi.queue.push([idOf(input), Array.from(e.data)]);
                if (globalThis.orvanePage && globalThis.orvanePage.midiCame)
                    globalThis.orvanePage.midiCame((e.data[0] & 0xF0) === 0x90 && e.data[2] > 0);
            } : null;
            if (!take && input.orvaneHeard) midi.queue.push([idOf(input), null]);
            input.orvaneHeard = take;
        }
    };
    midi.listen = listen;
    if (midi.access) { listen(); return; }
    if (midi.asked) return;
    midi.asked = true;
    if (!navigator.requestMIDIAccess) { midi.problem = "NO MIDI SYSTEM FOUND"; return; }
    navigator.requestMIDIAccess({ sysex: false }).then((access) => {
        midi.access = access;
        access.onstatechange = (e) => {
            // A port that goes away ends its notes; one that comes is listened to.
            if (e.port && e.port.type === "input" && e.port.state === "disconnected" && e.port.orvaneHeard) {
                e.port.orvaneHeard = false;
                midi.queue.push([idOf(e.port), null]);
            }
            if (midi.open) listen();
        };
        if (midi.open) listen();
    }, () => { midi.problem = "NO MIDI SYSTEM FOUND"; });
});
EM_JS(void, PageMidiClose, (), {
    const midi = globalThis.orvaneMidi;
    if (!midi) return;
    midi.open = false;
    if (!midi.access) return;
    for (const input of midi.access.inputs.values()) {
        input.onmidimessage = null;
        if (input.orvaneHeard) midi.queue.push([midi.ids.get(input.id), null]);
        input.orvaneHeard = false;
    }
});
// Takes the waiting messages into buffer as records (port, length, bytes; length 255: the
// port went away); the bytes used. What does not fit waits for the next look.
EM_JS(int, PageMidiTake, (uint8_t* buffer, int size), {
    const midi = globalThis.orvaneMidi;
    if (!midi) return 0;
    let used = 0;
    while (midi.queue.length > 0) {
        const [id, data] = midi.queue[0];
        const length = data ? Math.min(data.length, 254) : 255;
        const need = 2 + (data ? length : 0);
        if (used + need > size) break;
        HEAPU8[buffer + used] = id & 255;
        HEAPU8[buffer + used + 1] = length;
        for (let i = 0; data && i < length; i++) HEAPU8[buffer + used + 2 + i] = data[i];
        used += need;
        midi.queue.shift();
    }
    return used;
});
// The inputs, one a line: "1" or "0" (listened to), then the name; and the problem, if any.
EM_JS(char*, PageMidiPorts, (), {
    const midi = globalThis.orvaneMidi;
    let text = "";
    if (midi && midi.problem) text = "!" + midi.problem + "\n";
    if (midi && midi.access)
        for (const input of midi.access.inputs.values())
            if (input.state !== "disconnected") text += (input.orvaneHeard ? "1" : "0") + input.name + "\n";
    const bytes = lengthBytesUTF8(text) + 1;
    const out = _malloc(bytes);
    stringToUTF8(text, out, bytes);
    return out;
});
// clang-format on

namespace platform {
namespace {

bool Open = false;

std::vector<std::string> PortLines() {
    char* text = PageMidiPorts();
    std::vector<std::string> lines;
    std::string line;
    for (const char* p = text; p && *p; ++p) {
        if (*p == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += *p;
        }
    }
    std::free(text);
    return lines;
}

}  // namespace

void MidiOpen(const std::string& portName) {
    Open = true;
    PageMidiOpen(portName.c_str());
}

void MidiClose() {
    Open = false;
    PageMidiClose();
    MidiPoll();
}

bool MidiIsOpen() {
    return Open;
}

void MidiPoll() {
    uint8_t buffer[2048];
    for (int used; (used = PageMidiTake(buffer, sizeof buffer)) > 0;) {
        for (int at = 0; at + 2 <= used;) {
            const int port = buffer[at], length = buffer[at + 1];
            if (length == 255) {
                detail::MidiInboxPortGone(port);
                at += 2;
            } else {
                detail::MidiInboxPost(port, buffer + at + 2, static_cast<size_t>(length));
                at += 2 + length;
            }
        }
    }
}

void MidiLookNow() {
    MidiPoll();
}

std::vector<MidiPortInfo> MidiPorts() {
    std::vector<MidiPortInfo> ports;
    for (const std::string& line : PortLines())
        if (!line.empty() && line[0] != '!') ports.push_back({line.substr(1), line[0] == '1'});
    return ports;
}

std::string MidiProblem() {
    for (const std::string& line : PortLines())
        if (!line.empty() && line[0] == '!') return line.substr(1);
    return {};
}

}  // namespace platform
