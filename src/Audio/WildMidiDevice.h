#ifndef WILD_MIDI_DEVICE_H
#define WILD_MIDI_DEVICE_H

#include <memory>
#include <string>

#include "MidiDevice.h"

// Opens music files through the virtual file system and renders them with WildMidi at 48000 Hz. WildMidi's
// state is process-wide, so at most one device may have it started.
class WildMidiDevice final : public MidiDevice
{
private:
	static int sInitState; // WildMidi_Init's result; 0 or more while WildMidi runs.
public:
	static constexpr int SAMPLE_RATE = 48000;

	// Starts WildMidi with the patch configuration; a configuration it refuses is a warning, and every song
	// is then refused.
	explicit WildMidiDevice(const std::string &midiConfigPath);
	WildMidiDevice(const WildMidiDevice &) = delete;
	~WildMidiDevice() override;

	WildMidiDevice &operator=(const WildMidiDevice &) = delete;

	// Replaces the process's device with a new one on the configuration. The previous device is destroyed
	// first: WildMidi can't be started a second time while it runs.
	static void makeInstance(const std::string &midiConfigPath);

	static bool isStarted();

	std::unique_ptr<MidiSong> open(const std::string &filename) override;
};

#endif
