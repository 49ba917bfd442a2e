#ifndef INPUT_ACTION_MAP_NAME_H
#define INPUT_ACTION_MAP_NAME_H

// The built-in input action maps, one per screen or situation, in the input manager's order.
namespace InputActionMapName
{
	constexpr const char Common[] = "Common";
	constexpr const char Automap[] = "Automap";
	constexpr const char Camping[] = "Camping";
	constexpr const char CharacterCreation[] = "CharacterCreation";
	constexpr const char CharacterEquipment[] = "CharacterEquipment";
	constexpr const char CharacterSheet[] = "CharacterSheet";
	constexpr const char EquipmentStore[] = "EquipmentStore";
	constexpr const char EquipmentStoreBuy[] = "EquipmentStoreBuy";
	constexpr const char GameWorld[] = "GameWorld";
	constexpr const char Logbook[] = "Logbook";
	constexpr const char MagesGuild[] = "MagesGuild";
	constexpr const char MagesGuildBuy[] = "MagesGuildBuy";
	constexpr const char MagesGuildSteal[] = "MagesGuildSteal";
	constexpr const char MainMenu[] = "MainMenu";
	constexpr const char NpcGeneral[] = "NpcGeneral";
	constexpr const char NpcRumors[] = "NpcRumors";
	constexpr const char Tavern[] = "Tavern";
	constexpr const char TavernRumors[] = "TavernRumors";
	constexpr const char Temple[] = "Temple";
	constexpr const char WorldMap[] = "WorldMap";

	constexpr const char *Names[] =
	{
		Common, Automap, Camping, CharacterCreation, CharacterEquipment, CharacterSheet, EquipmentStore, EquipmentStoreBuy, GameWorld,
		Logbook, MagesGuild, MagesGuildBuy, MagesGuildSteal, MainMenu, NpcGeneral, NpcRumors, Tavern, TavernRumors, Temple, WorldMap
	};

	constexpr int COUNT = static_cast<int>(sizeof(Names) / sizeof(Names[0]));
}

#endif
