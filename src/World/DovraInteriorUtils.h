#ifndef DOVRA_INTERIOR_UTILS_H
#define DOVRA_INTERIOR_UTILS_H

#include <cstdint>
#include <optional>
#include <string>

#include "DovraDungeonPlan.h"

// Rules of the original game's random dungeons: levels assembled from 32 x 32 blocks cut out of the
// levels of one block file.
namespace DovraInteriorUtils
{
	constexpr const char DUNGEON_MIF_NAME[] = "RANDOM1.MIF";
	constexpr int DUNGEON_BLOCK_SIZE = 32;    // Voxels per block side.
	constexpr int DUNGEON_BLOCKS_PER_SET = 8; // A level takes all its blocks from one set of consecutive block levels.
	constexpr int DUNGEON_BLOCK_SET_COUNT = 4;
	constexpr int DUNGEON_STAIR_OFFSET = 10;         // Voxels from a block's corner to its stair, on both axes.
	constexpr uint16_t DUNGEON_BORDER_WALL = 0x7800; // MAP1 value of the outer ring.
	constexpr int DUNGEON_ARTIFACT_LEVEL_COUNT = 4;

	// Lock and trigger records hold 8-bit positions and a stair tile keeps its block column in one decimal
	// digit, so a side holds at most 8 blocks; consecutive levels need two blocks to put stairs apart.
	constexpr int DUNGEON_MAX_BLOCKS_PER_SIDE = 8;
	constexpr int DUNGEON_MIN_BLOCK_COUNT = 2;

	// A generator that is stuck in a short cycle (a state of 0, or one with many low zero bits) could draw the
	// previous level's stair tile for ever; after this many draws the stair moves to the next block instead.
	constexpr int MAX_STAIR_TILE_DRAWS = 256;

	bool isValidDungeonSize(int widthBlocks, int heightBlocks);

	// The layout of a dungeon for the request; none (with an error line) for a size isValidDungeonSize refuses.
	std::optional<DovraDungeonPlan> makeDungeonPlan(uint32_t seed, int widthBlocks, int heightBlocks, bool isArtifactDungeon);

	// Level-file cell (x, y) of a stair tile's stair.
	int getStairTileX(int stairTile);
	int getStairTileY(int stairTile);

	// The plan as lines of text: level count, per level its stair tile, block set and blocks (rows split by
	// " / "), then the start point.
	std::string makeDungeonPlanText(const DovraDungeonPlan &plan);
} // namespace DovraInteriorUtils

#endif
