#ifndef TEXTURE_ID_SEQUENCE_H
#define TEXTURE_ID_SEQUENCE_H

#include "debug/Debug.h"

// A run of consecutive IDs handed out for the palettes or texture builders of one file.
template<typename T>
struct TextureIdSequence
{
	T startID;
	int count;

	TextureIdSequence()
		: startID(0), count(0) { }

	TextureIdSequence(T startID, int count)
		: startID(startID), count(count) { }

	// Callers turn an asset's negative index into 0 first.
	T getID(int index) const
	{
		const int count = this->count;
		DebugAssert(index < count);
		return static_cast<T>(this->startID + index);
	}
};

#endif
