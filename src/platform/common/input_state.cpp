// The keyboard and mouse services over the state the backends post into, and the tone.
#include "platform/common/input_state.h"

#include "platform/common/audio_core.h"
#include "platform/console.h"

namespace platform {
namespace detail {

InputState Input;

void ResetInput() {
    // Everything goes back to its default, the raw handler and the queued played input included.
    Input = InputState();
}

void PostKey(uint8_t character, uint8_t scanCode, bool shift, uint8_t position, bool repeat) {
    Input.keyBuffer.push_back({character, scanCode, shift, position, repeat});
}

void SetKeyHeld(uint8_t position, bool down) {
    const bool was = Input.keyHeld[position];
    Input.keyHeld[position] = down;
    // Only a change from held to released is queued, so a release whose press was never seen gives
    // nothing. Held keys are tracked even while the switch is off.
    if (was && !down && Input.keyReleasesPlayed) PostPlayedInput({PlayedInput::KeyUp, position, 0});
}

void PostPlayedInput(const PlayedInput& input) {
    if (Input.played.size() >= MaxPlayedInput) Input.played.pop_front();
    Input.played.push_back(input);
}

bool KeyWaiting() {
    // A scan code still owed counts as a key, so a program that polls KeyPressed also fetches the
    // second half.
    return !Input.rawHandler && (!Input.keyBuffer.empty() || Input.pendingScan >= 0);
}

void SendRawByte(uint8_t portByte) {
    if (Input.rawHandler) Input.rawHandler(portByte);
}

}  // namespace detail

using detail::Input;

bool KeyPressed() {
    detail::BackendPollInput();
    return detail::KeyWaiting();
}

uint8_t ReadKey() {
    // A key without a character takes two calls: one posted as character 0 with scan code 80 gives
    // 0 first, then 80.
    if (Input.pendingScan >= 0) {
        const auto scan = static_cast<uint8_t>(Input.pendingScan);
        Input.pendingScan = -1;
        return scan;
    }
    while (Input.rawHandler || Input.keyBuffer.empty()) WaitForInput(UntilNextPicture);
    // The loop above ends only with a key in the buffer and no raw handler installed, so front()
    // is valid.
    const detail::BufferedKey key = Input.keyBuffer.front();
    Input.keyBuffer.pop_front();
    Input.lastRead = key;
    detail::BackendKeyRead(key);
    if (key.character == 0) Input.pendingScan = key.scanCode;
    return key.character;
}

bool ShiftState() {
    // The Shift noted for the key just read wins over the live Shift keys; -1 means none is noted.
    return Input.shiftOfKeyRead >= 0 ? Input.shiftOfKeyRead == 1 : Input.shiftKeys != 0;
}

uint8_t LastKeyPosition() {
    return Input.lastRead.position;
}
bool LastKeyRepeated() {
    return Input.lastRead.repeat;
}
bool KeyHeld(uint8_t position) {
    // A uint8_t can't pass the end of the 256 entries.
    return Input.keyHeld[position];
}
void SetTextlessKeys(bool on) {
    Input.textlessKeys = on;
}
void SetKeyReleasesPlayed(bool on) {
    Input.keyReleasesPlayed = on;
}
bool PlayedInputWaiting() {
    detail::BackendPollInput();
    return !Input.played.empty();
}
bool TakePlayedInput(PlayedInput& input) {
    detail::BackendPollInput();
    if (Input.played.empty()) return false;
    input = Input.played.front();
    Input.played.pop_front();
    return true;
}

void SetRawKeyHandler(RawKeyHandler handler) {
    // Keys already buffered stay there, but KeyWaiting hides them until the handler is set back to
    // null.
    Input.rawHandler = handler;
}
RawKeyHandler GetRawKeyHandler() {
    return Input.rawHandler;
}

int MouseReset() {
    // With a mouse present the bits stay, so a button held through the reset still reads as down.
    if (!Input.mousePresent) Input.buttons = 0;
    Input.mouse.ResetRange();
    return Input.mousePresent ? 2 : 0;
}
uint8_t MouseButtons() {
    detail::BackendPollInput();
    return Input.mousePresent ? Input.buttons : 0;
}
int MouseRawX() {
    // Does not poll, unlike MouseButtons: the position is that of the last events taken.
    return Input.mouse.x;
}
int MouseRawY() {
    return Input.mouse.y;
}
void MouseSetRawPos(int x, int y) {
    Input.mouse.SetPosition(x, y);
    detail::BackendMouseMoved();
}
void MouseSetRangeX(int minX, int maxX) {
    Input.mouse.SetRangeX(minX, maxX);
}
void MouseSetRangeY(int minY, int maxY) {
    Input.mouse.SetRangeY(minY, maxY);
}

void ToneOn(int frequencyHz) {
    detail::BackendToneChanged(frequencyHz);
    detail::AudioCoreSetTone(frequencyHz);
}
void ToneOff() {
    // Frequency 0 stands for silence.
    detail::BackendToneChanged(0);
    detail::AudioCoreSetTone(0);
}

}  // namespace platform
