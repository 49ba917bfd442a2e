#ifndef DOVRA_INTERIOR_TYPE_H
#define DOVRA_INTERIOR_TYPE_H

// The original game's kinds of interior; entrances get theirs from their menu index.
enum class DovraInteriorType
{
	None = -1,
	WildDen = 0,
	Dungeon = 1,
	Equipment = 2,
	House = 3,
	MagesGuild = 4,
	Mansion = 5,
	Palace = 6,
	Tavern = 7,
	Temple = 8,
	WildKeep = 9
};

#endif
