#ifndef MAP_GENERATION_INTERIOR_DUNGEON_INFO_H
#define MAP_GENERATION_INTERIOR_DUNGEON_INFO_H

#include <cstdint>

// A request for a generated dungeon.
struct MapGenerationInteriorDungeonInfo
{
	uint32_t seed = 0;
	int widthChunkCount = 0; // Blocks along the level file's width (its x axis).
	int heightChunkCount = 0; // Blocks along the level file's depth (its y axis).
	bool isArtifactDungeon = false;
};

#endif
