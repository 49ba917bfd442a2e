#ifndef CHARACTER_CLASS_LIBRARY_H
#define CHARACTER_CLASS_LIBRARY_H

#include "utilities/Singleton.h"

// The game's character classes, read from the executable at start-up. Map generation only hands it on to
// the human-enemy animation builder; the class records and their reader come with the character classes.
class CharacterClassLibrary : public Singleton<CharacterClassLibrary>
{
public:
	virtual ~CharacterClassLibrary() = default;
};

#endif
