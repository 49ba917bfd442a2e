#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Assets/TextureManager.h"
#include "MapGenerationTestUtils.h"
#include "Math/DovraRandom.h"
#include "Sky/SkyGenerationExteriorInfo.h"
#include "World/DovraCityUtils.h"
#include "World/MapDefinition.h"
#include "World/MapGenerationCityInfo.h"
#include "WorldTestUtils.h"
#include "kit/GameFolder.h"
#include "kit/InfWriter.h"

using WorldTest::captureStderr;

namespace
{
	// Texture 3 is a wall (MAP1 0x0404); 4 to 8 are the *MENU textures of equipment stores (0x0505),
	// taverns (0x0606), mages guilds (0x0707), temples (0x0808) and gates (0x0909).
	const std::vector<std::string> CITY_INF_LINES = { "*CEILING", "CEIL.IMG", "@WALLS",  "*BOXCAP 0",  "CAP.IMG", "*BOXSIDE 0",
		                                              "SIDE.IMG", "WALL.IMG", "*MENU 0", "EQ.IMG",     "*MENU 1", "TAV.IMG",
		                                              "*MENU 2",  "MG.IMG",   "*MENU 3", "TEMPLE.IMG", "*MENU 7", "GATE.IMG" };

	constexpr uint16_t WALL = 0x0404;
	constexpr int TEMPLATE_SIZE = 64;
	const Int2 BLOCK_ORIGIN(2, 2);
	constexpr uint32_t CITY_SEED = 0x00070009;

	// The template: walls around the edge, a palace entrance at (30, 0) with its gate one voxel inward, and a
	// mages guild of its own at (40, 63), outside the block grid.
	uint16_t templateMap1(int x, int y)
	{
		if ((x == 30) && (y == 0))
		{
			return 0x9000;
		}
		else if ((x == 30) && (y == 1))
		{
			return 0xA000;
		}
		else if ((x == 40) && (y == 63))
		{
			return 0x0707;
		}

		return ((x == 0) || (y == 0) || (x == 63) || (y == 63)) ? WALL : 0;
	}

	// A block's entrance at block cell (5, 5), by kind; kinds without one have a wall there.
	uint16_t getBlockEntrance(MIFUtils::BlockType blockType)
	{
		switch (blockType)
		{
		case MIFUtils::BlockType::EQ:
			return 0x0505;
		case MIFUtils::BlockType::TV:
			return 0x0606;
		case MIFUtils::BlockType::MG:
			return 0x0707;
		case MIFUtils::BlockType::TP:
			return 0x0808;
		default:
			return WALL;
		}
	}

	class MapGenerationCityTest : public testing::Test
	{
	protected:
		TestKit::GameFolder folder;
		TextureManager textureManager;
		std::vector<MIFFile> blockMifs;
		DovraCityBlockPlan plan;

		void SetUp() override
		{
			TestKit::initShippedMeshLibrary();
			const auto zero = [](int, int) { return static_cast<uint16_t>(0); };
			this->folder.writeFile("TOWN.MIF", MapGenerationTest::writeMifLevels(TEMPLATE_SIZE, TEMPLATE_SIZE,
			                                                                     { { "town.inf", zero, templateMap1, zero, {}, {} } }, 0,
			                                                                     { { 64 * 128, 32 * 128 } }));
			this->folder.writeFile("TCN.INF", MapGenerationTest::toBytes(TestKit::InfWriter::writePlain(CITY_INF_LINES)));

			// The block files the city's plan asks for (3 x 3 cells, the middle one reserved).
			DovraRandom random(CITY_SEED);
			const uint8_t reserved[] = { 4 };
			std::optional<DovraCityBlockPlan> cityPlan = DovraCityUtils::generateCityPlan(3, Span<const uint8_t>(reserved, 1), random);
			ASSERT_TRUE(cityPlan.has_value());
			this->plan = std::move(*cityPlan);
			this->blockMifs.resize(this->plan.cells.size());
			for (size_t i = 0; i < this->plan.cells.size(); i++)
			{
				const DovraCityBlockPlan::Cell &cell = this->plan.cells[i];
				if (DovraCityBlockPlan::isPlaced(cell))
				{
					const uint16_t entrance = getBlockEntrance(cell.blockType);
					MapGenerationTest::initMif(
					    this->blockMifs[i], this->plan.getMifName(cell),
					    MapGenerationTest::writeMif(
					        20, 20, zero, [entrance](int x, int y) { return ((x == 5) && (y == 5)) ? entrance : static_cast<uint16_t>(0); },
					        zero));
				}
			}
		}

		MapGenerationCityInfo makeCityInfo(bool premade = false) const
		{
			MapGenerationCityInfo info;
			info.mifName = "TOWN.MIF";
			info.typeName = "Town";
			info.cityType = DovraCityType::Town;
			info.citySeed = CITY_SEED;
			info.rulerSeed = 77;
			info.provinceID = 2;
			info.premade = premade;
			info.reservedBlocks = { 4 };
			info.blockOrigin = BLOCK_ORIGIN;
			info.blocksPerSide = 3;
			return info;
		}

		SkyGenerationExteriorInfo makeSkyInfo(uint32_t climate = 0, WeatherType weatherType = WeatherType::Clear) const
		{
			SkyGenerationExteriorInfo skyInfo;
			skyInfo.init(climate, weatherType, false, 1, 0, CITY_SEED, 99, false);
			return skyInfo;
		}

		bool build(MapDefinition &mapDef, const MapGenerationCityInfo &info, const SkyGenerationExteriorInfo &skyInfo,
		           std::string *log = nullptr)
		{
			bool result = false;
			const MapGenerationLibraries libraries =
			    MapGenerationTest::makeLibraries(Span<const MIFFile>(this->blockMifs.data(), static_cast<int>(this->blockMifs.size())));
			const std::string captured = captureStderr([&]() { result = mapDef.initCity(info, skyInfo, this->textureManager, libraries); });
			if (log != nullptr)
			{
				*log = captured;
			}

			return result;
		}
	};

	// The building name at a voxel, or empty.
	std::string getBuildingNameAt(const MapDefinition &mapDef, const Int3 &voxel)
	{
		const LevelDefinition &levelDef = mapDef.getLevel(0);
		for (const LevelBuildingNamePlacementDefinition &placement : levelDef.getBuildingNamePlacements())
		{
			if (std::find(placement.voxels.begin(), placement.voxels.end(), voxel) != placement.voxels.end())
			{
				return mapDef.getLevelInfo(0).getBuildingName(placement.id);
			}
		}

		return std::string();
	}

	const TransitionDefinition *findTransitionAt(const MapDefinition &mapDef, const Int3 &voxel)
	{
		for (const LevelTransitionPlacementDefinition &placement : mapDef.getLevel(0).getTransitionPlacements())
		{
			if (std::find(placement.voxels.begin(), placement.voxels.end(), voxel) != placement.voxels.end())
			{
				return &mapDef.getLevelInfo(0).getTransitionDef(placement.id);
			}
		}

		return nullptr;
	}

	// Level voxel of block cell (5, 5) of grid cell (column, row): the file's y is the level's X.
	Int3 getEntranceVoxel(int column, int row)
	{
		return Int3(BLOCK_ORIGIN.y + (20 * row) + 5, 1, BLOCK_ORIGIN.x + (20 * column) + 5);
	}
} // namespace

TEST_F(MapGenerationCityTest, GeneratedCityIsOneLevelWithNamedBuildings)
{
	MapDefinition mapDef;
	std::string log;
	ASSERT_TRUE(this->build(mapDef, this->makeCityInfo(), this->makeSkyInfo(), &log)) << log;
	EXPECT_EQ(MapType::City, mapDef.getMapType());
	ASSERT_EQ(1, mapDef.getLevelCount());
	EXPECT_EQ(1, mapDef.getLevelInfoCount());
	EXPECT_EQ(1, mapDef.getSkyCount());
	EXPECT_EQ(0, mapDef.getSkyIndexForLevel(0));
	EXPECT_EQ(std::optional<int>(0), mapDef.getStartLevelIndex());
	EXPECT_EQ(Double2(32.0, 64.0), mapDef.getStartPoint(0));

	const LevelDefinition &levelDef = mapDef.getLevel(0);
	EXPECT_EQ(TEMPLATE_SIZE, levelDef.getWidth());
	EXPECT_EQ(6, levelDef.getHeight());
	EXPECT_EQ(TEMPLATE_SIZE, levelDef.getDepth());

	// Every placed block's entrance is where its cell puts it; named kinds carry their names, and the
	// interiors they lead to take them as display names.
	for (int row = 0; row < 3; row++)
	{
		for (int column = 0; column < 3; column++)
		{
			SCOPED_TRACE(std::to_string(column) + ", " + std::to_string(row));
			const DovraCityBlockPlan::Cell &cell = this->plan.getCell(column, row);
			const Int3 voxel = getEntranceVoxel(column, row);
			if (!DovraCityBlockPlan::isPlaced(cell))
			{
				EXPECT_EQ(0, levelDef.getVoxelShapeID(voxel.x, 1, voxel.z));
				continue;
			}

			EXPECT_NE(0, levelDef.getVoxelShapeID(voxel.x, 1, voxel.z));
			const std::string name = getBuildingNameAt(mapDef, voxel);
			const TransitionDefinition *transitionDef = findTransitionAt(mapDef, voxel);
			switch (cell.blockType)
			{
			case MIFUtils::BlockType::TV:
				EXPECT_EQ(0U, name.find("TP")) << name;
				break;
			case MIFUtils::BlockType::EQ:
				EXPECT_EQ(0U, name.find("EP")) << name;
				break;
			case MIFUtils::BlockType::TP:
				EXPECT_EQ(0U, name.find("Temple")) << name;
				break;
			case MIFUtils::BlockType::MG:
				EXPECT_EQ("Mages Guild", name);
				break;
			default:
				EXPECT_EQ("", name);
				EXPECT_EQ(nullptr, transitionDef);
				continue;
			}

			ASSERT_NE(nullptr, transitionDef);
			EXPECT_EQ(TransitionType::EnterInterior, transitionDef->type);
			EXPECT_EQ(name, transitionDef->displayName);
		}
	}

	// Both mages guilds share one name, added once.
	EXPECT_EQ("Mages Guild", getBuildingNameAt(mapDef, Int3(63, 1, 40)));
	int magesGuildNames = 0;
	for (int id = 0; id < mapDef.getLevelInfo(0).getBuildingNameCount(); id++)
	{
		magesGuildNames += (mapDef.getLevelInfo(0).getBuildingName(id) == "Mages Guild") ? 1 : 0;
	}

	EXPECT_EQ(1, magesGuildNames);

	// The same request builds the same city.
	MapDefinition again;
	ASSERT_TRUE(this->build(again, this->makeCityInfo(), this->makeSkyInfo(), &log)) << log;
	const LevelDefinition &againLevel = again.getLevel(0);
	for (int x = 0; x < TEMPLATE_SIZE; x++)
	{
		for (int z = 0; z < TEMPLATE_SIZE; z++)
		{
			ASSERT_EQ(levelDef.getVoxelShapeID(x, 1, z), againLevel.getVoxelShapeID(x, 1, z));
			ASSERT_EQ(getBuildingNameAt(mapDef, Int3(x, 1, z)), getBuildingNameAt(again, Int3(x, 1, z)));
		}
	}
}

TEST_F(MapGenerationCityTest, PremadeCityKeepsItsTemplate)
{
	MapDefinition mapDef;
	std::string log;
	ASSERT_TRUE(this->build(mapDef, this->makeCityInfo(true), this->makeSkyInfo(), &log)) << log;
	const LevelDefinition &levelDef = mapDef.getLevel(0);
	for (int row = 0; row < 3; row++)
	{
		for (int column = 0; column < 3; column++)
		{
			const Int3 voxel = getEntranceVoxel(column, row);
			EXPECT_EQ(0, levelDef.getVoxelShapeID(voxel.x, 1, voxel.z));
		}
	}

	// Its palace entrance is still found and revised, and its mages guild named.
	EXPECT_EQ(std::string::npos, log.find("No palace graphics found to revise.")) << log;
	EXPECT_EQ("Mages Guild", getBuildingNameAt(mapDef, Int3(63, 1, 40)));
}

TEST_F(MapGenerationCityTest, CitiesThatCannotBeBuiltFail)
{
	struct FailCase
	{
		const char *name;
		const char *mifName;
		uint32_t climate;
		WeatherType weatherType;
		bool dropLastBlock;
		std::vector<std::string> expectedLines;
	};

	const FailCase cases[] = {
		{ "missing template", "NOPE.MIF", 0, WeatherType::Clear, false, { "Error: Couldn't init .MIF file \"NOPE.MIF\"." } },
		{ "missing info file",
		  "TOWN.MIF",
		  1,
		  WeatherType::Snow,
		  false,
		  { "Warning: Deserts do not have snow templates.", "Error: Couldn't init .INF file \"DCN.INF\"." } },
		{ "missing block", "TOWN.MIF", 0, WeatherType::Clear, true, { "Error: Could not find .MIF file" } }
	};

	for (const FailCase &testCase : cases)
	{
		SCOPED_TRACE(testCase.name);
		if (testCase.dropLastBlock)
		{
			this->blockMifs.pop_back();
		}

		MapGenerationCityInfo info = this->makeCityInfo();
		info.mifName = testCase.mifName;
		MapDefinition mapDef;
		std::string log;
		EXPECT_FALSE(this->build(mapDef, info, this->makeSkyInfo(testCase.climate, testCase.weatherType), &log));
		for (const std::string &line : testCase.expectedLines)
		{
			EXPECT_NE(std::string::npos, log.find(line)) << log;
		}

		EXPECT_EQ(MapType::City, mapDef.getMapType());
		EXPECT_EQ(0, mapDef.getLevelCount());
	}
}
