#ifndef ITEM_INVENTORY_H
#define ITEM_INVENTORY_H

#include <vector>

#include "ItemInstance.h"

// The item slots of the player or of an entity. Slots are never removed: emptied slots are reused, and the list
// only grows. Definitions are those of the process-wide item library.
class ItemInventory
{
private:
	std::vector<ItemInstance> items;

public:
	int getTotalSlotCount() const;
	const ItemInstance &getSlot(int index) const; // A bad index is fatal.
	ItemInstance &getSlot(int index);

	// The index of the first occupied slot that the predicate accepts, or -1; empty slots are never offered.
	template <typename Predicate> int findFirstSlotIndex(const Predicate &predicate) const
	{
		for (int i = 0; i < static_cast<int>(this->items.size()); i++)
		{
			const ItemInstance &item = this->items[i];
			if (item.isValid() && predicate(item))
			{
				return i;
			}
		}

		return -1;
	}

	// A stackable item joins the first slot holding its definition; anything else takes the first empty slot,
	// or a new one at the end. An ID outside the library or an amount below 1 is fatal.
	void insert(int defID, int stackAmount);

	// Moves the occupied slots to the front, keeping their order; the slot count stays.
	void compact();

	// The sum of the occupied slots' definition weights; a stack weighs what one item does.
	double getWeight() const;

	// No slots at all.
	void clear();
};

#endif
