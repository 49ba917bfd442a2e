#ifndef MIDI_SONG_H
#define MIDI_SONG_H

#include <cstddef>

// One opened piece of music that renders interleaved 16-bit signed stereo PCM. Used by one thread at a time.
class MidiSong
{
public:
	static constexpr int FRAME_SIZE = 4; // Bytes of one frame: left and right 16-bit samples.

	virtual ~MidiSong() = default;

	virtual void getFormat(int *sampleRate) = 0;

	// Whole frames written; fewer than asked means the end of the song was reached.
	virtual size_t read(char *buffer, size_t frameCount) = 0;

	// Moves the playback position to a frame; false on failure.
	virtual bool seek(size_t frame) = 0;
};

#endif
