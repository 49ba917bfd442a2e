#include <utility>

#include "EntityDefinitionLibrary.h"

#include "debug/Debug.h"

void EntityDefinitionLibrary::addDefinition(EntityDefinitionKey &&key, EntityDefinition &&definition)
{
	int existingID;
	if (this->tryGetDefinitionID(key, &existingID))
	{
		DebugLogWarningFormat("Already added entity definition (%d).", existingID);
		return;
	}

	this->entries.push_back(Entry { std::move(key), std::move(definition) });
}

bool EntityDefinitionLibrary::tryGetDefinitionID(const EntityDefinitionKey &key, int *outID) const
{
	for (int i = 0; i < static_cast<int>(this->entries.size()); i++)
	{
		if (this->entries[i].key == key)
		{
			*outID = i;
			return true;
		}
	}

	return false;
}

const EntityDefinition &EntityDefinitionLibrary::getDefinition(int id) const
{
	DebugAssertIndex(id, static_cast<int>(this->entries.size()));
	return this->entries[id].definition;
}

int EntityDefinitionLibrary::getDefinitionCount() const
{
	return static_cast<int>(this->entries.size());
}
