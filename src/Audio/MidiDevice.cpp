#include "MidiDevice.h"

std::unique_ptr<MidiDevice> MidiDevice::sInstance;
