#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Assets/RMDFile.h"
#include "Assets/TextureManager.h"
#include "MapGenerationTestUtils.h"
#include "Math/DovraRandom.h"
#include "Sky/SkyGenerationExteriorInfo.h"
#include "World/DovraCityUtils.h"
#include "World/DovraWildUtils.h"
#include "World/MapDefinition.h"
#include "World/MapGenerationWildInfo.h"
#include "WorldMap/LocationCityDefinition.h"
#include "WorldTestUtils.h"
#include "kit/ByteFile.h"
#include "kit/GameFolder.h"
#include "kit/InfWriter.h"
#include "kit/RmdWriter.h"

using WorldTest::captureStderr;

namespace
{
	// Texture 3 is a wall (MAP1 0x0404), 4 a tavern entrance (*MENU 3, 0x0505) and 5 a dungeon entrance
	// (*MENU 8, 0x0606).
	const std::vector<std::string> WILD_INF_LINES = { "*CEILING", "CEIL.IMG", "@WALLS",  "*BOXCAP 0", "CAP.IMG", "*BOXSIDE 0",
		                                              "SIDE.IMG", "WALL.IMG", "*MENU 3", "TAV.IMG",   "*MENU 8", "DUN.IMG" };

	constexpr uint16_t WALL = 0x0404;
	constexpr int BLOCK_COUNT = 8;
	constexpr int CITY_WIDTH = 100;
	constexpr int CITY_DEPTH = 90;
	constexpr uint32_t CITY_SEED = 0x00110022;
	constexpr uint32_t PROVINCE_SEED = 0xABCDEF;

	// The city's template: outside the block grid a low wall at (2, 70) and a tall one at (70, 5), which the
	// wilderness keeps, and ordinary walls it drops.
	uint16_t templateMap1(int x, int y)
	{
		if ((x == 2) && (y == 70))
		{
			return 0x2D2D;
		}
		else if ((x == 70) && (y == 5))
		{
			return 0x2F2F;
		}

		return ((x == 0) || (y == 0)) ? WALL : 0;
	}

	// Block n has a wall at (n, 10); block 7 a tavern entrance at (20, 20) and block 8 a dungeon entrance
	// at (30, 30).
	std::vector<uint16_t> makeBlockMap1(int blockNumber)
	{
		std::vector<uint16_t> map1(64 * 64, 0);
		map1[static_cast<size_t>((10 * 64) + blockNumber)] = WALL;
		if (blockNumber == 7)
		{
			map1[static_cast<size_t>((20 * 64) + 20)] = 0x0505;
		}
		else if (blockNumber == 8)
		{
			map1[static_cast<size_t>((30 * 64) + 30)] = 0x0606;
		}

		return map1;
	}

	Buffer2D<uint8_t> makeBlockGrid()
	{
		Buffer2D<uint8_t> grid(64, 64);
		grid.fill(5);
		grid.set(31, 31, 1);
		grid.set(32, 31, 2);
		grid.set(31, 32, 3);
		grid.set(32, 32, 4);
		grid.set(3, 7, 7);
		grid.set(7, 3, 8);
		grid.set(0, 0, 6);
		return grid;
	}

	class MapGenerationWildTest : public testing::Test
	{
	protected:
		TestKit::GameFolder folder;
		TextureManager textureManager;
		std::vector<RMDFile> wildBlocks;
		std::vector<MIFFile> cityBlockMifs;
		LocationCityDefinition cityDef;
		std::vector<uint8_t> reservedBlocks;

		void SetUp() override
		{
			TestKit::initShippedMeshLibrary();
			const auto zero = [](int, int) { return static_cast<uint16_t>(0); };
			this->folder.writeFile("TOWN.MIF", MapGenerationTest::writeMifLevels(CITY_WIDTH, CITY_DEPTH,
			                                                                     { { "town.inf", zero, templateMap1, zero, {}, {} } }));
			this->folder.writeFile("TWN.INF", MapGenerationTest::toBytes(TestKit::InfWriter::writePlain(WILD_INF_LINES)));

			this->wildBlocks.resize(BLOCK_COUNT);
			for (int blockNumber = 1; blockNumber <= BLOCK_COUNT; blockNumber++)
			{
				const std::vector<uint16_t> empty(64 * 64, 0);
				const std::vector<uint8_t> bytes = TestKit::RmdWriter::writeStored(empty, makeBlockMap1(blockNumber), empty);
				ASSERT_TRUE(this->wildBlocks[static_cast<size_t>(blockNumber - 1)].initFromBytes("WILD.RMD", TestKit::asByteSpan(bytes)));
			}

			std::snprintf(this->cityDef.mifName, sizeof(this->cityDef.mifName), "TOWN.MIF");
			this->cityDef.citySeed = CITY_SEED;
			this->cityDef.provinceSeed = PROVINCE_SEED;
			this->cityDef.rulerSeed = 5;
			this->cityDef.cityType = DovraCityType::Town;
			this->cityDef.blocksPerSide = 3;
			this->cityDef.blockOriginX = 4;
			this->cityDef.blockOriginY = 4;
			this->cityDef.reservedBlocks = &this->reservedBlocks;

			// Every generated block has a tall wall at (1, 1), which the wilderness keeps.
			DovraRandom random(CITY_SEED);
			const std::optional<DovraCityBlockPlan> plan = DovraCityUtils::generateCityPlan(3, Span<const uint8_t>(), random);
			ASSERT_TRUE(plan.has_value());
			this->cityBlockMifs.resize(plan->cells.size());
			for (size_t i = 0; i < plan->cells.size(); i++)
			{
				MapGenerationTest::initMif(
				    this->cityBlockMifs[i], plan->getMifName(plan->cells[i]),
				    MapGenerationTest::writeMif(
				        20, 20, zero,
				        [](int x, int y) { return ((x == 1) && (y == 1)) ? static_cast<uint16_t>(0x2E2E) : static_cast<uint16_t>(0); },
				        zero));
			}
		}

		bool build(MapDefinition &mapDef, Buffer2D<uint8_t> &&grid, WeatherType weatherType = WeatherType::Clear,
		           std::string *log = nullptr)
		{
			MapGenerationWildInfo wildInfo;
			wildInfo.wildBlockIDs = std::move(grid);
			wildInfo.cityDef = &this->cityDef;
			wildInfo.citySeed = CITY_SEED;

			SkyGenerationExteriorInfo skyInfo;
			skyInfo.init(0, weatherType, false, 1, 0, CITY_SEED, 3, false);

			const MapGenerationLibraries libraries = MapGenerationTest::makeLibraries(
			    Span<const MIFFile>(this->cityBlockMifs.data(), static_cast<int>(this->cityBlockMifs.size())),
			    Span<const RMDFile>(this->wildBlocks.data(), static_cast<int>(this->wildBlocks.size())));
			bool result = false;
			const std::string captured =
			    captureStderr([&]() { result = mapDef.initWild(wildInfo, skyInfo, this->textureManager, libraries); });
			if (log != nullptr)
			{
				*log = captured;
			}

			return result;
		}
	};

	bool isSolid(const LevelDefinition &levelDef, int x, int y, int z)
	{
		return levelDef.getVoxelShapeID(x, y, z) != 0;
	}
} // namespace

TEST_F(MapGenerationWildTest, OneLevelPerDistinctBlock)
{
	MapDefinition mapDef;
	std::string log;
	ASSERT_TRUE(this->build(mapDef, makeBlockGrid(), WeatherType::Clear, &log)) << log;
	EXPECT_EQ(MapType::Wilderness, mapDef.getMapType());
	EXPECT_EQ(std::nullopt, mapDef.getStartLevelIndex());
	EXPECT_EQ(1, mapDef.getLevelInfoCount());
	EXPECT_EQ(1, mapDef.getSkyCount());

	// Walking x outer and y inner meets 6, 5, 7 (column 3), 8 (column 7), then the city's 1, 3 and 2, 4.
	const uint8_t expectedBlocks[] = { 6, 5, 7, 8, 1, 3, 2, 4 };
	ASSERT_EQ(8, mapDef.getLevelCount());
	for (int i = 0; i < 8; i++)
	{
		SCOPED_TRACE(i);
		const LevelDefinition &levelDef = mapDef.getLevel(i);
		EXPECT_EQ(64, levelDef.getWidth());
		EXPECT_EQ(6, levelDef.getHeight());
		EXPECT_EQ(64, levelDef.getDepth());
		EXPECT_EQ(0, mapDef.getSkyIndexForLevel(i));
		EXPECT_EQ(&mapDef.getLevelInfo(0), &mapDef.getLevelInfoForLevel(i));

		// A wilderness block keeps its marker wall at file cell (n, 10); the city quarters lose theirs.
		const int blockNumber = expectedBlocks[i];
		EXPECT_EQ(blockNumber > 4, isSolid(levelDef, 10, 1, blockNumber));
	}

	// Chunk (x, z) shows grid cell (z, x).
	const MapDefinitionWild &wild = mapDef.getSubDefinition().wild;
	EXPECT_EQ(CITY_SEED, wild.citySeed);
	EXPECT_EQ(0, wild.getLevelDefIndex(Int2(0, 0)));
	EXPECT_EQ(1, wild.getLevelDefIndex(Int2(1, 1)));
	EXPECT_EQ(2, wild.getLevelDefIndex(Int2(7, 3)));
	EXPECT_EQ(3, wild.getLevelDefIndex(Int2(3, 7)));
	EXPECT_EQ(4, wild.getLevelDefIndex(Int2(31, 31)));
	EXPECT_EQ(5, wild.getLevelDefIndex(Int2(32, 31)));
	EXPECT_EQ(6, wild.getLevelDefIndex(Int2(31, 32)));

	// The city quarters show only its walls: the low wall one step taller with an upper storey, the tall
	// one, and each generated block's wall at its (1, 1).
	const LevelDefinition &quarter1 = mapDef.getLevel(4);
	const LevelDefinition &quarter2 = mapDef.getLevel(6);
	const LevelDefinition &quarter3 = mapDef.getLevel(5);
	EXPECT_TRUE(isSolid(quarter3, 70 - 64, 1, 2));
	EXPECT_TRUE(isSolid(quarter3, 70 - 64, 2, 2));
	EXPECT_TRUE(isSolid(quarter2, 5, 1, 70 - 64));
	EXPECT_TRUE(isSolid(quarter1, 5, 1, 5));
	EXPECT_TRUE(isSolid(quarter1, 45, 1, 45));
	EXPECT_FALSE(isSolid(quarter1, 0, 1, 30)); // An ordinary template wall.

	// The only named building is the tavern of chunk (7, 3); the dungeon entrance leads to the province's
	// small random dungeon.
	ASSERT_EQ(1U, wild.buildingNameInfos.size());
	EXPECT_EQ(Int2(7, 3), wild.buildingNameInfos[0].getChunk());
	const std::optional<int> tavernNameID = wild.buildingNameInfos[0].tryGetBuildingNameID(DovraInteriorType::Tavern);
	ASSERT_TRUE(tavernNameID.has_value());
	EXPECT_EQ(0U, mapDef.getLevelInfo(0).getBuildingName(*tavernNameID).find("TP"));

	const LevelDefinition &dungeonLevel = mapDef.getLevel(3);
	ASSERT_EQ(1U, dungeonLevel.getTransitionPlacements().size());
	const TransitionDefinition &dungeonEntrance = mapDef.getLevelInfo(0).getTransitionDef(dungeonLevel.getTransitionPlacements()[0].id);
	EXPECT_EQ(TransitionDefinition::InteriorGenType::Dungeon, dungeonEntrance.interiorGenType);
	EXPECT_EQ(PROVINCE_SEED, dungeonEntrance.dungeon.seed);
	EXPECT_EQ(2, dungeonEntrance.dungeon.widthChunkCount);
	EXPECT_EQ(2, dungeonEntrance.dungeon.heightChunkCount);
	EXPECT_FALSE(dungeonEntrance.dungeon.isArtifactDungeon);
}

TEST_F(MapGenerationWildTest, WithoutItsCityTheWildernessKeepsItsOwnBlocks)
{
	std::snprintf(this->cityDef.mifName, sizeof(this->cityDef.mifName), "GONE.MIF");
	MapDefinition mapDef;
	std::string log;
	ASSERT_TRUE(this->build(mapDef, makeBlockGrid(), WeatherType::Clear, &log)) << log;
	EXPECT_NE(std::string::npos, log.find("Error: Couldn't init .MIF file \"GONE.MIF\".")) << log;
	EXPECT_EQ(1, WorldTest::countOccurrences(log, "Couldn't init .MIF file")) << log;
	EXPECT_TRUE(isSolid(mapDef.getLevel(4), 10, 1, 1));
	EXPECT_TRUE(isSolid(mapDef.getLevel(7), 10, 1, 4));
}

TEST_F(MapGenerationWildTest, WildernessesThatCannotBeBuiltFail)
{
	// Rain takes the overcast template, which this installation lacks.
	MapDefinition rainDef;
	std::string log;
	EXPECT_FALSE(this->build(rainDef, makeBlockGrid(), WeatherType::Rain, &log));
	EXPECT_NE(std::string::npos, log.find("Error: Couldn't init .INF file \"TWR.INF\".")) << log;
	EXPECT_EQ(MapType::Wilderness, rainDef.getMapType());
	EXPECT_EQ(0, rainDef.getLevelCount());

	for (const uint8_t badBlock : { uint8_t(0), uint8_t(BLOCK_COUNT + 1) })
	{
		Buffer2D<uint8_t> grid = makeBlockGrid();
		grid.set(9, 9, badBlock);
		MapDefinition mapDef;
		EXPECT_FALSE(this->build(mapDef, std::move(grid), WeatherType::Clear, &log));
		EXPECT_NE(std::string::npos, log.find("Error: Wilderness block " + std::to_string(badBlock) + " isn't one of the 8 loaded blocks."))
		    << log;
		EXPECT_EQ(0, mapDef.getLevelCount());
	}
}
