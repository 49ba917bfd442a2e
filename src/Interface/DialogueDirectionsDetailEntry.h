#ifndef DIALOGUE_DIRECTIONS_DETAIL_ENTRY_H
#define DIALOGUE_DIRECTIONS_DETAIL_ENTRY_H

#include <string>

#include "Math/Vector3i.h"

// A place an NPC pointed the player to, marked on the automap under its name.
struct DialogueDirectionsDetailEntry
{
	std::string name;
	Int3 position; // World voxel.
};

#endif
