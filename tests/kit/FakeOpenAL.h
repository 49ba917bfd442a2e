#ifndef FAKE_OPENAL_H
#define FAKE_OPENAL_H

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "Audio/OpenALFunctions.h"

namespace TestKit
{
	// An OpenAL stand-in for the audio manager: it keeps each source's and buffer's state as the real library
	// would, and a source plays until the test stops it. One may exist at a time; its function table works on
	// it. Calls that name a source or buffer it doesn't hold, or that the library would refuse, are counted.
	// Every function of the table holds one lock, as the music thread calls some of them; a test reading the
	// state while that thread runs takes lock() first.
	class FakeOpenAL
	{
	public:
		struct Source
		{
			ALuint buffer = 0;
			bool isRelative = false;
			std::array<float, 3> position = {}; // Direction and velocity are taken but not kept.
			float gain = 1.0f;
			float pitch = 1.0f;
			ALint resampler = 0;
			ALenum state = AL_INITIAL;
			int playCount = 0;         // alSourcePlay calls.
			std::vector<ALuint> queue; // Streamed buffers, oldest first.
			int processedCount = 0;    // Of the queue's first buffers, played out.
			float rolloff = 1.0f;
			bool isLooping = false;
		};

		struct BufferData
		{
			ALenum format = 0;
			std::vector<uint8_t> samples;
			ALsizei frequency = 0;
		};

		static constexpr ALuint FIRST_BUFFER_NAME = 1001; // Apart from source names, so a mix-up shows.

		// Failures to act out, set before the manager's init. An ALC error code other than ALC_NO_ERROR makes
		// that step fail with it; a call index (from 0) makes that alGenSources or alGenBuffers call fail.
		ALCenum openDeviceError = ALC_NO_ERROR;
		ALCenum createContextError = ALC_NO_ERROR;
		ALCenum makeContextCurrentError = ALC_NO_ERROR;
		int failingGenSourcesCall = -1;
		int failingGenBuffersCall = -1;
		bool hasResamplerExtension = true;
		ALint resamplerCount = 4;
		ALint defaultResampler = 1;

		std::map<ALuint, Source> sources;
		std::map<ALuint, BufferData> buffers;
		std::array<float, 3> listenerPosition = {};
		std::array<float, 6> listenerOrientation = {};
		bool isDeviceOpen = false;
		bool hasContext = false;
		bool isContextCurrent = false;
		int refusedCallCount = 0;

		FakeOpenAL();
		FakeOpenAL(const FakeOpenAL &) = delete;
		~FakeOpenAL();

		FakeOpenAL &operator=(const FakeOpenAL &) = delete;

		static OpenALFunctions getFunctions();

		// The source ends as if its buffer had played out.
		void stopSource(ALuint source);
		void stopAllSources();

		// Sources in the state AL_PLAYING, by name.
		std::vector<ALuint> getPlayingSources() const;

		// The source plays the next queued buffers out; once all have played it stops.
		void playQueuedBuffers(ALuint source, int count);

		std::unique_lock<std::recursive_mutex> lock() const;
	};
} // namespace TestKit

#endif
