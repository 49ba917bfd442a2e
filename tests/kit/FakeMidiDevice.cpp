#include "FakeMidiDevice.h"
#include "FakeMidiSong.h"

namespace TestKit
{
	FakeMidiDevice &FakeMidiDevice::install()
	{
		auto device = std::make_unique<FakeMidiDevice>();
		FakeMidiDevice &installed = *device;
		MidiDevice::sInstance = std::move(device);
		return installed;
	}

	std::unique_ptr<MidiSong> FakeMidiDevice::open(const std::string &filename)
	{
		this->openedFilenames.emplace_back(filename);
		const auto iter = this->songs.find(filename);
		if (iter == this->songs.end())
		{
			return nullptr;
		}

		auto song = std::make_unique<FakeMidiSong>(iter->second.frameCount, iter->second.seekFails);
		this->lastSong = song.get();
		return song;
	}
} // namespace TestKit
