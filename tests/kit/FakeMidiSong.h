#ifndef FAKE_MIDI_SONG_H
#define FAKE_MIDI_SONG_H

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "Audio/MidiSong.h"

namespace TestKit
{
	// A song of a given number of frames whose samples tell their frame: left is frame % 30000 + 1 and right
	// its negative, so no frame is silent and a seam or padding shows in the bytes. Seeking may be made to fail.
	class FakeMidiSong final : public MidiSong
	{
	private:
		size_t frameCount;
		bool seekFails;
		size_t position;

	public:
		std::atomic<int> readCount;
		std::atomic<int> seekCount;

		FakeMidiSong(size_t frameCount, bool seekFails);

		static int16_t getLeftSample(size_t frame);
		static int16_t getRightSample(size_t frame);

		void getFormat(int *sampleRate) override;
		size_t read(char *buffer, size_t frameCount) override;
		bool seek(size_t frame) override;
	};
} // namespace TestKit

#endif
