#include "DovraInteriorUtils.h"

#include "Math/DovraRandom.h"

#include "debug/Debug.h"
#include "utilities/String.h"

namespace
{
	constexpr int STAIR_TILE_ROW_FACTOR = 10;

	int drawStairTile(DovraRandom &random, int widthBlocks, int heightBlocks)
	{
		const int rowValue = random.next();
		const int columnValue = random.next();
		return ((rowValue % heightBlocks) * STAIR_TILE_ROW_FACTOR) + (columnValue % widthBlocks);
	}

	// The tile of the next block along the row (or down the column of a one-block-wide dungeon).
	int getNeighbourStairTile(int stairTile, int widthBlocks, int heightBlocks)
	{
		int column = stairTile % STAIR_TILE_ROW_FACTOR;
		int row = stairTile / STAIR_TILE_ROW_FACTOR;
		if (widthBlocks > 1)
		{
			column = (column + 1) % widthBlocks;
		}
		else
		{
			row = (row + 1) % heightBlocks;
		}

		return (row * STAIR_TILE_ROW_FACTOR) + column;
	}
} // namespace

bool DovraInteriorUtils::isValidDungeonSize(int widthBlocks, int heightBlocks)
{
	return (widthBlocks >= 1) && (widthBlocks <= DUNGEON_MAX_BLOCKS_PER_SIDE) && (heightBlocks >= 1) &&
	       (heightBlocks <= DUNGEON_MAX_BLOCKS_PER_SIDE) && ((widthBlocks * heightBlocks) >= DUNGEON_MIN_BLOCK_COUNT);
}

std::optional<DovraDungeonPlan> DovraInteriorUtils::makeDungeonPlan(uint32_t seed, int widthBlocks, int heightBlocks,
                                                                    bool isArtifactDungeon)
{
	if (!DovraInteriorUtils::isValidDungeonSize(widthBlocks, heightBlocks))
	{
		DebugLogErrorFormat("Can't make a dungeon of %d x %d blocks (1 to %d a side, at least %d in all).", widthBlocks, heightBlocks,
		                    DUNGEON_MAX_BLOCKS_PER_SIDE, DUNGEON_MIN_BLOCK_COUNT);
		return std::nullopt;
	}

	DovraDungeonPlan plan;
	plan.widthBlocks = widthBlocks;
	plan.heightBlocks = heightBlocks;

	int levelCount = DUNGEON_ARTIFACT_LEVEL_COUNT;
	if (isArtifactDungeon)
	{
		plan.baseSeed = seed;
	}
	else
	{
		plan.baseSeed = seed * DovraRandom::MULTIPLIER;
		levelCount = static_cast<int>((plan.baseSeed >> 16) & 1) + 1;
	}

	DovraRandom stairRandom(plan.baseSeed);
	plan.stairTiles.push_back(drawStairTile(stairRandom, widthBlocks, heightBlocks));
	int fallbackCount = 0;
	for (int levelIndex = 1; levelIndex < levelCount; levelIndex++)
	{
		const int previousTile = plan.stairTiles.back();
		int tile = drawStairTile(stairRandom, widthBlocks, heightBlocks);
		for (int draw = 1; (tile == previousTile) && (draw < MAX_STAIR_TILE_DRAWS); draw++)
		{
			tile = drawStairTile(stairRandom, widthBlocks, heightBlocks);
		}

		if (tile == previousTile)
		{
			tile = getNeighbourStairTile(previousTile, widthBlocks, heightBlocks);
			fallbackCount++;
		}

		plan.stairTiles.push_back(tile);
	}

	// A stuck generator gives a plan that still works but isn't the one the seed was meant to give.
	if (fallbackCount > 0)
	{
		DebugLogWarningFormat("Dungeon plan from seed %u: %d of the stairs drew the level above's tile %d times and took the next tile.",
		                      seed, fallbackCount, MAX_STAIR_TILE_DRAWS);
	}

	for (int levelIndex = 0; levelIndex < levelCount; levelIndex++)
	{
		uint32_t state = (plan.baseSeed + static_cast<uint32_t>(levelIndex)) * DovraRandom::MULTIPLIER;
		const int blockSet = static_cast<int>((state >> 16) & 3) * DUNGEON_BLOCKS_PER_SET;
		plan.blockSets.push_back(blockSet);
		for (int row = 0; row < heightBlocks; row++)
		{
			for (int column = 0; column < widthBlocks; column++)
			{
				state *= DovraRandom::MULTIPLIER;
				plan.blocks.push_back(static_cast<int>((state >> 16) & 7) | blockSet);
			}
		}
	}

	// The player arrives on the first level's up stair; level X runs along the file's y axis.
	const int firstTile = plan.stairTiles.front();
	plan.startPoint = Double2(static_cast<double>(DovraInteriorUtils::getStairTileY(firstTile)) + 0.5,
	                          static_cast<double>(DovraInteriorUtils::getStairTileX(firstTile)) + 0.5);
	return plan;
}

int DovraInteriorUtils::getStairTileX(int stairTile)
{
	return ((stairTile % STAIR_TILE_ROW_FACTOR) * DUNGEON_BLOCK_SIZE) + DUNGEON_STAIR_OFFSET;
}

int DovraInteriorUtils::getStairTileY(int stairTile)
{
	return ((stairTile / STAIR_TILE_ROW_FACTOR) * DUNGEON_BLOCK_SIZE) + DUNGEON_STAIR_OFFSET;
}

std::string DovraInteriorUtils::makeDungeonPlanText(const DovraDungeonPlan &plan)
{
	std::string text = String::format("levels %d\n", plan.getLevelCount());
	for (int levelIndex = 0; levelIndex < plan.getLevelCount(); levelIndex++)
	{
		text += String::format("level %d: stair tile %d, block set %d, blocks", levelIndex,
		                       plan.stairTiles[static_cast<size_t>(levelIndex)], plan.blockSets[static_cast<size_t>(levelIndex)]);
		for (int row = 0; row < plan.heightBlocks; row++)
		{
			text += (row > 0) ? " /" : "";
			for (int column = 0; column < plan.widthBlocks; column++)
			{
				text += String::format(" %d", plan.getBlock(levelIndex, column, row));
			}
		}

		text += "\n";
	}

	text += String::format("start point %.1f, %.1f on level 0\n", plan.startPoint.x, plan.startPoint.y);
	return text;
}
