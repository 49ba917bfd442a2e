#include <cstdio>
#include <string>

#include "ItemMaterialLibrary.h"

#include "Assets/ExeData.h"
#include "debug/Debug.h"

void ItemMaterialLibrary::init(const ExeData &exeData)
{
	this->definitions.clear();
	for (const std::string &name : exeData.equipment.materialNames)
	{
		ItemMaterialDefinition def;
		std::snprintf(def.name, sizeof(def.name), "%s", name.c_str());
		def.bonus = -1;
		def.chance = -1;
		def.priceMultiplier = -1;
		this->definitions.push_back(def);
	}
}

int ItemMaterialLibrary::getDefinitionCount() const
{
	return static_cast<int>(this->definitions.size());
}

const ItemMaterialDefinition &ItemMaterialLibrary::getDefinition(int index) const
{
	DebugAssertIndex(index, this->getDefinitionCount());
	return this->definitions[index];
}
