#ifndef MAP_DEFINITION_WILD_H
#define MAP_DEFINITION_WILD_H

#include <cstdint>
#include <vector>

#include "MapGenerationWildChunkBuildingNameInfo.h"

#include "Math/Vector2i.h"
#include "utilities/Buffer2D.h"

// What only a wilderness map has: which level each wild chunk uses and its building names.
struct MapDefinitionWild
{
	static constexpr int CHUNK_COUNT_PER_SIDE = 64;

	Buffer2D<int> levelDefIndices; // Element (x, y) belongs to chunk (x, y).
	uint32_t citySeed = 0; // Of the city the wilderness surrounds.
	std::vector<MapGenerationWildChunkBuildingNameInfo> buildingNameInfos; // Only chunks with a named building.

	// 0 for a chunk outside the grid.
	int getLevelDefIndex(const Int2 &chunk) const;

	// The record of that chunk, or null when it has no named building.
	const MapGenerationWildChunkBuildingNameInfo *findBuildingNameInfo(const Int2 &chunk) const;
};

#endif
