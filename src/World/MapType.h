#ifndef MAP_TYPE_H
#define MAP_TYPE_H

enum class MapType
{
	None = -1, // An empty map definition.
	Interior = 0,
	City = 1,
	Wilderness = 2
};

#endif
