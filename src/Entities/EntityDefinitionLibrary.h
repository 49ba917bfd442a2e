#ifndef ENTITY_DEFINITION_LIBRARY_H
#define ENTITY_DEFINITION_LIBRARY_H

#include <vector>

#include "EntityDefinition.h"
#include "EntityDefinitionKey.h"

#include "utilities/Singleton.h"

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

	// A key already present is warned about and nothing is added.
	void addDefinition(EntityDefinitionKey &&key, EntityDefinition &&definition);

	// The first entry with an equal key.
	bool tryGetDefinitionID(const EntityDefinitionKey &key, int *outID) const;

	// A bad ID is fatal.
	const EntityDefinition &getDefinition(int id) const;
	int getDefinitionCount() const;
};

#endif
