#ifndef MAP_GENERATION_INTERIOR_TYPE_H
#define MAP_GENERATION_INTERIOR_TYPE_H

enum class MapGenerationInteriorType
{
	Prefab = 0,
	Dungeon = 1
};

#endif
