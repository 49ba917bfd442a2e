#ifndef DOVRA_DUNGEON_LEVEL_LAYERS_H
#define DOVRA_DUNGEON_LEVEL_LAYERS_H

#include <cstdint>
#include <vector>

#include "Assets/DovraTypes.h"

#include "utilities/Buffer2D.h"

// One random dungeon level as level-file data, before the level readers decode it: the FLOR and MAP1 layers
// assembled from blocks (element (x, y) along the file's width and depth) and the blocks' lock and trigger
// records moved to where their blocks went.
struct DovraDungeonLevelLayers
{
	Buffer2D<uint16_t> flor, map1;
	std::vector<DovraTypes::MIFLock> locks;
	std::vector<DovraTypes::MIFTrigger> triggers;
};

#endif
