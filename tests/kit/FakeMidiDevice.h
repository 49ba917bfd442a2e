#ifndef FAKE_MIDI_DEVICE_H
#define FAKE_MIDI_DEVICE_H

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Audio/MidiDevice.h"

namespace TestKit
{
	class FakeMidiSong;

	// Opens the songs it was given by file name as fake songs; any other name gives none. Main thread only.
	class FakeMidiDevice final : public MidiDevice
	{
	public:
		struct SongSpec
		{
			size_t frameCount;
			bool seekFails;
		};

		std::map<std::string, SongSpec> songs;
		std::vector<std::string> openedFilenames; // Every open call, in order.
		FakeMidiSong *lastSong = nullptr;         // The song of the last open that gave one.

		// Makes a fake device the process's device and returns it.
		static FakeMidiDevice &install();

		std::unique_ptr<MidiSong> open(const std::string &filename) override;
	};
} // namespace TestKit

#endif
