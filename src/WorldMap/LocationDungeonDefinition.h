#ifndef LOCATION_DUNGEON_DEFINITION_H
#define LOCATION_DUNGEON_DEFINITION_H

#include <cstdint>

struct LocationDungeonDefinition
{
	uint32_t seed = 0;
	int widthChunkCount = 2; // Size of the random dungeon in blocks.
	int heightChunkCount = 1;
};

#endif
