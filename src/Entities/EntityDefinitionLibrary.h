#ifndef ENTITY_DEFINITION_LIBRARY_H
#define ENTITY_DEFINITION_LIBRARY_H

#include <vector>

#include "EntityDefinition.h"
#include "EntityDefinitionKey.h"

#include "utilities/Singleton.h"

class CharacterClassLibrary;
class EntityAnimationLibrary;

// Every entity definition that doesn't depend on a level, each under its key. An ID is the entry's
// position and never changes once added.
class EntityDefinitionLibrary : public Singleton<EntityDefinitionLibrary>
{
private:
	struct Entry
	{
		EntityDefinitionKey key;
		EntityDefinition definition;
	};

	std::vector<Entry> entries;

public:
	virtual ~EntityDefinitionLibrary() = default;

	// Replaces the entries with the creatures, the human enemies of every class (male first), the citizens of
	// every climate (male first), the player's item-drop container and the visual effects, in that order, each
	// with its animation from the animation library. One whose animation couldn't be built is an error line
	// and gets no entry, so that look-ups by its key find nothing.
	void init(const CharacterClassLibrary &charClassLibrary, const EntityAnimationLibrary &entityAnimLibrary);

	// A key already present is warned about and nothing is added.
	void addDefinition(EntityDefinitionKey &&key, EntityDefinition &&definition);

	// The first entry with an equal key.
	bool tryGetDefinitionID(const EntityDefinitionKey &key, int *outID) const;

	// A bad ID is fatal.
	const EntityDefinition &getDefinition(int id) const;
	int getDefinitionCount() const;
};

#endif
