#ifndef ITEM_INSTANCE_H
#define ITEM_INSTANCE_H

// One inventory slot: an item definition ID and how many of it. A slot is occupied when it names a
// definition and holds at least one; an emptied slot is {-1, -1, false}.
struct ItemInstance
{
	int defID = -1;
	int stackAmount = -1;
	bool isEquipped = false;

	bool isValid() const { return (this->defID >= 0) && (this->stackAmount >= 1); }

	void clear() { *this = ItemInstance(); }

	bool operator==(const ItemInstance &other) const = default;
};

#endif
