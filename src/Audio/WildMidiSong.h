#ifndef WILD_MIDI_SONG_H
#define WILD_MIDI_SONG_H

#include "MidiSong.h"

// A song WildMidi opened; closes it on destruction.
class WildMidiSong final : public MidiSong
{
private:
	void *handle;

public:
	explicit WildMidiSong(void *handle);
	WildMidiSong(const WildMidiSong &) = delete;
	~WildMidiSong() override;

	WildMidiSong &operator=(const WildMidiSong &) = delete;

	void getFormat(int *sampleRate) override;
	size_t read(char *buffer, size_t frameCount) override;
	bool seek(size_t frame) override;
};

#endif
