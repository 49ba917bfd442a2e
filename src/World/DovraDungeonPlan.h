#ifndef DOVRA_DUNGEON_PLAN_H
#define DOVRA_DUNGEON_PLAN_H

#include <cstdint>
#include <vector>

#include "Math/Vector2f.h"

#include "debug/Debug.h"

// The seeded layout of a random dungeon: how many levels, where each level's up stair is, which block level
// of the block file fills each block cell, and where the player starts. Everything here follows from the
// request alone; the block file is only needed to turn the plan into voxels.
struct DovraDungeonPlan
{
	uint32_t baseSeed = 0;       // State the stair and block draws start from.
	int widthBlocks = 0;         // Blocks along the level file's x axis.
	int heightBlocks = 0;        // Blocks along the level file's y axis.
	std::vector<int> stairTiles; // One per level: block row * 10 + block column of the level's up stair.
	std::vector<int> blockSets;  // One per level: first block level of the set its blocks come from.
	std::vector<int> blocks;     // Per level, per block row, per block column: block level index.
	Double2 startPoint;          // On level 0, (x, z) in voxel units.

	int getLevelCount() const { return static_cast<int>(this->stairTiles.size()); }

	int getBlock(int levelIndex, int column, int row) const
	{
		DebugAssertIndex(column, this->widthBlocks);
		DebugAssertIndex(row, this->heightBlocks);
		const int index = (((levelIndex * this->heightBlocks) + row) * this->widthBlocks) + column;
		DebugAssertIndex(index, static_cast<int>(this->blocks.size()));
		return this->blocks[static_cast<size_t>(index)];
	}
};

#endif
