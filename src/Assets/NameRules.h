#ifndef NAME_RULES_H
#define NAME_RULES_H

#include "NameRule.h"

#include "utilities/Span.h"

// The game's name recipes: a male and a female one for each of the 24 race IDs, in steps over the chunk
// lists of NAMECHNK.DAT.
namespace NameRules
{
	constexpr int RACE_COUNT = 24;

	// The recipes use chunk lists 0 to 57.
	constexpr int REQUIRED_CHUNK_COUNT = 58;

	// A race ID outside 0 to 23 fails the index assertion.
	Span<const NameRule> get(int raceID, bool isMale);
}

#endif
