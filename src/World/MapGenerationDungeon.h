#ifndef MAP_GENERATION_DUNGEON_H
#define MAP_GENERATION_DUNGEON_H

#include <optional>

#include "DovraDungeonLevelLayers.h"
#include "DovraDungeonPlan.h"

class MIFFile;

namespace MapGeneration
{
	// Assembles level `levelIndex` of a planned dungeon from the block file's levels: blocks copied into their
	// cells, their locks and triggers moved with them, the outer ring walled, the up stair at the level's tile
	// and, when a next level exists, the down stair at that level's tile. The stair values come from the level
	// info's *LEVELUP and *LEVELDOWN texture indices. False (with an error line) when the block file can't
	// give the planned blocks or the info file lacks a needed stair texture.
	bool writeDovraDungeonLevel(const MIFFile &blockMif, const DovraDungeonPlan &plan, int levelIndex,
	                            const std::optional<int> &levelUpIndex, const std::optional<int> &levelDownIndex,
	                            DovraDungeonLevelLayers &outLayers);
} // namespace MapGeneration

#endif
