#include "ItemInventory.h"
#include "ItemLibrary.h"

#include "debug/Debug.h"

int ItemInventory::getTotalSlotCount() const
{
	return static_cast<int>(this->items.size());
}

const ItemInstance &ItemInventory::getSlot(int index) const
{
	DebugAssertIndex(index, this->getTotalSlotCount());
	return this->items[index];
}

ItemInstance &ItemInventory::getSlot(int index)
{
	DebugAssertIndex(index, this->getTotalSlotCount());
	return this->items[index];
}

void ItemInventory::insert(int defID, int stackAmount)
{
	DebugAssert(defID >= 0);
	DebugAssert(stackAmount >= 1);
	const ItemDefinition &itemDef = ItemLibrary::getInstance().getDefinition(defID);

	if (itemDef.isStackable)
	{
		// The slot of the same definition takes the amount even when its own count has run out.
		for (ItemInstance &item : this->items)
		{
			if (item.defID == defID)
			{
				item.stackAmount += stackAmount;
				return;
			}
		}
	}

	ItemInstance *receiver = nullptr;
	for (ItemInstance &item : this->items)
	{
		if (!item.isValid())
		{
			receiver = &item;
			break;
		}
	}

	if (receiver == nullptr)
	{
		receiver = &this->items.emplace_back();
	}

	*receiver = ItemInstance { defID, stackAmount, false };
}

void ItemInventory::compact()
{
	int firstEmpty = 0;
	for (int i = 0; i < static_cast<int>(this->items.size()); i++)
	{
		if (!this->items[i].isValid())
		{
			continue;
		}

		while ((firstEmpty < i) && this->items[firstEmpty].isValid())
		{
			firstEmpty++;
		}

		if (firstEmpty < i)
		{
			this->items[firstEmpty] = this->items[i];
			this->items[i].clear();
		}
	}
}

double ItemInventory::getWeight() const
{
	const ItemLibrary &itemLibrary = ItemLibrary::getInstance();
	double weight = 0.0;
	for (const ItemInstance &item : this->items)
	{
		if (item.isValid())
		{
			weight += itemLibrary.getDefinition(item.defID).getWeight();
		}
	}

	return weight;
}

void ItemInventory::clear()
{
	this->items.clear();
}
