#ifndef ITEM_TYPE_H
#define ITEM_TYPE_H

#include <cstdint>

// What an item definition is; one bit each, so that a predicate can test a set of types.
enum class ItemType : uint32_t
{
	Accessory = 1,  // Magic accessory: an armour-class bonus of a material, or an attribute bonus.
	Armor = 2,      // Body armour piece of one material.
	Consumable = 4, // Potion.
	Gold = 8,
	MainQuestItem = 16,
	Shield = 32,
	Trinket = 64, // Spellcasting item holding one spell.
	Weapon = 128
};

#endif
