// Finding the sound hardware once at start-up: the Sound Blaster's base port, the printer port
// and the initial output device.
#pragma once
#include <cstdint>

// Base I/O port of the Sound Blaster that answered, 0x260 when none did.
extern uint16_t SoundBlasterPort;
// Data port of the first parallel port.
extern uint16_t PrinterPort;

// Probes 0x220..0x260, takes the printer port and sets OutputDevice; nothing playing after.
void InitSoundDriver();
// Probes SoundBlasterPort: OutputDevice 2 when a card answers, else 0 (speaker).
void DetectSoundBlaster();
