#include "platform/common/midi_inbox.h"

#include <map>
#include <mutex>
#include <vector>

#include "platform/common/input_state.h"
#include "platform/common/midi_reader.h"

namespace platform::detail {
namespace {

// A post: bytes from a port, or (gone) the port's end.
struct Post {
    int portId;
    bool gone;
    std::vector<uint8_t> bytes;
};

// The MIDI thread fills this under the lock; the program's thread takes it whole.
std::mutex InboxLock;
std::vector<Post> Inbox;
constexpr size_t MaxWaitingPosts = 4096;  // a flood the program does not take is cut here

// The program's thread only.
std::map<int, MidiReader> Readers;

}  // namespace

void MidiInboxPost(int portId, const uint8_t* bytes, size_t count) {
    {
        const std::lock_guard<std::mutex> hold(InboxLock);
        if (Inbox.size() >= MaxWaitingPosts) return;
        Inbox.push_back({portId, false, std::vector<uint8_t>(bytes, bytes + count)});
    }
    BackendWakeFromThread();
}

void MidiInboxPortGone(int portId) {
    {
        const std::lock_guard<std::mutex> hold(InboxLock);
        // Its end is never cut: a held note must stop.
        Inbox.push_back({portId, true, {}});
    }
    BackendWakeFromThread();
}

bool MidiInboxDrain() {
    std::vector<Post> posts;
    {
        const std::lock_guard<std::mutex> hold(InboxLock);
        posts.swap(Inbox);
    }
    if (posts.empty()) return false;
    std::vector<PlayedInput> notes;
    for (const Post& post : posts) {
        MidiReader& reader = Readers[post.portId];
        if (post.gone) {
            EndMidiPort(reader, notes);
            Readers.erase(post.portId);
        } else {
            ReadMidiBytes(reader, post.bytes.data(), post.bytes.size(), notes);
        }
    }
    for (const PlayedInput& note : notes) {
        if (note.kind == PlayedInput::NoteOn) ++Input.midiNotesIn;
        PostPlayedInput(note);
    }
    return !notes.empty();
}

void ResetMidiInbox() {
    {
        const std::lock_guard<std::mutex> hold(InboxLock);
        Inbox.clear();
    }
    Readers.clear();
}

}  // namespace platform::detail
