#include <algorithm>
#include <cstring>

#include "FakeMidiSong.h"

namespace TestKit
{
	FakeMidiSong::FakeMidiSong(size_t frameCount, bool seekFails)
	    : frameCount(frameCount), seekFails(seekFails), position(0), readCount(0), seekCount(0)
	{
	}

	int16_t FakeMidiSong::getLeftSample(size_t frame)
	{
		return static_cast<int16_t>((frame % 30000) + 1);
	}

	int16_t FakeMidiSong::getRightSample(size_t frame)
	{
		return static_cast<int16_t>(-FakeMidiSong::getLeftSample(frame));
	}

	void FakeMidiSong::getFormat(int *sampleRate)
	{
		*sampleRate = 48000;
	}

	size_t FakeMidiSong::read(char *buffer, size_t frameCount)
	{
		this->readCount++;
		const size_t count = std::min(frameCount, this->frameCount - std::min(this->position, this->frameCount));
		for (size_t i = 0; i < count; i++)
		{
			const int16_t samples[2] = { getLeftSample(this->position + i), getRightSample(this->position + i) };
			std::memcpy(buffer + (i * FRAME_SIZE), samples, sizeof(samples));
		}

		this->position += count;
		return count;
	}

	bool FakeMidiSong::seek(size_t frame)
	{
		this->seekCount++;
		if (this->seekFails)
		{
			return false;
		}

		this->position = frame;
		return true;
	}
} // namespace TestKit
