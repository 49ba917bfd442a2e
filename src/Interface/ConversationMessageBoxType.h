#ifndef CONVERSATION_MESSAGE_BOX_TYPE_H
#define CONVERSATION_MESSAGE_BOX_TYPE_H

#include <cstdint>

// The boxes of a conversation: the general NPC's and the four services' with their sub-boxes. Each type's name is
// also the name of its input action map.
enum class ConversationMessageBoxType : int32_t
{
	NpcGeneral = 0,
	NpcRumors = 1,
	EquipmentStore = 2,
	EquipmentStoreBuy = 3,
	MagesGuild = 4,
	MagesGuildBuy = 5,
	MagesGuildSteal = 6,
	Tavern = 7,
	TavernRumors = 8,
	Temple = 9
};

#endif
