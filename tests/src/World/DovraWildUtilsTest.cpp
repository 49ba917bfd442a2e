#include <optional>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Assets/ExeDataWilderness.h"
#include "World/DovraWildUtils.h"
#include "WorldTestUtils.h"

#include "debug/Debug.h"

using WorldTest::captureStderr;

namespace
{
	ExeDataWilderness makeLists()
	{
		ExeDataWilderness lists;
		lists.normalBlocks = { 10, 11, 12, 13, 14 };
		lists.villageBlocks = { 20, 21, 22 };
		lists.dungeonBlocks = { 30, 31 };
		lists.tavernBlocks = { 40 };
		lists.templeBlocks = { 50, 51, 52, 53 };
		return lists;
	}

	void expectCityCells(const Buffer2D<uint8_t> &grid)
	{
		EXPECT_EQ(1, grid.get(31, 31));
		EXPECT_EQ(2, grid.get(32, 31));
		EXPECT_EQ(3, grid.get(31, 32));
		EXPECT_EQ(4, grid.get(32, 32));
		EXPECT_EQ(1, grid.begin()[2015]);
		EXPECT_EQ(4, grid.begin()[2080]);
	}
} // namespace

TEST(DovraWildUtilsTest, BlockGridFromTheWildSeed)
{
	const ExeDataWilderness lists = makeLists();

	// Seed 1, cell 0: f = 7143469 selects the normal list; two steps give 642910185, whose upper half 9810 has
	// low byte 82, and 82 mod 5 = 2 picks block 12.
	const std::optional<Buffer2D<uint8_t>> grid = DovraWildUtils::generateWildernessIndices(1, lists);
	ASSERT_TRUE(grid.has_value());
	const std::vector<uint8_t> firstRow(grid->begin(), grid->begin() + 8);
	const std::vector<uint8_t> secondRow(grid->begin() + 64, grid->begin() + 72);
	EXPECT_EQ((std::vector<uint8_t> { 12, 10, 11, 10, 50, 30, 31, 22 }), firstRow);
	EXPECT_EQ((std::vector<uint8_t> { 12, 11, 51, 51, 13, 40, 10, 31 }), secondRow);
	expectCityCells(*grid);

	const std::optional<Buffer2D<uint8_t>> again = DovraWildUtils::generateWildernessIndices(1, lists);
	ASSERT_TRUE(again.has_value());
	EXPECT_TRUE(std::equal(grid->begin(), grid->end(), again->begin()));

	// A name shorter than four characters gives seed 0: f stays 0, so every cell but the city is normal entry 0.
	const std::optional<Buffer2D<uint8_t>> zeroGrid = DovraWildUtils::generateWildernessIndices(0, lists);
	ASSERT_TRUE(zeroGrid.has_value());
	expectCityCells(*zeroGrid);
	int normalCount = 0;
	for (const uint8_t blockID : *zeroGrid)
	{
		normalCount += (blockID == 10) ? 1 : 0;
	}

	EXPECT_EQ(4096 - 4, normalCount);
}

TEST(DovraWildUtilsTest, EmptyBlockListIsRefused)
{
	Buffer<uint8_t> ExeDataWilderness::*listMembers[] = { &ExeDataWilderness::normalBlocks, &ExeDataWilderness::villageBlocks,
		                                                  &ExeDataWilderness::dungeonBlocks, &ExeDataWilderness::tavernBlocks,
		                                                  &ExeDataWilderness::templeBlocks };
	const char *listNames[] = { "NormalBlocks", "VillageBlocks", "DungeonBlocks", "TavernBlocks", "TempleBlocks" };
	for (int i = 0; i < 5; i++)
	{
		ExeDataWilderness lists = makeLists();
		(lists.*listMembers[i]).clear();
		std::optional<Buffer2D<uint8_t>> grid;
		const std::string log = captureStderr([&]() { grid = DovraWildUtils::generateWildernessIndices(0x12345678, lists); });
		EXPECT_FALSE(grid.has_value());
		EXPECT_NE(std::string::npos, log.find(std::string("Wilderness block list \"") + listNames[i] + "\" is empty.")) << log;
	}
}

TEST(DovraWildUtilsTest, UniqueLevelsAndTheTransposedLevelGrid)
{
	// Mostly block 7, with 9 at (0, 5), 8 at (1, 0) and the city. Walking x outer, y inner finds 7, 9, 8, then
	// the city's column 31 (1 above 3) before column 32 (2 above 4).
	Buffer2D<uint8_t> grid(64, 64);
	grid.fill(7);
	grid.set(0, 5, 9);
	grid.set(1, 0, 8);
	grid.set(31, 31, 1);
	grid.set(32, 31, 2);
	grid.set(31, 32, 3);
	grid.set(32, 32, 4);

	const Buffer<uint8_t> uniqueIDs = DovraWildUtils::makeUniqueWildBlockIDs(grid);
	EXPECT_EQ((std::vector<uint8_t> { 7, 9, 8, 1, 3, 2, 4 }), std::vector<uint8_t>(uniqueIDs.begin(), uniqueIDs.end()));

	// Chunk (x, z) shows grid cell (z, x).
	const Buffer2D<int> levelIndices = DovraWildUtils::makeWildLevelDefIndices(grid, uniqueIDs);
	ASSERT_EQ(64, levelIndices.getWidth());
	ASSERT_EQ(64, levelIndices.getHeight());
	EXPECT_EQ(1, levelIndices.get(5, 0));
	EXPECT_EQ(0, levelIndices.get(0, 5));
	EXPECT_EQ(2, levelIndices.get(0, 1));
	EXPECT_EQ(0, levelIndices.get(1, 0));
	EXPECT_EQ(3, levelIndices.get(31, 31));
	EXPECT_EQ(5, levelIndices.get(31, 32));
	EXPECT_EQ(4, levelIndices.get(32, 31));
	EXPECT_EQ(6, levelIndices.get(32, 32));
	EXPECT_EQ(0, levelIndices.get(63, 63));
}

TEST(DovraWildUtilsTest, CityWallsAndQuarters)
{
	struct WallCase
	{
		uint16_t map1, map2;
		uint16_t expectedMap1, expectedMap2;
	};

	const WallCase wallCases[] = { { 0x2D2D, 0x8001, 0x2F2F, 0xB030 },
		                           { 0x2E2E, 0x0080, 0x2E2E, 0x30B0 },
		                           { 0x2F2F, 0x1234, 0x3030, 0x3030 },
		                           { 0x8000, 0x1234, 0, 0 },
		                           { 0xA1B3, 0x8080, 0, 0 },
		                           { 0x2D2E, 0x4444, 0, 0 },
		                           { 0x0101, 0x4444, 0, 0 } };

	Buffer2D<uint16_t> map1(static_cast<int>(std::size(wallCases)), 1), map2(static_cast<int>(std::size(wallCases)), 1);
	for (int i = 0; i < map1.getWidth(); i++)
	{
		map1.set(i, 0, wallCases[i].map1);
		map2.set(i, 0, wallCases[i].map2);
	}

	DovraWildUtils::keepCityWalls(map1, map2);
	for (int i = 0; i < map1.getWidth(); i++)
	{
		EXPECT_EQ(wallCases[i].expectedMap1, map1.get(i, 0)) << i;
		EXPECT_EQ(wallCases[i].expectedMap2, map2.get(i, 0)) << i;
	}

	// A 100 x 90 city: the right and bottom quarters reach only as far as the city does.
	constexpr int CITY_WIDTH = 100;
	constexpr int CITY_DEPTH = 90;
	Buffer2D<uint16_t> cityFlor(CITY_WIDTH, CITY_DEPTH), cityMap1(CITY_WIDTH, CITY_DEPTH), cityMap2(CITY_WIDTH, CITY_DEPTH);
	for (int y = 0; y < CITY_DEPTH; y++)
	{
		for (int x = 0; x < CITY_WIDTH; x++)
		{
			cityFlor.set(x, y, static_cast<uint16_t>((y << 8) | x));
			cityMap1.set(x, y, static_cast<uint16_t>(0x8000 | (y << 8) | x));
			cityMap2.set(x, y, static_cast<uint16_t>(0x4000 | (y << 8) | x));
		}
	}

	for (int blockNumber = 1; blockNumber <= 4; blockNumber++)
	{
		SCOPED_TRACE(blockNumber);
		Buffer2D<uint16_t> flor(64, 64), blockMap1(64, 64), blockMap2(64, 64);
		flor.fill(0xEEEE);
		blockMap1.fill(0xEEEE);
		blockMap2.fill(0xEEEE);
		DovraWildUtils::makeWildCityBlock(blockNumber, cityFlor, cityMap1, cityMap2, flor, blockMap1, blockMap2);

		const int startX = ((blockNumber - 1) % 2) * 64;
		const int startY = ((blockNumber - 1) / 2) * 64;
		for (int y = 0; y < 64; y++)
		{
			for (int x = 0; x < 64; x++)
			{
				const int cityX = startX + x;
				const int cityY = startY + y;
				const bool inCity = (cityX < CITY_WIDTH) && (cityY < CITY_DEPTH);
				const uint16_t value = static_cast<uint16_t>((cityY << 8) | cityX);
				ASSERT_EQ(inCity ? value : 0, flor.get(x, y)) << x << ", " << y;
				ASSERT_EQ(inCity ? (0x8000 | value) : 0, blockMap1.get(x, y)) << x << ", " << y;
				ASSERT_EQ(inCity ? (0x4000 | value) : 0, blockMap2.get(x, y)) << x << ", " << y;
			}
		}
	}
}

TEST(DovraWildUtilsTest, InfNamesByClimateAndWeather)
{
	struct InfCase
	{
		DovraClimateType climate;
		WeatherType weatherType;
		const char *expected;
	};

	// Rain uses the overcast template: the wilderness has no "W" one.
	const InfCase cases[] = { { DovraClimateType::Temperate, WeatherType::Clear, "TWN.INF" },
		                      { DovraClimateType::Temperate, WeatherType::Rain, "TWR.INF" },
		                      { DovraClimateType::Mountain, WeatherType::Overcast, "MWR.INF" },
		                      { DovraClimateType::Mountain, WeatherType::Snow, "MWS.INF" },
		                      { DovraClimateType::Desert, WeatherType::Snow, "DWN.INF" } };

	for (const InfCase &testCase : cases)
	{
		std::string name;
		const std::string log = captureStderr([&]() { name = DovraWildUtils::makeWildInfName(testCase.climate, testCase.weatherType); });
		EXPECT_EQ(testCase.expected, name);
		const bool desertSnow = (testCase.climate == DovraClimateType::Desert) && (testCase.weatherType == WeatherType::Snow);
		EXPECT_EQ(desertSnow, log.find("Warning: Deserts do not have snow templates.") != std::string::npos) << log;
	}

	Debug::setMessageBoxEnabled(false);
	EXPECT_EXIT(DovraWildUtils::makeWildInfName(static_cast<DovraClimateType>(5), WeatherType::Clear), testing::ExitedWithCode(1),
	            "Not implemented: 5");
	EXPECT_EXIT(DovraWildUtils::makeWildInfName(DovraClimateType::Desert, static_cast<WeatherType>(4)), testing::ExitedWithCode(1),
	            "Not implemented: 4");
}
