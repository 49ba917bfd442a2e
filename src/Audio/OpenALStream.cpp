#include <chrono>
#include <cstring>

#include "MidiSong.h"
#include "OpenALStream.h"

OpenALStream::OpenALStream(const OpenALFunctions &functions, std::deque<ALuint> *freeSources, MidiSong *song)
    : al(functions), mFreeSources(freeSources), mSong(song), mLooping(false), mQuit(false), mSource(0), mBuffers(), mBufferIdx(0),
      mFormat(AL_FORMAT_STEREO16), mSampleRate(0), mFrameSize(MidiSong::FRAME_SIZE)
{
}

OpenALStream::~OpenALStream()
{
	// Stopped and rewound first, so the source goes back to the pool without buffers.
	this->stop();
	if (this->mSource != 0)
	{
		this->mFreeSources->push_front(this->mSource);
		this->mSource = 0;
	}

	for (const ALuint buffer : this->mBuffers)
	{
		if (buffer != 0)
		{
			this->al.alDeleteBuffers(1, &buffer);
		}
	}
}

bool OpenALStream::init(float gain, bool loop)
{
	if (this->mFreeSources->empty())
	{
		return false;
	}

	const ALuint source = this->mFreeSources->front();
	this->al.alGetError();
	this->al.alGenBuffers(BUFFER_COUNT, this->mBuffers.data());
	if (this->al.alGetError() != AL_NO_ERROR)
	{
		this->mBuffers.fill(0);
		return false;
	}

	this->al.alSource3f(source, AL_DIRECTION, 0.0f, 0.0f, 0.0f);
	this->al.alSource3f(source, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
	this->al.alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
	this->al.alSourcef(source, AL_GAIN, gain);
	this->al.alSourcef(source, AL_PITCH, 1.0f);
	this->al.alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
	this->al.alSourcef(source, AL_SEC_OFFSET, 0.0f);
	this->al.alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
	this->al.alSourcei(source, AL_LOOPING, AL_FALSE);
	if (this->al.alGetError() != AL_NO_ERROR)
	{
		return false;
	}

	this->mSong->getFormat(&this->mSampleRate);
	this->mFormat = AL_FORMAT_STEREO16;
	this->mFrameSize = MidiSong::FRAME_SIZE;
	this->mSource = source;
	this->mLooping = loop;
	this->mFreeSources->pop_front();
	return true;
}

void OpenALStream::play()
{
	this->al.alSourceRewind(this->mSource);
	this->al.alSourcei(this->mSource, AL_BUFFER, 0);
	this->mBufferIdx = 0;
	this->mQuit.store(false, std::memory_order_release);
	this->mThread = std::thread(&OpenALStream::backgroundProc, this);
}

void OpenALStream::stop()
{
	if (this->mThread.joinable())
	{
		this->mQuit.store(true, std::memory_order_release);
		this->mThread.join();
	}

	if (this->mSource != 0)
	{
		this->al.alSourceRewind(this->mSource);
		this->al.alSourcei(this->mSource, AL_BUFFER, 0);
	}

	this->mBufferIdx = 0;
}

bool OpenALStream::hasSource() const
{
	return this->mSource != 0;
}

ALuint OpenALStream::getSource() const
{
	return this->mSource;
}

bool OpenALStream::hasThread() const
{
	return this->mThread.joinable();
}

bool OpenALStream::hasQuit() const
{
	return this->mQuit.load(std::memory_order_acquire);
}

size_t OpenALStream::fillFromSong(std::vector<char> &data)
{
	const size_t frameSize = static_cast<size_t>(this->mFrameSize);
	size_t filled = 0;
	bool isAtStart = false; // Just seeked to frame 0.
	while (filled < data.size())
	{
		const size_t wanted = (data.size() - filled) / frameSize;
		const size_t delivered = this->mSong->read(data.data() + filled, wanted);
		if (delivered == wanted)
		{
			filled += delivered * frameSize;
			isAtStart = false;
			continue;
		}

		// A looping song that gives nothing from its start would be sought forever: it ends like any other.
		if (!this->mLooping || (isAtStart && (delivered == 0)))
		{
			filled += delivered * frameSize;
			break;
		}

		if (!this->mSong->seek(0))
		{
			break;
		}

		filled += delivered * frameSize;
		isAtStart = true;
	}

	return filled;
}

int OpenALStream::fillBufferQueue(std::vector<char> &data)
{
	ALint queued = 0;
	this->al.alGetSourcei(this->mSource, AL_BUFFERS_QUEUED, &queued);
	if ((queued >= BUFFER_COUNT) || data.empty())
	{
		return queued;
	}

	while (queued < BUFFER_COUNT)
	{
		const ALuint buffer = this->mBuffers[static_cast<size_t>(this->mBufferIdx)];
		const size_t filled = this->fillFromSong(data);
		if (filled == 0)
		{
			return queued;
		}

		std::memset(data.data() + filled, 0, data.size() - filled);
		this->al.alBufferData(buffer, this->mFormat, data.data(), static_cast<ALsizei>(data.size()), this->mSampleRate);
		this->mBufferIdx = (this->mBufferIdx + 1) % BUFFER_COUNT;
		this->al.alSourceQueueBuffers(this->mSource, 1, &buffer);
		queued++;
	}

	return queued;
}

ALint OpenALStream::getProcessedBufferCount() const
{
	ALint processed = 0;
	this->al.alGetSourcei(this->mSource, AL_BUFFERS_PROCESSED, &processed);
	return processed;
}

void OpenALStream::unqueueBuffers(ALint count)
{
	for (ALint i = 0; i < count; i++)
	{
		ALuint buffer = 0;
		this->al.alSourceUnqueueBuffers(this->mSource, 1, &buffer);
	}
}

void OpenALStream::backgroundProc()
{
	std::vector<char> data(static_cast<size_t>(this->mFrameSize * BUFFER_FRAMES));
	while (!this->mQuit.load(std::memory_order_acquire))
	{
		this->fillBufferQueue(data);

		ALint state = AL_INITIAL;
		this->al.alGetSourcei(this->mSource, AL_SOURCE_STATE, &state);
		if ((state != AL_PLAYING) && (state != AL_PAUSED))
		{
			// Starved or not started yet: start again from what can be queued; nothing left is the end.
			this->unqueueBuffers(this->getProcessedBufferCount());
			if (this->fillBufferQueue(data) == 0)
			{
				this->mQuit.store(true, std::memory_order_release);
				break;
			}

			this->al.alSourcePlay(this->mSource);
		}

		ALint processed = this->getProcessedBufferCount();
		while (processed == 0)
		{
			std::this_thread::sleep_for(std::chrono::milliseconds(POLL_MILLISECONDS));
			if (this->mQuit.load(std::memory_order_acquire))
			{
				break;
			}

			processed = this->getProcessedBufferCount();
		}

		this->unqueueBuffers(processed);
	}
}
