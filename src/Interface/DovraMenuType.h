#ifndef DOVRA_MENU_TYPE_H
#define DOVRA_MENU_TYPE_H

#include <cstdint>

// The kinds of place a where-is option asks for. From WildDen on, each stands for the interior type two below it.
enum class DovraMenuType : int32_t
{
	None = 0,
	CityGates = 1,
	WildDen = 2,
	Dungeon = 3,
	Equipment = 4,
	House = 5,
	MagesGuild = 6,
	Mansion = 7,
	Palace = 8,
	Tavern = 9,
	Temple = 10,
	WildKeep = 11
};

#endif
