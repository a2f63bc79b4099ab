// What each backend provides to the shared part of the platform layer: the few places where
// the host itself must act. Internal to the platform layer.
#pragma once
#include <cstdint>
#include <string>

namespace platform::detail {

struct BufferedKey;

// Takes the host's waiting events without blocking (KeyPressed and MouseButtons call it).
void BackendPollInput();
// ReadKey took this key from the buffer (a backend may set the Shift state it stands for).
void BackendKeyRead(const BufferedKey& key);
// The program moved the driver's pointer: the host's pointer may follow.
void BackendMouseMoved();
// The speaker tone changed (0 = off), for backends that keep a record of it.
void BackendToneChanged(int frequencyHz);
// Whether the host's storage takes a file of this many bytes at path (asked before the
// safe-write path puts it in place of the old one).
bool BackendRoomFor(const std::string& path, int64_t bytes);
// A file was written at path through the safe-write path.
void BackendFileWritten(const std::string& path);

}  // namespace platform::detail
