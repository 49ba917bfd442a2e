#include <cstdint>

#include "wildmidi_lib.h"

#include "WildMidiDevice.h"
#include "WildMidiSong.h"

WildMidiSong::WildMidiSong(void *handle) : handle(handle) {}

WildMidiSong::~WildMidiSong()
{
	WildMidi_Close(this->handle);
}

void WildMidiSong::getFormat(int *sampleRate)
{
	*sampleRate = WildMidiDevice::SAMPLE_RATE;
}

size_t WildMidiSong::read(char *buffer, size_t frameCount)
{
	const int result = WildMidi_GetOutput(this->handle, reinterpret_cast<int8_t *>(buffer), static_cast<uint32_t>(frameCount * FRAME_SIZE));
	return (result > 0) ? static_cast<size_t>(result / FRAME_SIZE) : 0;
}

bool WildMidiSong::seek(size_t frame)
{
	unsigned long samplePosition = frame;
	return WildMidi_FastSeek(this->handle, &samplePosition) >= 0;
}
