#include "MapGenerationDungeon.h"
#include "DovraInteriorUtils.h"

#include "Assets/MIFFile.h"

#include "debug/Debug.h"

namespace
{
	// MAP1 value of a stair: both bytes are the stair texture's index plus one.
	uint16_t makeStairValue(int textureIndex)
	{
		const uint16_t byte = static_cast<uint16_t>((textureIndex + 1) & 0xFF);
		return static_cast<uint16_t>((byte << 8) | byte);
	}
} // namespace

bool MapGeneration::writeDovraDungeonLevel(const MIFFile &blockMif, const DovraDungeonPlan &plan, int levelIndex,
                                           const std::optional<int> &levelUpIndex, const std::optional<int> &levelDownIndex,
                                           DovraDungeonLevelLayers &outLayers)
{
	constexpr int BLOCK_SIZE = DovraInteriorUtils::DUNGEON_BLOCK_SIZE;
	DebugAssertIndex(levelIndex, plan.getLevelCount());

	const bool hasNextLevel = (levelIndex + 1) < plan.getLevelCount();
	if (!levelUpIndex.has_value() || (hasNextLevel && !levelDownIndex.has_value()))
	{
		DebugLogErrorFormat("\"%s\"'s level info has no %s texture for the dungeon's stairs.", blockMif.getName().c_str(),
		                    levelUpIndex.has_value() ? "*LEVELDOWN" : "*LEVELUP");
		return false;
	}

	if ((blockMif.getWidth() < BLOCK_SIZE) || (blockMif.getDepth() < BLOCK_SIZE))
	{
		DebugLogErrorFormat("\"%s\" is %d x %d voxels, too small for %d x %d dungeon blocks.", blockMif.getName().c_str(),
		                    blockMif.getWidth(), blockMif.getDepth(), BLOCK_SIZE, BLOCK_SIZE);
		return false;
	}

	const int layerWidth = blockMif.getWidth() * plan.widthBlocks;
	const int layerDepth = blockMif.getDepth() * plan.heightBlocks;
	outLayers.flor.init(layerWidth, layerDepth);
	outLayers.map1.init(layerWidth, layerDepth);
	outLayers.flor.fill(0);
	outLayers.map1.fill(0);
	outLayers.locks.clear();
	outLayers.triggers.clear();

	for (int row = 0; row < plan.heightBlocks; row++)
	{
		for (int column = 0; column < plan.widthBlocks; column++)
		{
			const int blockIndex = plan.getBlock(levelIndex, column, row);
			if (blockIndex >= blockMif.getLevelCount())
			{
				DebugLogErrorFormat("\"%s\" has %d levels, the dungeon needs block %d.", blockMif.getName().c_str(),
				                    blockMif.getLevelCount(), blockIndex);
				return false;
			}

			const MIFLevel &block = blockMif.getLevel(blockIndex);
			const Span2D<const uint16_t> blockFLOR = block.getFLOR();
			const Span2D<const uint16_t> blockMAP1 = block.getMAP1();
			if ((blockFLOR.getWidth() < BLOCK_SIZE) || (blockFLOR.getHeight() < BLOCK_SIZE) || (blockMAP1.getWidth() < BLOCK_SIZE) ||
			    (blockMAP1.getHeight() < BLOCK_SIZE))
			{
				DebugLogErrorFormat("Block %d of \"%s\" lacks a %d x %d FLOR or MAP1 layer.", blockIndex, blockMif.getName().c_str(),
				                    BLOCK_SIZE, BLOCK_SIZE);
				return false;
			}

			const int offsetX = column * BLOCK_SIZE;
			const int offsetY = row * BLOCK_SIZE;
			for (int y = 0; y < BLOCK_SIZE; y++)
			{
				for (int x = 0; x < BLOCK_SIZE; x++)
				{
					outLayers.flor.set(offsetX + x, offsetY + y, blockFLOR.get(x, y));
					outLayers.map1.set(offsetX + x, offsetY + y, blockMAP1.get(x, y));
				}
			}

			// Records keep 8-bit positions; the size limit keeps the moved ones inside them.
			for (DovraTypes::MIFLock lock : block.getLocks())
			{
				lock.x = static_cast<uint8_t>(lock.x + offsetX);
				lock.y = static_cast<uint8_t>(lock.y + offsetY);
				outLayers.locks.push_back(lock);
			}

			for (DovraTypes::MIFTrigger trigger : block.getTriggers())
			{
				trigger.x = static_cast<uint8_t>(trigger.x + offsetX);
				trigger.y = static_cast<uint8_t>(trigger.y + offsetY);
				outLayers.triggers.push_back(trigger);
			}
		}
	}

	constexpr uint16_t WALL = DovraInteriorUtils::DUNGEON_BORDER_WALL;
	for (int x = 0; x < layerWidth; x++)
	{
		outLayers.map1.set(x, 0, WALL);
		outLayers.map1.set(x, layerDepth - 1, WALL);
	}

	for (int y = 0; y < layerDepth; y++)
	{
		outLayers.map1.set(0, y, WALL);
		outLayers.map1.set(layerWidth - 1, y, WALL);
	}

	const int upTile = plan.stairTiles[static_cast<size_t>(levelIndex)];
	outLayers.map1.set(DovraInteriorUtils::getStairTileX(upTile), DovraInteriorUtils::getStairTileY(upTile), makeStairValue(*levelUpIndex));
	if (hasNextLevel)
	{
		const int downTile = plan.stairTiles[static_cast<size_t>(levelIndex + 1)];
		outLayers.map1.set(DovraInteriorUtils::getStairTileX(downTile), DovraInteriorUtils::getStairTileY(downTile),
		                   makeStairValue(*levelDownIndex));
	}

	return true;
}
