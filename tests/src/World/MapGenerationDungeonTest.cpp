#include <optional>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Assets/MIFFile.h"
#include "MapGenerationTestUtils.h"
#include "World/DovraInteriorUtils.h"
#include "World/MapGenerationDungeon.h"
#include "WorldTestUtils.h"
#include "kit/ByteFile.h"
#include "kit/MifWriter.h"

using WorldTest::captureStderr;

namespace
{
	// A block file of `levelCount` levels of `size` x `size` voxels. FLOR names the level and the voxel, MAP1
	// the level; block 18 has a lock and block 16 a lock and a trigger.
	std::vector<uint8_t> writeBlockMif(int levelCount, int size = 32)
	{
		TestKit::MifWriter writer(static_cast<uint16_t>(size), static_cast<uint16_t>(size));
		for (int levelIndex = 0; levelIndex < levelCount; levelIndex++)
		{
			TestKit::MifWriter::Level level;
			level.addText("INFO", "RANDOM.INF");
			level.addLayer("FLOR", MapGenerationTest::makeLayer(size, size,
			                                                    [levelIndex](int x, int y)
			                                                    { return static_cast<uint16_t>((levelIndex << 10) | (y << 5) | x); }));
			level.addLayer("MAP1", MapGenerationTest::makeLayer(
			                           size, size, [levelIndex](int, int) { return static_cast<uint16_t>(0x1000 + levelIndex); }));
			if (levelIndex == 18)
			{
				level.add("LOCK", { 3, 4, 20 });
			}
			else if (levelIndex == 16)
			{
				level.add("LOCK", { 31, 30, 5 });
				level.add("TRIG", { 1, 2, 7, static_cast<uint8_t>(-1) });
			}

			writer.addLevel(level);
		}

		return writer.build();
	}
} // namespace

TEST(MapGenerationDungeonTest, LevelsAreAssembledFromThePlannedBlocks)
{
	MIFFile blockMif;
	MapGenerationTest::initMif(blockMif, "RANDOM1.MIF", writeBlockMif(32));

	// Seed 1: level 0 has stair tile 0 and blocks 16 18 / 16 23, level 1 tile 10 and blocks 26 26 / 27 24.
	const std::optional<DovraDungeonPlan> plan = DovraInteriorUtils::makeDungeonPlan(1, 2, 2, false);
	ASSERT_TRUE(plan.has_value());

	struct LevelCase
	{
		int blocks[4];
		std::vector<std::pair<Int2, uint16_t>> stairs; // Cell and MAP1 value: *LEVELUP 5 gives 0x0606, *LEVELDOWN 7 0x0808.
	};

	const LevelCase levelCases[] = { { { 16, 18, 16, 23 }, { { Int2(10, 10), 0x0606 }, { Int2(10, 42), 0x0808 } } },
		                             { { 26, 26, 27, 24 }, { { Int2(10, 42), 0x0606 } } } };

	for (int levelIndex = 0; levelIndex < 2; levelIndex++)
	{
		SCOPED_TRACE(levelIndex);
		const LevelCase &levelCase = levelCases[levelIndex];
		DovraDungeonLevelLayers layers;
		ASSERT_TRUE(MapGeneration::writeDovraDungeonLevel(blockMif, *plan, levelIndex, 5, 7, layers));
		ASSERT_EQ(64, layers.flor.getWidth());
		ASSERT_EQ(64, layers.flor.getHeight());
		for (int y = 0; y < 64; y++)
		{
			for (int x = 0; x < 64; x++)
			{
				const int block = levelCase.blocks[((y / 32) * 2) + (x / 32)];
				ASSERT_EQ((block << 10) | ((y % 32) << 5) | (x % 32), layers.flor.get(x, y)) << x << ", " << y;

				uint16_t expectedMap1 = static_cast<uint16_t>(0x1000 + block);
				if ((x == 0) || (y == 0) || (x == 63) || (y == 63))
				{
					expectedMap1 = 0x7800;
				}

				for (const auto &[cell, value] : levelCase.stairs)
				{
					expectedMap1 = ((cell.x == x) && (cell.y == y)) ? value : expectedMap1;
				}

				ASSERT_EQ(expectedMap1, layers.map1.get(x, y)) << x << ", " << y;
			}
		}
	}

	// Level 0's records, moved with their blocks in row order: block 16 at (0, 0), 18 at (1, 0), 16 at (0, 1).
	DovraDungeonLevelLayers layers;
	ASSERT_TRUE(MapGeneration::writeDovraDungeonLevel(blockMif, *plan, 0, 5, 7, layers));
	ASSERT_EQ(3U, layers.locks.size());
	const int expectedLocks[3][3] = { { 31, 30, 5 }, { 35, 4, 20 }, { 31, 62, 5 } };
	for (int i = 0; i < 3; i++)
	{
		EXPECT_EQ(expectedLocks[i][0], layers.locks[i].x);
		EXPECT_EQ(expectedLocks[i][1], layers.locks[i].y);
		EXPECT_EQ(expectedLocks[i][2], layers.locks[i].lockLevel);
	}

	ASSERT_EQ(2U, layers.triggers.size());
	EXPECT_EQ(1, layers.triggers[1].x);
	EXPECT_EQ(34, layers.triggers[1].y);
	EXPECT_EQ(7, layers.triggers[1].textIndex);
	EXPECT_EQ(-1, layers.triggers[1].soundIndex);
}

TEST(MapGenerationDungeonTest, BlockFilesAndInfosThatCannotServeThePlanFail)
{
	const std::optional<DovraDungeonPlan> plan = DovraInteriorUtils::makeDungeonPlan(1, 2, 2, false);
	ASSERT_TRUE(plan.has_value());

	struct FailCase
	{
		const char *name;
		int levelCount, size;
		int levelIndex;
		std::optional<int> levelUp, levelDown;
		const char *expectedError;
	};

	const FailCase cases[] = { { "too few levels", 20, 32, 0, 5, 7, "\"RANDOM1.MIF\" has 20 levels, the dungeon needs block 23." },
		                       { "small blocks", 32, 16, 0, 5, 7,
		                         "\"RANDOM1.MIF\" is 16 x 16 voxels, too small for 32 x 32 dungeon blocks." },
		                       { "no up stair", 32, 32, 1, std::nullopt, 7, "level info has no *LEVELUP texture" },
		                       { "no down stair", 32, 32, 0, 5, std::nullopt, "level info has no *LEVELDOWN texture" } };

	for (const FailCase &testCase : cases)
	{
		SCOPED_TRACE(testCase.name);
		MIFFile blockMif;
		MapGenerationTest::initMif(blockMif, "RANDOM1.MIF", writeBlockMif(testCase.levelCount, testCase.size));
		DovraDungeonLevelLayers layers;
		bool result = true;
		const std::string log = captureStderr(
		    [&]() {
			    result = MapGeneration::writeDovraDungeonLevel(blockMif, *plan, testCase.levelIndex, testCase.levelUp, testCase.levelDown,
			                                                   layers);
		    });

		EXPECT_FALSE(result);
		EXPECT_NE(std::string::npos, log.find(testCase.expectedError)) << log;
	}

	// The last level needs no down stair.
	MIFFile blockMif;
	MapGenerationTest::initMif(blockMif, "RANDOM1.MIF", writeBlockMif(32));
	DovraDungeonLevelLayers layers;
	EXPECT_TRUE(MapGeneration::writeDovraDungeonLevel(blockMif, *plan, 1, 5, std::nullopt, layers));
}
