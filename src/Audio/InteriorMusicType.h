#ifndef INTERIOR_MUSIC_TYPE_H
#define INTERIOR_MUSIC_TYPE_H

enum class InteriorMusicType
{
	Dungeon = 0,
	Equipment = 1,
	House = 2,
	MagesGuild = 3,
	Palace = 4,
	Tavern = 5,
	Temple = 6
};

#endif
