// Console services of the runtime: delays, the speaker's tone, the Ctrl-Break switch.
#pragma once

namespace platform {

// Waits the given milliseconds (pictures due meanwhile are shown).
void Delay(int ms);

// The speaker tone. It sounds through the audio stream whenever nothing plays.
void ToneOn(int frequencyHz);
void ToneOff();

// The runtime's Ctrl-Break check; with it off Ctrl-Break does not end the program.
void SetBreakCheck(bool on);
bool BreakCheck();

}  // namespace platform
