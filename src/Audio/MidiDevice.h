#ifndef MIDI_DEVICE_H
#define MIDI_DEVICE_H

#include <memory>
#include <string>

#include "MidiSong.h"

// The renderer that opens music files into songs. The process has one, made by the audio manager's init.
class MidiDevice
{
public:
	static std::unique_ptr<MidiDevice> sInstance;

	virtual ~MidiDevice() = default;

	// Null when the file can't be opened or isn't a song the device can play.
	virtual std::unique_ptr<MidiSong> open(const std::string &filename) = 0;
};

#endif
