#ifndef SOUND_LIBRARY_H
#define SOUND_LIBRARY_H

#include <string>
#include <vector>

#include "utilities/Singleton.h"

// The names of the built-in sounds (all of DovraSoundName but the lock), sorted by byte value. The
// process-wide one is SoundLibrary::getInstance(), filled once at start-up.
class SoundLibrary : public Singleton<SoundLibrary>
{
private:
	std::vector<std::string> filenames;

public:
	void init();

	const std::vector<std::string> &getFilenames() const;
};

#endif
