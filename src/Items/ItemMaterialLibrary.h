#ifndef ITEM_MATERIAL_LIBRARY_H
#define ITEM_MATERIAL_LIBRARY_H

#include <vector>

#include "ItemMaterialDefinition.h"

#include "utilities/Singleton.h"

class ExeData;

// The eight item materials in the executable's order. Filled once at start-up and only read afterwards.
class ItemMaterialLibrary : public Singleton<ItemMaterialLibrary>
{
private:
	std::vector<ItemMaterialDefinition> definitions;

public:
	virtual ~ItemMaterialLibrary() = default;

	// Replaces the entries with one per name in the executable.
	void init(const ExeData &exeData);

	int getDefinitionCount() const;
	const ItemMaterialDefinition &getDefinition(int index) const; // A bad index is fatal.
};

#endif
