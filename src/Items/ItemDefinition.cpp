#include <string>

#include "ItemDefinition.h"

#include "debug/Debug.h"
#include "utilities/String.h"

namespace
{
	[[noreturn]] void crashUnhandledType(ItemType type)
	{
		DebugCrash("Unhandled return: " + std::to_string(static_cast<uint32_t>(type)));
	}
} // namespace

ItemDefinition::ItemDefinition()
{
	this->type = static_cast<ItemType>(0);
	this->isStackable = false;
	this->isEquippable = false;
}

void ItemDefinition::init(const Accessory &record)
{
	this->type = ItemType::Accessory;
	this->accessory = record;
	this->isStackable = false;
	this->isEquippable = true;
}

void ItemDefinition::init(const Armor &record)
{
	this->type = ItemType::Armor;
	this->armor = record;
	this->isStackable = false;
	this->isEquippable = true;
}

void ItemDefinition::init(const Consumable &record)
{
	this->type = ItemType::Consumable;
	this->consumable = record;
	this->isStackable = true;
	this->isEquippable = false;
}

void ItemDefinition::init(const Gold &record)
{
	this->type = ItemType::Gold;
	this->gold = record;
	this->isStackable = true;
	this->isEquippable = false;
}

void ItemDefinition::init(const MainQuestItem &record)
{
	this->type = ItemType::MainQuestItem;
	this->mainQuestItem = record;
	this->isStackable = true;
	this->isEquippable = false;
}

void ItemDefinition::init(const Shield &record)
{
	this->type = ItemType::Shield;
	this->shield = record;
	this->isStackable = false;
	this->isEquippable = true;
}

void ItemDefinition::init(const Trinket &record)
{
	this->type = ItemType::Trinket;
	this->trinket = record;
	this->isStackable = false;
	this->isEquippable = true;
}

void ItemDefinition::init(const Weapon &record)
{
	this->type = ItemType::Weapon;
	this->weapon = record;
	this->isStackable = false;
	this->isEquippable = true;
}

std::string ItemDefinition::getDisplayNameWithQty(int quantity) const
{
	switch (this->type)
	{
	case ItemType::Accessory:
		return this->accessory.name;
	case ItemType::Armor:
		return this->armor.name;
	case ItemType::Consumable:
		return String::format("%s (%d)", this->consumable.name, quantity);
	case ItemType::Gold:
		return (quantity == 1) ? this->gold.name : this->gold.pluralName;
	case ItemType::MainQuestItem:
		return this->mainQuestItem.name;
	case ItemType::Shield:
		return this->shield.name;
	case ItemType::Trinket:
		return this->trinket.name;
	case ItemType::Weapon:
		return this->weapon.name;
	}

	crashUnhandledType(this->type);
}

std::string ItemDefinition::getDisplayNameWithoutQty() const
{
	if (this->type == ItemType::Consumable)
	{
		return this->consumable.name;
	}

	return this->getDisplayNameWithQty(1);
}

double ItemDefinition::getWeight() const
{
	switch (this->type)
	{
	case ItemType::Armor:
		return this->armor.weight;
	case ItemType::Shield:
		return this->shield.weight;
	case ItemType::Weapon:
		return this->weapon.weight;
	case ItemType::Accessory:
	case ItemType::Consumable:
	case ItemType::Gold:
	case ItemType::MainQuestItem:
	case ItemType::Trinket:
		return 0.0;
	}

	crashUnhandledType(this->type);
}

int ItemDefinition::getGoldValue() const
{
	switch (this->type)
	{
	case ItemType::Accessory:
		return this->accessory.price;
	case ItemType::Armor:
		return this->armor.price;
	case ItemType::Consumable:
		return this->consumable.price;
	case ItemType::Shield:
		return this->shield.price;
	case ItemType::Trinket:
		return this->trinket.price;
	case ItemType::Weapon:
		return this->weapon.price;
	case ItemType::Gold:
	case ItemType::MainQuestItem:
		return 1;
	}

	crashUnhandledType(this->type);
}
