#ifndef ENTITY_UTILS_H
#define ENTITY_UTILS_H

#include <string>

class CharacterClassLibrary;

struct EntityDefinition;

// Questions about entity definitions that need the creature library.
namespace EntityUtils
{
	// A creature whose creature definition is a ghost.
	bool isGhost(const EntityDefinition &entityDef);

	// The creature's or the human enemy's class name; false for anything that isn't an enemy.
	bool tryGetDisplayName(const EntityDefinition &entityDef, const CharacterClassLibrary &charClassLibrary, std::string *outName);
} // namespace EntityUtils

#endif
