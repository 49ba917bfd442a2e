#ifndef OPENAL_STREAM_H
#define OPENAL_STREAM_H

#include <array>
#include <atomic>
#include <deque>
#include <thread>
#include <vector>

#include "OpenALFunctions.h"

class MidiSong;

// Streams a song into one source from a background thread: four buffers of 16384 frames stay queued, each
// filled whole (the last one of a song padded with silence), and a looping song goes on from its start
// inside the same buffer. The thread touches only the source, the buffers and the song; the quit flag is
// the one variable it shares. The source comes from the front of the free queue and goes back there.
class OpenALStream
{
public:
	static constexpr int BUFFER_COUNT = 4;
	static constexpr int BUFFER_FRAMES = 16384;
	static constexpr int POLL_MILLISECONDS = 50;

private:
	OpenALFunctions al;
	std::deque<ALuint> *mFreeSources;
	MidiSong *mSong; // Owned by the audio manager; outlives the thread.
	bool mLooping;
	std::atomic<bool> mQuit;
	std::thread mThread;
	ALuint mSource;
	std::array<ALuint, BUFFER_COUNT> mBuffers;
	int mBufferIdx;
	ALenum mFormat;
	int mSampleRate;
	int mFrameSize;

	// Queues buffers until four are queued or the song gives nothing more; the number queued.
	int fillBufferQueue(std::vector<char> &data);

	// Fills the array from the song; the bytes filled.
	size_t fillFromSong(std::vector<char> &data);

	ALint getProcessedBufferCount() const;

	// One unqueue call per buffer.
	void unqueueBuffers(ALint count);
	void backgroundProc();

public:
	OpenALStream(const OpenALFunctions &functions, std::deque<ALuint> *freeSources, MidiSong *song);
	OpenALStream(const OpenALStream &) = delete;
	~OpenALStream();

	OpenALStream &operator=(const OpenALStream &) = delete;

	// Takes the source at the front of the free queue and four buffers; false when OpenAL refuses, and the
	// source then stays free.
	bool init(float gain, bool loop);

	// Starts the thread from the song's current position.
	void play();

	// Ends and joins the thread, then rewinds the source and empties its queue.
	void stop();

	bool hasSource() const;
	ALuint getSource() const;
	bool hasThread() const;

	// Set when stopped, or by the thread once a song that doesn't loop has played out.
	bool hasQuit() const;
};

#endif
