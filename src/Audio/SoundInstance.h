#ifndef SOUND_INSTANCE_H
#define SOUND_INSTANCE_H

#include <string>

#include "al.h"

// One playing (or waiting) use of a sound file's buffer.
struct SoundInstance
{
	static constexpr ALuint INVALID_SOURCE = 0;

	std::string filename;           // Key into the audio manager's buffers.
	bool isOneShot = false;         // Freed by the frame update once it no longer plays.
	bool isPositional = false;      // At a point of the world; otherwise on the listener.
	ALuint source = INVALID_SOURCE; // Held from playSound until the source stops.
};

#endif
