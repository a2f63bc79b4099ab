// Where MIDI bytes enter the shared input state: posted from any thread (the MIDI library's
// own), read on the program's thread through each port's message reader into the played input.
// Internal to the platform layer.
#pragma once
#include <cstddef>
#include <cstdint>

namespace platform::detail {

// From any thread: the bytes of one message (or any piece of the stream) from port portId.
void MidiInboxPost(int portId, const uint8_t* bytes, size_t count);
// From any thread: the port went away; its held notes end.
void MidiInboxPortGone(int portId);
// On the program's thread: what was posted since, read in order into the played input; true
// when anything was.
bool MidiInboxDrain();
// Nothing posted, every port's reader as new.
void ResetMidiInbox();

// The backend's wake-up for a thread that posted: the program's wait for input ends soon.
void BackendWakeFromThread();

}  // namespace platform::detail
