#ifndef CONVERSATION_LIST_BOX_TYPE_H
#define CONVERSATION_LIST_BOX_TYPE_H

#include <cstdint>

// The scrollable lists of a conversation: where-is answers, a shop's goods, the player's own items, spells, the
// tavern's drinks and rooms, and the temple's cure.
enum class ConversationListBoxType : int32_t
{
	WhereIs = 0,
	EquipmentStoreBuyWeapons = 1,
	EquipmentStoreBuyArmor = 2,
	EquipmentStoreSell = 3,
	EquipmentStoreRepair = 4,
	MagesGuildBuyPotions = 5,
	MagesGuildBuyMagicItems = 6,
	MagesGuildBuySpells = 7,
	TavernBuyDrinks = 8,
	TavernGetRoom = 9,
	TempleCure = 10
};

#endif
