#include <array>
#include <cstdint>
#include <istream>
#include <vector>

#include "wildmidi_lib.h"

#include "WildMidiDevice.h"
#include "WildMidiSong.h"

#include "debug/Debug.h"
#include "vfs/Manager.h"

namespace
{
	constexpr uint16_t WILD_MIDI_MIXER_OPTIONS = WM_MO_ENHANCED_RESAMPLING;
	constexpr uint8_t WILD_MIDI_MASTER_VOLUME = 100;
	constexpr size_t WILD_MIDI_READ_CHUNK_SIZE = 1024;

	// WildMidi keeps the text of its last error, and its shutdown frees that text without forgetting it: a
	// later start and shutdown would free it twice. Clearing it after each failure avoids that.
	void clearWildMidiError()
	{
		WildMidi_ClearError();
	}
} // namespace

int WildMidiDevice::sInitState = -1;

WildMidiDevice::WildMidiDevice(const std::string &midiConfigPath)
{
	WildMidiDevice::sInitState = WildMidi_Init(midiConfigPath.c_str(), SAMPLE_RATE, WILD_MIDI_MIXER_OPTIONS);
	if (WildMidiDevice::sInitState >= 0)
	{
		WildMidi_MasterVolume(WILD_MIDI_MASTER_VOLUME);
	}
	else
	{
		DebugLogWarningFormat("Cannot play music. Invalid/missing WildMIDI config \"%s\"", midiConfigPath.c_str());
		clearWildMidiError();
	}
}

WildMidiDevice::~WildMidiDevice()
{
	if (WildMidiDevice::sInitState >= 0)
	{
		WildMidi_Shutdown();
		WildMidiDevice::sInitState = -1;
	}
}

void WildMidiDevice::makeInstance(const std::string &midiConfigPath)
{
	MidiDevice::sInstance.reset();
	MidiDevice::sInstance = std::make_unique<WildMidiDevice>(midiConfigPath);
}

bool WildMidiDevice::isStarted()
{
	return WildMidiDevice::sInitState >= 0;
}

std::unique_ptr<MidiSong> WildMidiDevice::open(const std::string &filename)
{
	if (WildMidiDevice::sInitState < 0)
	{
		return nullptr;
	}

	bool inGlobalBSA = false;
	const std::shared_ptr<std::istream> stream = VFS::Manager::get().open(filename.c_str(), &inGlobalBSA);
	if (stream == nullptr)
	{
		DebugLogWarningFormat("Failed to open \"%s\".", filename.c_str());
		return nullptr;
	}

	std::vector<uint8_t> bytes;
	std::array<char, WILD_MIDI_READ_CHUNK_SIZE> chunk;
	while (stream->good())
	{
		stream->read(chunk.data(), chunk.size());
		const auto *begin = reinterpret_cast<const uint8_t *>(chunk.data());
		bytes.insert(bytes.end(), begin, begin + stream->gcount());
	}

	// WildMidi copies what it keeps.
	void *handle = WildMidi_OpenBuffer(bytes.data(), static_cast<uint32_t>(bytes.size()));
	if (handle == nullptr)
	{
		clearWildMidiError();
		return nullptr;
	}

	return std::make_unique<WildMidiSong>(handle);
}
