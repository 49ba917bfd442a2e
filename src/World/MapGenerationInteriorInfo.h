#ifndef MAP_GENERATION_INTERIOR_INFO_H
#define MAP_GENERATION_INTERIOR_INFO_H

#include "MapGenerationInteriorDungeonInfo.h"
#include "MapGenerationInteriorPrefabInfo.h"
#include "MapGenerationInteriorType.h"

// What an interior map is built from.
struct MapGenerationInteriorInfo
{
	MapGenerationInteriorType type = MapGenerationInteriorType::Prefab;
	MapGenerationInteriorPrefabInfo prefab; // Used for Prefab.
	MapGenerationInteriorDungeonInfo dungeon; // Used for Dungeon.
};

#endif
