#ifndef ITEM_CONDITION_LIBRARY_H
#define ITEM_CONDITION_LIBRARY_H

#include <vector>

#include "ItemConditionDefinition.h"

#include "utilities/Singleton.h"

class ExeData;

// The eight item conditions in the executable's order. Filled once at start-up and only read afterwards.
class ItemConditionLibrary : public Singleton<ItemConditionLibrary>
{
private:
	std::vector<ItemConditionDefinition> definitions;

public:
	virtual ~ItemConditionLibrary() = default;

	// Replaces the entries with one per name in the executable.
	void init(const ExeData &exeData);

	int getDefinitionCount() const;
	const ItemConditionDefinition &getDefinition(int index) const; // A bad index is fatal.
};

#endif
