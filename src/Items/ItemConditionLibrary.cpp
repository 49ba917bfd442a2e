#include <cstdio>
#include <string>

#include "ItemConditionLibrary.h"

#include "Assets/ExeData.h"
#include "debug/Debug.h"

void ItemConditionLibrary::init(const ExeData &exeData)
{
	this->definitions.clear();
	for (const std::string &name : exeData.equipment.itemConditionNames)
	{
		ItemConditionDefinition def;
		std::snprintf(def.name, sizeof(def.name), "%s", name.c_str());
		def.current = -1;
		def.maximum = -1;
		def.degradeRate = -1;
		this->definitions.push_back(def);
	}
}

int ItemConditionLibrary::getDefinitionCount() const
{
	return static_cast<int>(this->definitions.size());
}

const ItemConditionDefinition &ItemConditionLibrary::getDefinition(int index) const
{
	DebugAssertIndex(index, this->getDefinitionCount());
	return this->definitions[index];
}
