#include "MidiWriter.h"

namespace TestKit
{
	namespace
	{
		void appendMidiBigEndian(std::vector<uint8_t> &bytes, uint32_t value, int byteCount)
		{
			for (int i = byteCount - 1; i >= 0; i--)
			{
				bytes.push_back(static_cast<uint8_t>(value >> (i * 8)));
			}
		}
	} // namespace

	void MidiWriter::addDelta(uint32_t delta)
	{
		// Seven bits a byte, most significant first; every byte but the last has its top bit set.
		uint8_t groups[5];
		int count = 0;
		do
		{
			groups[count++] = static_cast<uint8_t>(delta & 0x7F);
			delta >>= 7;
		} while (delta != 0);

		for (int i = count - 1; i >= 0; i--)
		{
			this->events.push_back(static_cast<uint8_t>(groups[i] | ((i > 0) ? 0x80 : 0)));
		}
	}

	MidiWriter &MidiWriter::addTempo(uint32_t microsecondsPerQuarter, uint32_t delta)
	{
		this->addDelta(delta);
		this->events.insert(this->events.end(), { 0xFF, 0x51, 0x03 });
		appendMidiBigEndian(this->events, microsecondsPerQuarter, 3);
		return *this;
	}

	MidiWriter &MidiWriter::addProgramChange(uint8_t channel, uint8_t program, uint32_t delta)
	{
		this->addDelta(delta);
		this->events.push_back(static_cast<uint8_t>(0xC0 | (channel & 0x0F)));
		this->events.push_back(program & 0x7F);
		return *this;
	}

	MidiWriter &MidiWriter::addNote(uint8_t channel, uint8_t key, uint8_t velocity, uint32_t duration, uint32_t delta)
	{
		this->addDelta(delta);
		this->events.insert(this->events.end(), { static_cast<uint8_t>(0x90 | (channel & 0x0F)), static_cast<uint8_t>(key & 0x7F),
		                                          static_cast<uint8_t>(velocity & 0x7F) });
		this->addDelta(duration);
		this->events.insert(this->events.end(), { static_cast<uint8_t>(0x80 | (channel & 0x0F)), static_cast<uint8_t>(key & 0x7F), 0 });
		return *this;
	}

	std::vector<uint8_t> MidiWriter::write() const
	{
		std::vector<uint8_t> track = this->events;
		track.insert(track.end(), { 0x00, 0xFF, 0x2F, 0x00 });

		std::vector<uint8_t> bytes = { 'M', 'T', 'h', 'd' };
		appendMidiBigEndian(bytes, 6, 4);
		appendMidiBigEndian(bytes, 0, 2); // Format 0.
		appendMidiBigEndian(bytes, 1, 2); // One track.
		appendMidiBigEndian(bytes, this->ticksPerQuarter, 2);
		bytes.insert(bytes.end(), { 'M', 'T', 'r', 'k' });
		appendMidiBigEndian(bytes, static_cast<uint32_t>(track.size()), 4);
		bytes.insert(bytes.end(), track.begin(), track.end());
		return bytes;
	}
} // namespace TestKit
