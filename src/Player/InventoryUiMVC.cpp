#include <algorithm>
#include <vector>

#include "InventoryUiMVC.h"
#include "Player.h"

#include "Items/ItemLibrary.h"
#include "Stats/CharacterClassLibrary.h"

#include "debug/Debug.h"

namespace
{
	template <typename T, typename U> bool inventoryListHolds(const std::vector<T> &list, U value)
	{
		return std::find(list.begin(), list.end(), value) != list.end();
	}

	[[noreturn]] void crashUnhandledItemType(ItemType type)
	{
		DebugCrashFormat("Unhandled return: %d", static_cast<int>(type));
	}
} // namespace

bool InventoryUiModel::isItemEquippableByClass(const ItemDefinition &itemDef, const CharacterClassDefinition &charClassDef)
{
	if (!itemDef.isEquippable)
	{
		return false;
	}

	switch (itemDef.type)
	{
	case ItemType::Accessory:
	case ItemType::Trinket:
		return true;
	case ItemType::Consumable:
	case ItemType::Gold:
	case ItemType::MainQuestItem:
		return false;
	case ItemType::Armor:
		return inventoryListHolds(charClassDef.allowedArmors, itemDef.armor.material);
	case ItemType::Shield:
		return inventoryListHolds(charClassDef.allowedShields, itemDef.shield.index);
	case ItemType::Weapon:
		return inventoryListHolds(charClassDef.allowedWeapons, itemDef.weapon.index);
	}

	crashUnhandledItemType(itemDef.type);
}

Color InventoryUiView::getItemDisplayColor(int slotIndex, const Player &player)
{
	const ItemInstance &itemInst = player.inventory.getSlot(slotIndex);
	DebugAssert(itemInst.isValid());

	const ItemDefinition &itemDef = ItemLibrary::getInstance().getDefinition(itemInst.defID);
	const CharacterClassDefinition &charClassDef = CharacterClassLibrary::getInstance().getDefinition(player.classID);
	const bool usable = InventoryUiModel::isItemEquippableByClass(itemDef, charClassDef);
	switch (itemDef.type)
	{
	case ItemType::Armor:
	case ItemType::Shield:
	case ItemType::Weapon:
		if (!usable)
		{
			return NotUsableColor;
		}

		return itemInst.isEquipped ? EquippedColor : UsableColor;
	case ItemType::Accessory:
		return itemInst.isEquipped ? EquippedColor : UsableColor;
	case ItemType::Trinket:
		return itemInst.isEquipped ? SpellcastingEquippedColor : SpellcastingNotEquippedColor;
	case ItemType::Consumable:
	case ItemType::Gold:
	case ItemType::MainQuestItem:
		return NotUsableColor;
	}

	crashUnhandledItemType(itemDef.type);
}
