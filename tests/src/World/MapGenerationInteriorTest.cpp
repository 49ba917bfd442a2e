#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "debug/Debug.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Assets/ExeData.h"
#include "Assets/TextureManager.h"
#include "Entities/EntityDefinitionLibrary.h"
#include "MapGenerationTestUtils.h"
#include "World/MapDefinition.h"
#include "World/MapGenerationInteriorInfo.h"
#include "World/MapGenerationLibraries.h"
#include "WorldTestUtils.h"
#include "kit/GameFolder.h"
#include "kit/InfWriter.h"
#include "kit/LevelLayerKit.h"
#include "kit/MifWriter.h"

using WorldTest::captureStderr;

namespace
{
	// Texture 3 is the wall (MAP1 0x0404), 4 the up stair (0x0505) and 5 the down stair (0x0606).
	const std::vector<std::string> DUNGEON_INF_LINES = { "*CEILING", "CEIL.IMG", "@WALLS",   "*BOXCAP 0", "CAP.IMG",    "*BOXSIDE 0",
		                                                 "SIDE.IMG", "WALL.IMG", "*LEVELUP", "UP.IMG",    "*LEVELDOWN", "DOWN.IMG" };

	constexpr uint16_t WALL = 0x0404;

	// 32 blocks of 32 x 32: block k has one wall at cell (k, 5); block 18 has a lock at (3, 4).
	std::vector<uint8_t> writeRandomMif(int levelCount = 32)
	{
		std::vector<MapGenerationTest::MifLevelSpec> levels;
		for (int k = 0; k < levelCount; k++)
		{
			MapGenerationTest::MifLevelSpec spec;
			spec.infName = "random.inf";
			spec.flor = [](int, int) { return static_cast<uint16_t>(0); };
			spec.map1 = [k](int x, int y) { return ((x == k) && (y == 5)) ? WALL : static_cast<uint16_t>(0); };
			if (k == 18)
			{
				spec.lockBytes = { 3, 4, 1 };
			}

			levels.push_back(std::move(spec));
		}

		return MapGenerationTest::writeMifLevels(32, 32, levels);
	}

	MapGenerationInteriorInfo makeDungeonInfo(uint32_t seed, int widthBlocks, int heightBlocks, bool isArtifactDungeon)
	{
		MapGenerationInteriorInfo info;
		info.type = MapGenerationInteriorType::Dungeon;
		info.dungeon.seed = seed;
		info.dungeon.widthChunkCount = widthBlocks;
		info.dungeon.heightChunkCount = heightBlocks;
		info.dungeon.isArtifactDungeon = isArtifactDungeon;
		return info;
	}

	// The level change transition at the voxel: 1 up, -1 down, 0 none.
	int getStairAt(const MapDefinition &mapDef, int levelIndex, const Int3 &voxel)
	{
		const LevelInfoDefinition &levelInfoDef = mapDef.getLevelInfoForLevel(levelIndex);
		for (const LevelTransitionPlacementDefinition &placement : mapDef.getLevel(levelIndex).getTransitionPlacements())
		{
			if (std::find(placement.voxels.begin(), placement.voxels.end(), voxel) != placement.voxels.end())
			{
				const TransitionDefinition &def = levelInfoDef.getTransitionDef(placement.id);
				EXPECT_EQ(TransitionType::InteriorLevelChange, def.type);
				return def.isLevelUp ? 1 : -1;
			}
		}

		return 0;
	}

	int countStairs(const MapDefinition &mapDef, int levelIndex)
	{
		int count = 0;
		for (const LevelTransitionPlacementDefinition &placement : mapDef.getLevel(levelIndex).getTransitionPlacements())
		{
			count += static_cast<int>(placement.voxels.size());
		}

		return count;
	}

	class MapGenerationInteriorTest : public testing::Test
	{
	protected:
		TestKit::GameFolder folder;
		TextureManager textureManager;

		void SetUp() override { TestKit::initShippedMeshLibrary(); }

		bool build(MapDefinition &mapDef, const MapGenerationInteriorInfo &info, std::string *log = nullptr)
		{
			bool result = false;
			const std::string captured =
			    captureStderr([&]() { result = mapDef.initInterior(info, this->textureManager, MapGenerationTest::makeLibraries()); });
			if (log != nullptr)
			{
				*log = captured;
			}

			return result;
		}
	};
} // namespace

TEST_F(MapGenerationInteriorTest, RandomDungeonsFollowTheirPlans)
{
	this->folder.writeFile("RANDOM1.MIF", writeRandomMif());
	this->folder.writeFile("RANDOM.INF", MapGenerationTest::toBytes(TestKit::InfWriter::writePlain(DUNGEON_INF_LINES)));

	// Seed 1: level 0 has its up stair in block (0, 0) and its down stair where level 1's up stair is, in
	// block row 1; level 0's blocks are 16 18 / 16 23.
	MapDefinition mapDef;
	std::string log;
	ASSERT_TRUE(this->build(mapDef, makeDungeonInfo(1, 2, 2, false), &log)) << log;
	EXPECT_EQ(MapType::Interior, mapDef.getMapType());
	EXPECT_EQ(DovraInteriorType::Dungeon, mapDef.getSubDefinition().interior.interiorType);
	ASSERT_EQ(2, mapDef.getLevelCount());
	EXPECT_EQ(1, mapDef.getLevelInfoCount());
	EXPECT_EQ(&mapDef.getLevelInfo(0), &mapDef.getLevelInfoForLevel(1));
	EXPECT_EQ(2, mapDef.getSkyCount());
	EXPECT_EQ(1, mapDef.getSkyIndexForLevel(1));
	ASSERT_EQ(1, mapDef.getStartPointCount());
	EXPECT_EQ(Double2(10.5, 10.5), mapDef.getStartPoint(0));
	EXPECT_EQ(std::optional<int>(0), mapDef.getStartLevelIndex());

	const LevelDefinition &level0 = mapDef.getLevel(0);
	EXPECT_EQ(64, level0.getWidth());
	EXPECT_EQ(3, level0.getHeight());
	EXPECT_EQ(64, level0.getDepth());

	// Level voxel (X, Z) is file cell (Z, X): the stairs, the block walls and the border ring.
	EXPECT_EQ(1, getStairAt(mapDef, 0, Int3(10, 1, 10)));
	EXPECT_EQ(-1, getStairAt(mapDef, 0, Int3(42, 1, 10)));
	EXPECT_EQ(2, countStairs(mapDef, 0));
	EXPECT_EQ(1, getStairAt(mapDef, 1, Int3(42, 1, 10)));
	EXPECT_EQ(1, countStairs(mapDef, 1));

	const int wallShapeID = level0.getVoxelShapeID(5, 1, 16);
	EXPECT_NE(0, wallShapeID);
	EXPECT_EQ(wallShapeID, level0.getVoxelShapeID(5, 1, 32 + 18));
	EXPECT_EQ(wallShapeID, level0.getVoxelShapeID(32 + 5, 1, 16));
	EXPECT_EQ(wallShapeID, level0.getVoxelShapeID(32 + 5, 1, 32 + 23));
	EXPECT_EQ(0, level0.getVoxelShapeID(5, 1, 32 + 17));
	EXPECT_NE(0, level0.getVoxelShapeID(0, 1, 20));
	EXPECT_NE(0, level0.getVoxelShapeID(63, 1, 63));
	EXPECT_NE(0, level0.getVoxelShapeID(20, 2, 20)); // Ceiling.

	// Block 18's lock moved with its block to file cell (35, 4).
	ASSERT_EQ(1U, level0.getLockPlacements().size());
	EXPECT_EQ(std::vector<Int3> { Int3(4, 1, 35) }, level0.getLockPlacements()[0].voxels);

	// Seed 100 as an artifact dungeon: four levels starting on tile 1 (row 0, column 1).
	MapDefinition artifactDef;
	ASSERT_TRUE(this->build(artifactDef, makeDungeonInfo(100, 2, 2, true), &log)) << log;
	ASSERT_EQ(4, artifactDef.getLevelCount());
	EXPECT_EQ(Double2(10.5, 42.5), artifactDef.getStartPoint(0));
	EXPECT_EQ(1, getStairAt(artifactDef, 0, Int3(10, 1, 42)));
	EXPECT_EQ(-1, getStairAt(artifactDef, 0, Int3(42, 1, 42)));
	EXPECT_EQ(1, getStairAt(artifactDef, 3, Int3(10, 1, 42)));
	EXPECT_EQ(1, countStairs(artifactDef, 3));
}

TEST_F(MapGenerationInteriorTest, DungeonsThatCannotBeBuiltFail)
{
	struct FailCase
	{
		const char *name;
		bool writeMif, writeInf;
		int mifLevels;
		int widthBlocks, heightBlocks;
		const char *expectedError;
	};

	const FailCase cases[] = { { "no block file", false, true, 32, 2, 2, "Error: Couldn't init .MIF file \"RANDOM1.MIF\"." },
		                       { "no info file", true, false, 32, 2, 2, "Error: Couldn't init .INF file \"RANDOM.INF\"." },
		                       { "too few blocks", true, true, 12, 2, 2, "\"RANDOM1.MIF\" has 12 levels, the dungeon needs block" },
		                       { "one block", true, true, 32, 1, 1, "Error: Can't make a dungeon of 1 x 1 blocks" },
		                       { "nine blocks wide", true, true, 32, 9, 1, "Error: Can't make a dungeon of 9 x 1 blocks" } };

	for (const FailCase &testCase : cases)
	{
		SCOPED_TRACE(testCase.name);
		TestKit::GameFolder caseFolder;
		if (testCase.writeMif)
		{
			caseFolder.writeFile("RANDOM1.MIF", writeRandomMif(testCase.mifLevels));
		}

		if (testCase.writeInf)
		{
			caseFolder.writeFile("RANDOM.INF", MapGenerationTest::toBytes(TestKit::InfWriter::writePlain(DUNGEON_INF_LINES)));
		}

		MapDefinition mapDef;
		std::string log;
		EXPECT_FALSE(this->build(mapDef, makeDungeonInfo(1, testCase.widthBlocks, testCase.heightBlocks, false), &log));
		EXPECT_NE(std::string::npos, log.find(testCase.expectedError)) << log;
		EXPECT_EQ(MapType::Interior, mapDef.getMapType());
		EXPECT_EQ(0, mapDef.getLevelCount());
		EXPECT_EQ(0, mapDef.getStartPointCount());
	}
}

TEST_F(MapGenerationInteriorTest, PrefabLevelsTakeTheirHeightsCeilingsAndInfos)
{
	const auto zero = [](int, int) { return static_cast<uint16_t>(0); };
	const auto map2With = [](uint16_t value)
	{ return [value](int x, int y) { return ((x == 2) && (y == 1)) ? value : static_cast<uint16_t>(0); }; };

	// Heights: MAP2 with a 0x8000 cell 5, with only 0x80 cells 4, all zeros 3; without MAP2 3, or 2 outdoors.
	const std::vector<MapGenerationTest::MifLevelSpec> levels = {
		{ "house.inf", zero, zero, map2With(0x8000), { 1, 2, 3 }, {} },
		{ "house.inf", zero, zero, map2With(0x0080), {}, {} },
		{ "house.inf", zero, zero, zero, {}, {} },
		{ "HOUSE.INF", zero, [](int x, int y) { return ((x == 1) && (y == 2)) ? WALL : static_cast<uint16_t>(0); }, {}, {}, {} },
		{ "yard.inf", zero, zero, {}, {}, {} }
	};

	this->folder.writeFile("HOUSE.MIF", MapGenerationTest::writeMifLevels(6, 4, levels, 3, { { 128, 256 }, { 64, 0 } }));
	this->folder.writeFile("HOUSE.INF", MapGenerationTest::toBytes(TestKit::InfWriter::writePlain(DUNGEON_INF_LINES)));
	this->folder.writeFile(
	    "YARD.INF", MapGenerationTest::toBytes(TestKit::InfWriter::writePlain({ "*CEILING 128 3 1", "CEIL.IMG", "@WALLS", "WALL.IMG" })));

	MapGenerationInteriorInfo info;
	info.type = MapGenerationInteriorType::Prefab;
	info.prefab.init("HOUSE.MIF", DovraInteriorType::House, std::nullopt, "A House", uint16_t(0x1234));

	MapDefinition mapDef;
	std::string log;
	ASSERT_TRUE(this->build(mapDef, info, &log)) << log;
	ASSERT_EQ(5, mapDef.getLevelCount());
	ASSERT_EQ(5, mapDef.getLevelInfoCount());
	ASSERT_EQ(5, mapDef.getSkyCount());
	const int expectedHeights[] = { 5, 4, 3, 3, 2 };
	for (int i = 0; i < 5; i++)
	{
		SCOPED_TRACE(i);
		const LevelDefinition &levelDef = mapDef.getLevel(i);
		EXPECT_EQ(4, levelDef.getWidth());
		EXPECT_EQ(expectedHeights[i], levelDef.getHeight());
		EXPECT_EQ(6, levelDef.getDepth());
		EXPECT_EQ(&mapDef.getLevelInfo(i), &mapDef.getLevelInfoForLevel(i));
		EXPECT_EQ(i, mapDef.getSkyIndexForLevel(i));
		EXPECT_EQ(i == 4, mapDef.getSkyInfoForSky(i).hasInteriorFog());
	}

	EXPECT_DOUBLE_EQ(100.0 / 128.0, mapDef.getLevelInfo(0).getCeilingScale());
	EXPECT_DOUBLE_EQ(1.0, mapDef.getLevelInfo(4).getCeilingScale());

	// The level without MAP2 indoors gets a ceiling; the outdoor one has none (and no voxel above y = 1).
	EXPECT_NE(0, mapDef.getLevel(3).getVoxelShapeID(0, 2, 0));
	EXPECT_NE(0, mapDef.getLevel(3).getVoxelShapeID(2, 1, 1));
	EXPECT_EQ(1U, mapDef.getLevel(0).getLockPlacements().size());

	const MapDefinitionInterior &interior = mapDef.getSubDefinition().interior;
	EXPECT_EQ(DovraInteriorType::House, interior.interiorType);
	EXPECT_EQ("A House", interior.displayName);
	EXPECT_EQ(std::optional<uint16_t>(0x1234), interior.entranceVoxelCode);
	EXPECT_EQ(std::optional<int>(3), mapDef.getStartLevelIndex());
	ASSERT_EQ(4, mapDef.getStartPointCount());
	EXPECT_EQ(Double2(2.0, 1.0), mapDef.getStartPoint(0));
	EXPECT_EQ(Double2(0.0, 0.5), mapDef.getStartPoint(1));

	// A level whose info file is missing fails the whole interior.
	this->folder.writeFile("BROKEN.MIF", MapGenerationTest::writeMifLevels(6, 4, { levels[0], { "gone.inf", zero, zero, {}, {}, {} } }));
	info.prefab.mifName = "BROKEN.MIF";
	MapDefinition brokenDef;
	EXPECT_FALSE(this->build(brokenDef, info, &log));
	EXPECT_NE(std::string::npos, log.find("Error: Couldn't init .INF file \"GONE.INF\".")) << log;
	EXPECT_EQ(0, brokenDef.getLevelCount());
	EXPECT_EQ(MapType::Interior, brokenDef.getMapType());
}

// A prefab must have a level to enter: one without levels, or whose entry level is past its last (the file
// itself reads), fails its build with the reason.
TEST_F(MapGenerationInteriorTest, PrefabsWithoutTheirEntryLevelAndUnknownRequestsAreRefused)
{
	const auto zero = [](int, int) { return static_cast<uint16_t>(0); };
	const MapGenerationTest::MifLevelSpec level = { "house.inf", zero, zero, {}, {}, {} };
	this->folder.writeFile("EMPTY.MIF", TestKit::MifWriter(4, 4).build());
	this->folder.writeFile("STRAY.MIF", MapGenerationTest::writeMifLevels(4, 4, { level, level }, 2));
	this->folder.writeFile("HOUSE.INF", MapGenerationTest::toBytes(TestKit::InfWriter::writePlain(DUNGEON_INF_LINES)));
	struct Case
	{
		const char *mifName;
		const char *line;
	};

	const Case cases[] = { { "EMPTY.MIF", "Error: \"EMPTY.MIF\" has no levels." },
		                   { "STRAY.MIF", "Error: \"STRAY.MIF\" enters at level 2 but has 2 levels." } };
	MapGenerationInteriorInfo info;
	info.type = MapGenerationInteriorType::Prefab;
	MapDefinition mapDef;
	std::string log;
	for (const Case &testCase : cases)
	{
		info.prefab.init(testCase.mifName, DovraInteriorType::House, std::nullopt, "", std::nullopt);
		MapDefinition refusedDef;
		EXPECT_FALSE(this->build(refusedDef, info, &log)) << testCase.mifName;
		EXPECT_NE(std::string::npos, log.find(testCase.line)) << log;
		EXPECT_EQ(std::string::npos, log.find("Couldn't init .MIF file")) << log;
	}

	Debug::setMessageBoxEnabled(false);
	info.type = static_cast<MapGenerationInteriorType>(2);
	EXPECT_EXIT(mapDef.initInterior(info, this->textureManager, MapGenerationTest::makeLibraries()), testing::ExitedWithCode(1),
	            "Not implemented: 2");
}
