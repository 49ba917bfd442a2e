#include <cmath>

#include "CharacterEquipmentUiMVC.h"

#include "Assets/ExeData.h"
#include "Items/DovraItemUtils.h"
#include "Items/ItemInventory.h"
#include "Items/ItemLibrary.h"
#include "Player/InventoryUiMVC.h"
#include "Stats/CharacterClassDefinition.h"
#include "Voxels/DovraVoxelType.h"
#include "Voxels/VoxelChunk.h"
#include "World/SpecializedChunkManager.h"

#include "debug/Debug.h"
#include "utilities/String.h"

namespace
{
	constexpr int DROP_ITEM_LEVEL = 1; // The level the player walks on, above the floor voxels.
	constexpr int TWO_HANDED_WEAPON_HANDS = 2;

	// The first marker of that kind filled with the value; the texts' other markers stay for the next values.
	std::string fillExeMarker(std::string text, const char *marker, const std::string &value)
	{
		String::replaceFirst(text, marker, value);
		return text;
	}

	std::string fillExeMarker(std::string text, const char *marker, int value)
	{
		return fillExeMarker(std::move(text), marker, std::to_string(value));
	}

	// The executable's text without its last character.
	std::string withoutExeTerminator(std::string text)
	{
		if (!text.empty())
		{
			text.pop_back();
		}

		return text;
	}

	std::string formatDetailWeight(double weight)
	{
		return String::fixedPrecision(weight, 1) + " kgs";
	}

	std::string getDetailConditionText(const ExeDataEquipment &equipment)
	{
		return fillExeMarker(equipment.itemDetailCondition, "%s",
		                  equipment.itemConditionNames[CharacterEquipmentUiModel::DETAIL_CONDITION_INDEX]);
	}

	const ItemDefinition &getInventorySlotItemDef(const ItemInventory &inventory, int slotIndex)
	{
		return ItemLibrary::getInstance().getDefinition(inventory.getSlot(slotIndex).defID);
	}

	// Enhancement and spellcasting items of one kind may not be worn twice.
	int getEquipKindIndex(const ItemDefinition &itemDef)
	{
		return (itemDef.type == ItemType::Accessory) ? itemDef.accessory.kind : itemDef.trinket.kind;
	}

	// Whether the other item comes off when the clicked one is worn.
	bool isWornInPlaceOf(const ItemDefinition &clicked, const ItemDefinition &other)
	{
		switch (clicked.type)
		{
		case ItemType::Armor:
			return (other.type == ItemType::Armor) && (other.armor.index == clicked.armor.index);
		case ItemType::Shield:
			return (other.type == ItemType::Shield) || ((other.type == ItemType::Weapon) && (other.weapon.handCount == TWO_HANDED_WEAPON_HANDS));
		case ItemType::Weapon:
			return (other.type == ItemType::Weapon) || ((other.type == ItemType::Shield) && (clicked.weapon.handCount == TWO_HANDED_WEAPON_HANDS));
		default:
			return false;
		}
	}
} // namespace

int CharacterEquipmentUiModel::getOccupiedSlotCount(const ItemInventory &inventory)
{
	int count = 0;
	for (int i = 0; i < inventory.getTotalSlotCount(); i++)
	{
		count += inventory.getSlot(i).isValid() ? 1 : 0;
	}

	return count;
}

int CharacterEquipmentUiModel::getSlotIndexOfRow(const ItemInventory &inventory, int row)
{
	if (row < 0)
	{
		return -1;
	}

	int rowsLeft = row;
	return inventory.findFirstSlotIndex([&rowsLeft](const ItemInstance &) { return rowsLeft-- == 0; });
}

int CharacterEquipmentUiModel::getRowOfSlot(const ItemInventory &inventory, int slotIndex)
{
	DebugAssert(inventory.getSlot(slotIndex).isValid());
	int row = 0;
	for (int i = 0; i < slotIndex; i++)
	{
		row += inventory.getSlot(i).isValid() ? 1 : 0;
	}

	return row;
}

std::string CharacterEquipmentUiModel::makeDisplayText(const std::string &exeText)
{
	return withoutExeTerminator(String::replace(exeText, '\r', '\n'));
}

int CharacterEquipmentUiModel::getArmorClass(const ItemDefinition &itemDef, const ExeDataEquipment &equipment)
{
	switch (itemDef.type)
	{
	case ItemType::Shield:
	{
		const int shieldIndex = itemDef.shield.index - DovraItemUtils::FIRST_SHIELD_INDEX;
		const bool known = (shieldIndex >= 0) && (shieldIndex < static_cast<int>(equipment.shieldArmorClasses.size()));
		return known ? equipment.shieldArmorClasses[shieldIndex] : 0;
	}
	case ItemType::Armor:
		return itemDef.armor.quality;
	case ItemType::Accessory:
	{
		const int material = itemDef.accessory.material;
		const bool known = (material >= 0) && (material < static_cast<int>(equipment.materialBonuses.size()));
		return known ? equipment.materialBonuses[material] : 0;
	}
	default:
		return 0;
	}
}

std::string CharacterEquipmentUiModel::getItemDetailText(const ItemDefinition &itemDef, const ExeData &exeData)
{
	const ExeDataEquipment &equipment = exeData.equipment;
	const std::string name = itemDef.getDisplayNameWithoutQty();
	switch (itemDef.type)
	{
	case ItemType::Armor:
	{
		const int armorClass = getArmorClass(itemDef, equipment);
		const double weight = itemDef.getWeight();
		const std::string armorText = (weight > 0.0) ? (fillExeMarker(equipment.itemDetailArmor, "%d", armorClass) + formatDetailWeight(weight))
		                                             : fillExeMarker(equipment.itemDetailArmorNoWeight, "%d", armorClass);
		return name + "\n" + armorText + "\n" + getDetailConditionText(equipment);
	}
	case ItemType::Shield:
		return name + "\n" + fillExeMarker(equipment.itemDetailArmor, "%d", getArmorClass(itemDef, equipment)) +
		       formatDetailWeight(itemDef.getWeight()) + "\n" + getDetailConditionText(equipment);
	case ItemType::Weapon:
	{
		const std::string damageText =
		    fillExeMarker(fillExeMarker(equipment.itemDetailWeapon, "%d", itemDef.weapon.damageMin), "%d", itemDef.weapon.damageMax);
		return name + "\n" + damageText + formatDetailWeight(itemDef.getWeight()) + "\n" + getDetailConditionText(equipment);
	}
	case ItemType::Accessory:
	{
		const int attribute = itemDef.accessory.attribute;
		if (attribute < 0)
		{
			return name + "\n" + fillExeMarker(equipment.itemDetailArmorNoWeight, "%d", getArmorClass(itemDef, equipment));
		}

		DebugAssertIndex(attribute, static_cast<int>(exeData.entities.attributeNames.size()));
		const std::string bonusText =
		    fillExeMarker(fillExeMarker(equipment.itemDetailStatBonus, "%d", 0), "%s", exeData.entities.attributeNames[attribute]);
		return name + "\n" + bonusText;
	}
	case ItemType::Consumable:
		return name + "\n" + makeDisplayText(equipment.itemDetailPotion);
	case ItemType::Trinket:
		return name + "\n" + fillExeMarker(equipment.itemDetailChargesLeft, "%d", 0);
	case ItemType::MainQuestItem:
		return name;
	default:
		DebugCrashFormat("Not implemented: %d", static_cast<int>(itemDef.type));
	}
}

std::optional<std::string> CharacterEquipmentUiModel::getEquipRefusalText(const ItemInventory &inventory, int slotIndex,
                                                                          const CharacterClassDefinition &charClassDef,
                                                                          const ExeDataEquipment &equipment)
{
	const ItemDefinition &itemDef = getInventorySlotItemDef(inventory, slotIndex);
	if (!itemDef.isEquippable)
	{
		return withoutExeTerminator(equipment.unequippableItem);
	}

	if (!InventoryUiModel::isItemEquippableByClass(itemDef, charClassDef))
	{
		return withoutExeTerminator(fillExeMarker(equipment.classForbiddenItem, "%s", charClassDef.name));
	}

	const bool isAccessory = itemDef.type == ItemType::Accessory;
	if (!isAccessory && (itemDef.type != ItemType::Trinket))
	{
		return std::nullopt;
	}

	const int kind = getEquipKindIndex(itemDef);
	const int otherSlotIndex = inventory.findFirstSlotIndex(
	    [&](const ItemInstance &item)
	    {
		    const ItemDefinition &otherDef = ItemLibrary::getInstance().getDefinition(item.defID);
		    return item.isEquipped && (&item != &inventory.getSlot(slotIndex)) && (otherDef.type == itemDef.type) &&
		           (getEquipKindIndex(otherDef) == kind);
	    });

	if (otherSlotIndex < 0)
	{
		return std::nullopt;
	}

	const auto &kindNames = isAccessory ? equipment.enhancementItemNames : equipment.spellcastingItemNames;
	DebugAssertIndex(kind, static_cast<int>(kindNames.size()));
	return withoutExeTerminator(fillExeMarker(equipment.alreadyEquippedItem, "%s", kindNames[kind]));
}

std::vector<int> CharacterEquipmentUiModel::toggleEquipped(ItemInventory &inventory, int slotIndex)
{
	const ItemDefinition &clickedDef = getInventorySlotItemDef(inventory, slotIndex);
	const bool wasEquipped = inventory.getSlot(slotIndex).isEquipped;
	std::vector<int> changedSlots;
	for (int i = 0; i < inventory.getTotalSlotCount(); i++)
	{
		ItemInstance &item = inventory.getSlot(i);
		if ((i != slotIndex) && item.isValid() && isWornInPlaceOf(clickedDef, getInventorySlotItemDef(inventory, i)))
		{
			item.isEquipped = false;
			changedSlots.push_back(i);
		}
	}

	inventory.getSlot(slotIndex).isEquipped = !wasEquipped;
	changedSlots.push_back(slotIndex);
	return changedSlots;
}

bool CharacterEquipmentUiModel::tryGetDropColumn(const Double3 &eyePosition, double ceilingScale,
                                                 const SpecializedChunkManager<VoxelChunk> &voxelChunkManager, Int2 *outColumn)
{
	if (!(ceilingScale > 0.0))
	{
		return false;
	}

	const Int2 column(static_cast<int>(std::floor(eyePosition.x)), static_cast<int>(std::floor(eyePosition.z)));
	const double level = std::floor(eyePosition.y / ceilingScale);
	if (level != DROP_ITEM_LEVEL)
	{
		return false;
	}

	const Int2 chunk(static_cast<int>(std::floor(static_cast<double>(column.x) / Chunk::WIDTH)),
	                 static_cast<int>(std::floor(static_cast<double>(column.y) / Chunk::DEPTH)));
	const int chunkIndex = voxelChunkManager.tryGetChunkIndex(chunk);
	if (chunkIndex < 0)
	{
		return false;
	}

	const VoxelChunk &voxelChunk = voxelChunkManager.getChunkAtIndex(chunkIndex);
	if (voxelChunk.getHeight() < 2)
	{
		return false;
	}

	const int x = column.x - (chunk.x * Chunk::WIDTH);
	const int z = column.y - (chunk.y * Chunk::DEPTH);
	const bool isOpen = voxelChunk.getShapeDef(voxelChunk.getShapeDefID(x, DROP_ITEM_LEVEL, z)).mesh.isEmpty();
	const bool isFloor = voxelChunk.getTraitsDef(voxelChunk.getTraitsDefID(x, 0, z)).type == DovraVoxelType::Floor;
	if (!isOpen || !isFloor)
	{
		return false;
	}

	*outColumn = column;
	return true;
}

std::string CharacterEquipmentUiModel::getDropItemText(const std::string &itemName, const ExeDataEquipment &equipment)
{
	return makeDisplayText(fillExeMarker(equipment.dropItem, "%s", itemName));
}

std::string CharacterEquipmentUiModel::getDropItemPermanentText(const ExeDataEquipment &equipment)
{
	return makeDisplayText(equipment.dropItemPermanent);
}
