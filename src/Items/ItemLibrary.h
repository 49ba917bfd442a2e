#ifndef ITEM_LIBRARY_H
#define ITEM_LIBRARY_H

#include <vector>

#include "ItemDefinition.h"

#include "utilities/Singleton.h"

class ExeData;

// Every item definition of the game; an item definition ID is a definition's position. Filled once at
// start-up and only read afterwards.
class ItemLibrary : public Singleton<ItemLibrary>
{
private:
	std::vector<ItemDefinition> definitions;

public:
	virtual ~ItemLibrary() = default;

	// Replaces the definitions with the executable's items: accessories, armour, potions, main quest items,
	// shields, trinkets, weapons and gold, 247 in all. A melee weapon whose handedness byte is neither 1 nor 2
	// is one error line and one-handed.
	void init(const ExeData &exeData);

	int getDefinitionCount() const;
	const ItemDefinition &getDefinition(int defID) const; // A bad ID is fatal.

	// The ID of the first definition the predicate accepts, or -1.
	template <typename Predicate> int getFirstDefinitionIndexIf(const Predicate &predicate) const
	{
		for (int i = 0; i < static_cast<int>(this->definitions.size()); i++)
		{
			if (predicate(this->definitions[i]))
			{
				return i;
			}
		}

		return -1;
	}

	// Every ID whose definition the predicate accepts, ascending.
	template <typename Predicate> std::vector<int> getDefinitionIDsIf(const Predicate &predicate) const
	{
		std::vector<int> ids;
		for (int i = 0; i < static_cast<int>(this->definitions.size()); i++)
		{
			if (predicate(this->definitions[i]))
			{
				ids.push_back(i);
			}
		}

		return ids;
	}

	// The first gold definition; fatal when there is none.
	int getGoldDefinitionID() const;
};

#endif
