#include "playback/sound_driver.h"

#include "platform/audio.h"
#include "playback/output.h"
#include "playback/sequencer.h"

uint16_t SoundBlasterPort = 0x260;
uint16_t PrinterPort = 0;

namespace {

constexpr uint16_t FirstProbeBase = 0x210;  // stepped by 0x10 before each probe
constexpr uint16_t LastProbeBase = 0x260;
constexpr uint16_t PortStep = 0x10;
constexpr uint16_t Lpt1DataPort = 0x378;  // what the BIOS reports for the first printer port

}  // namespace

void DetectSoundBlaster() {
    // The DSP answers its reset with 0xAA; here the card is there when an audio device is.
    OutputDevice = platform::AudioDeviceOpen() ? DeviceSoundBlaster : DeviceSpeaker;
}

void InitSoundDriver() {
    SoundBlasterPort = FirstProbeBase;
    OutputDevice = DeviceSpeaker;
    while (SoundBlasterPort < LastProbeBase && OutputDevice == DeviceSpeaker) {
        SoundBlasterPort = static_cast<uint16_t>(SoundBlasterPort + PortStep);
        DetectSoundBlaster();
    }
    PrinterPort = Lpt1DataPort;
    Playing = 0;
}
