#include <functional>
#include <string>

#include "gtest/gtest.h"

#include "VoxelTestWorld.h"
#include "../World/WorldTestUtils.h"

#include "debug/Debug.h"

using namespace VoxelTest;
using WorldTest::assertionPattern;
using WorldTest::captureStderr;
using WorldTest::escapeRegex;

namespace
{
	int getChasmDefID(const VoxelChunk &chunk, const Int3 &voxel)
	{
		int id = -1;
		chunk.tryGetChasmDefID(voxel.x, voxel.y, voxel.z, &id);
		return id;
	}

	const VoxelChasmWallInstance *findChasmWall(const VoxelChunk &chunk, const Int3 &voxel)
	{
		const int index = chunk.tryGetChasmWallInstIndex(voxel.x, voxel.y, voxel.z);
		return (index >= 0) ? &chunk.getChasmWallInsts()[index] : nullptr;
	}

	// A city of floor with one chasm column cell; wide enough for the given number of chunks.
	void initCity(MapDefinition &map, int width)
	{
		map.initLevels(1, 1);
		map.getSubDefinition().type = MapType::City;
		initLevelInfo(map.getLevelInfo(0));
		LevelDefinition &level = map.getLevel(0);
		initLevel(level, width, 3, 64);
		for (int x = 0; x < width; x++)
		{
			// The ground differs by x so that wrapping shows.
			setSet(level, Int3(x, 0, 1), ((x % 2) == 0) ? FLOOR : WALL);
		}

		addChasm(level, Int3(3, 0, 10), DRY_CHASM_DEF);
		setSet(level, Int3(3, 1, 11), WALL);
		addDoor(level, Int3(8, 1, 8), 0);
	}
}

TEST(VoxelChunkPopulation, PrefabInteriorChunkCopiesTheLevelWithEveryIdShiftedByOne)
{
	using namespace Prefab;
	MapDefinition map;
	initPrefabInterior(map);
	const LevelInfoDefinition &info = map.getLevelInfo(0);

	VoxelChunkManager manager;
	const VoxelChunk &chunk = manager.getChunkAtIndex(spawnAndPopulate(manager, map, Int2(0, 0)));
	EXPECT_EQ(chunk.getHeight(), 5);

	// The chunk's air set, the level info's sets, then the floor replacement.
	EXPECT_EQ(chunk.getShapeDefCount(), info.getVoxelShapeDefCount() + 2);
	EXPECT_EQ(chunk.getTraitsDefCount(), info.getVoxelTraitsDefCount() + 2);
	EXPECT_EQ(chunk.getShapeDef(0).mesh.getVertexCount(), 0);
	EXPECT_EQ(chunk.getTraitsDef(WALL + 1).type, DovraVoxelType::Wall);
	EXPECT_EQ(chunk.getTextureDef(WALL + 1).getTextureAsset(0).filename, "SET2.IMG");
	EXPECT_EQ(chunk.floorReplacementShapeDefID, SET_COUNT + 1);
	EXPECT_EQ(chunk.floorReplacementTextureDefID, SET_COUNT + 1);
	EXPECT_EQ(chunk.getTraitsDef(chunk.floorReplacementTraitsDefID).type, DovraVoxelType::Chasm);
	EXPECT_EQ(chunk.floorReplacementChasmDefID, 0);

	struct Case
	{
		Int3 voxel;
		int set;
	};

	const Case cases[] =
	{
		{ Int3(0, 0, 0), FLOOR }, { Int3(63, 0, 63), FLOOR }, { WALL_A, WALL }, { UPPER_WALL, WALL }, { Int3(5, 4, 5), AIR },
		{ Int3(0, 2, 0), CEILING }, { CHASM_A, CHASM }, { DOOR_A, DOOR }, { RAISED_A, RAISED }, { Int3(7, 1, 5), AIR }
	};

	for (const Case &c : cases)
	{
		const Int3 &v = c.voxel;
		EXPECT_EQ(getSetAt(chunk, v), c.set) << v.toString();
		EXPECT_EQ(chunk.getTextureDefID(v.x, v.y, v.z), c.set + 1) << v.toString();
		EXPECT_EQ(chunk.getShadingDefID(v.x, v.y, v.z), c.set + 1) << v.toString();
		EXPECT_EQ(chunk.getTraitsDefID(v.x, v.y, v.z), c.set + 1) << v.toString();
	}

	// Every voxel was written once, so every voxel is listed once for the derived chunks.
	EXPECT_EQ(chunk.getDirtyShapeDefPositions().getCount(), 64 * 5 * 64);
	EXPECT_EQ(chunk.getDirtyFaceActivationPositions().getCount(), 0);

	// Placements in the window map to the chunk's own copies.
	int id = -1;
	ASSERT_TRUE(chunk.tryGetDoorDefID(DOOR_A.x, DOOR_A.y, DOOR_A.z, &id));
	EXPECT_EQ(chunk.getDoorDef(id).closeSoundFilename, "CLOSDOOR.VOC");
	EXPECT_EQ(chunk.getDoorDefCount(), 1);
	ASSERT_TRUE(chunk.tryGetLockDefID(DOOR_A.x, DOOR_A.y, DOOR_A.z, &id));
	EXPECT_EQ(chunk.getLockDef(id).lockLevel, 3);
	ASSERT_TRUE(chunk.tryGetTransitionDefID(EXIT_A.x, EXIT_A.y, EXIT_A.z, &id));
	EXPECT_EQ(chunk.getTransitionDef(id).type, TransitionType::ExitInterior);
	EXPECT_EQ(chunk.getTransitionDefCount(), 1);
	ASSERT_TRUE(chunk.tryGetTriggerDefID(TRIGGER.x, TRIGGER.y, TRIGGER.z, &id));
	EXPECT_EQ(chunk.getTriggerDef(id).text, "A cold draft.");
	ASSERT_TRUE(chunk.tryGetBuildingNameID(EXIT_A.x, EXIT_A.y, EXIT_A.z, &id));
	EXPECT_EQ(chunk.getBuildingName(id), "Hall of Echoes");
	EXPECT_FALSE(chunk.tryGetDoorDefID(WALL_A.x, WALL_A.y, WALL_A.z, &id));

	// One door visibility instance per door voxel, faces left to the update.
	ASSERT_EQ(chunk.getDoorVisInsts().getCount(), 1);
	EXPECT_EQ(chunk.getDoorVisInsts()[0].x, DOOR_A.x);
	EXPECT_EQ(chunk.getDoorVisInsts()[0].visibleFaceCount, 0);

	// The two neighbouring chasms wall only their floor sides (north, east, south, west = x-1, z-1, x+1, z+1).
	ASSERT_EQ(chunk.getChasmWallInsts().getCount(), 3);
	const VoxelChasmWallInstance *wallA = findChasmWall(chunk, CHASM_A);
	const VoxelChasmWallInstance *wallB = findChasmWall(chunk, CHASM_B);
	ASSERT_NE(wallA, nullptr);
	ASSERT_NE(wallB, nullptr);
	EXPECT_TRUE(wallA->north && wallA->east && !wallA->south && wallA->west);
	EXPECT_TRUE(!wallB->north && wallB->east && wallB->south && wallB->west);
}

TEST(VoxelChunkPopulation, ChunksOverTheLevelEdgeCopyTheOverlapAndGenerateTheRest)
{
	using namespace Prefab;
	MapDefinition map;
	initPrefabInterior(map);
	VoxelChunkManager manager;
	const int eastIndex = spawnAndPopulate(manager, map, Int2(1, 0));
	const int southIndex = spawnAndPopulate(manager, map, Int2(0, 1));

	// Level x 64..95 lands on chunk x 0..31; beyond it only the generated floor and ceiling.
	const VoxelChunk &east = manager.getChunkAtIndex(eastIndex);
	EXPECT_EQ(getSetAt(east, Int3(FAR_UPPER_WALL.x - 64, 3, FAR_UPPER_WALL.z)), WALL);
	EXPECT_EQ(getSetAt(east, Int3(31, 0, 0)), FLOOR);
	EXPECT_EQ(getSetAt(east, Int3(40, 0, 0)), FLOOR);
	EXPECT_EQ(getSetAt(east, Int3(40, 2, 0)), CEILING);
	EXPECT_EQ(getSetAt(east, Int3(40, 1, 0)), CHUNK_AIR);
	EXPECT_EQ(getSetAt(east, Int3(40, 3, 0)), CHUNK_AIR);
	EXPECT_EQ(east.getDirtyShapeDefPositions().getCount(), (64 * 64 * 2) + (32 * 64 * 3));

	// A transition placed in both chunks gets a copy in each.
	int id = -1;
	EXPECT_TRUE(east.tryGetTransitionDefID(FAR_EXIT.x - 64, FAR_EXIT.y, FAR_EXIT.z, &id));
	EXPECT_EQ(east.getTransitionDefCount(), 1);
	EXPECT_EQ(east.getBuildingNameCount(), 0);
	ASSERT_EQ(east.getDoorVisInsts().getCount(), 1);
	EXPECT_EQ(east.getDoorVisInsts()[0].x, FAR_DOOR.x - 64);
	EXPECT_TRUE(east.tryGetDoorDefID(FAR_DOOR.x - 64, FAR_DOOR.y, FAR_DOOR.z, &id));
	EXPECT_EQ(east.getDoorDef(id).closeSoundType, VoxelDoorCloseSoundType::OnClosing);

	// Level z 64..69 lands on chunk z 0..5.
	const VoxelChunk &south = manager.getChunkAtIndex(southIndex);
	EXPECT_EQ(getSetAt(south, Int3(63, 0, 5)), FLOOR);
	EXPECT_EQ(getSetAt(south, Int3(63, 2, 6)), CEILING);
	EXPECT_EQ(south.getDirtyShapeDefPositions().getCount(), (64 * 64 * 2) + (64 * 6 * 3));
	EXPECT_EQ(south.getTransitionDefCount(), 0);
}

TEST(VoxelChunkPopulation, ChunksOutsideAnInteriorHoldOnlyFloorAndCeiling)
{
	struct Case
	{
		Int2 chunkPosition;
		bool withCeiling;
		int expectedCeilingID;
	};

	// Without a Ceiling kind in the level info, the ceiling row is air.
	const Case cases[] = { { Int2(-1, 0), true, CEILING + 1 }, { Int2(2, 0), true, CEILING + 1 }, { Int2(0, -1), false, 0 },
		{ Int2(0, 2), true, CEILING + 1 } };

	for (const Case &c : cases)
	{
		MapDefinition map;
		initPrefabInterior(map, c.withCeiling);
		VoxelChunkManager manager;
		const VoxelChunk &chunk = manager.getChunkAtIndex(spawnAndPopulate(manager, map, c.chunkPosition));
		for (const Int3 &voxel : { Int3(0, 0, 0), Int3(63, 0, 63), Int3(20, 0, 20) })
		{
			EXPECT_EQ(chunk.getShapeDefID(voxel.x, 0, voxel.z), FLOOR + 1);
			EXPECT_EQ(chunk.getTraitsDefID(voxel.x, 0, voxel.z), FLOOR + 1);
			EXPECT_EQ(chunk.getShapeDefID(voxel.x, 1, voxel.z), 0);
			EXPECT_EQ(chunk.getShapeDefID(voxel.x, 2, voxel.z), c.expectedCeilingID);
			EXPECT_EQ(chunk.getTextureDefID(voxel.x, 2, voxel.z), c.expectedCeilingID);
			EXPECT_EQ(chunk.getShapeDefID(voxel.x, 3, voxel.z), 0);
		}

		EXPECT_EQ(chunk.getDoorVisInsts().getCount(), 0);
		EXPECT_EQ(chunk.getChasmWallInsts().getCount(), 0);
		EXPECT_EQ(chunk.getTransitionDefCount(), 0);
		EXPECT_EQ(chunk.getDirtyShapeDefPositions().getCount(), 64 * 64 * 2);
	}
}

TEST(VoxelChunkPopulation, EqualChasmDefinitionsShareOneSceneEntry)
{
	using namespace Prefab;
	MapDefinition map;
	initPrefabInterior(map);
	VoxelChunkManager manager;
	const VoxelChunk &first = manager.getChunkAtIndex(spawnAndPopulate(manager, map, Int2(0, 0)));

	// The floor replacement's wet chasm first, then one dry entry for both dry placements.
	ASSERT_EQ(manager.getChasmDefCount(), 2);
	EXPECT_TRUE(manager.getChasmDef(0).allowsSwimming);
	EXPECT_FALSE(manager.getChasmDef(1).allowsSwimming);
	EXPECT_EQ(getChasmDefID(first, CHASM_A), 1);
	EXPECT_EQ(getChasmDefID(first, CHASM_B), 1);
	EXPECT_EQ(getChasmDefID(first, CHASM_C), 1);

	// Other chunks reuse the entries, whether or not their window holds a chasm.
	spawnAndPopulate(manager, map, Int2(1, 0));
	EXPECT_EQ(manager.getChasmDefCount(), 2);
	EXPECT_EQ(manager.getChunkAtIndex(1).floorReplacementChasmDefID, 0);

	manager.recycleAllChunks();
	EXPECT_EQ(manager.getChunkCount(), 0);
	EXPECT_EQ(manager.getChasmDefCount(), 0);
}

TEST(VoxelChunkPopulation, ChasmWallsSeeOnlyChunksAlreadyActive)
{
	MapDefinition map;
	map.initLevels(1, 1);
	map.getSubDefinition().type = MapType::Interior;
	initLevelInfo(map.getLevelInfo(0));
	LevelDefinition &level = map.getLevel(0);
	initLevel(level, 128, 3, 64);
	addChasm(level, Int3(63, 0, 5), DRY_CHASM_DEF); // Against chunk (1, 0).
	addChasm(level, Int3(64, 0, 9), DRY_CHASM_DEF); // Against chunk (0, 0).

	VoxelChunkManager manager;
	const int westIndex = spawnAndPopulate(manager, map, Int2(0, 0));
	const int eastIndex = spawnAndPopulate(manager, map, Int2(1, 0));

	// The west chunk was filled alone: no wall towards the east chunk yet.
	const VoxelChasmWallInstance *westWall = findChasmWall(manager.getChunkAtIndex(westIndex), Int3(63, 0, 5));
	ASSERT_NE(westWall, nullptr);
	EXPECT_TRUE(westWall->north && westWall->east && !westWall->south && westWall->west);

	// The east chunk saw the west one, whose floor is context-sensitive.
	const VoxelChasmWallInstance *eastWall = findChasmWall(manager.getChunkAtIndex(eastIndex), Int3(0, 0, 9));
	ASSERT_NE(eastWall, nullptr);
	EXPECT_TRUE(eastWall->north && eastWall->east && eastWall->south && eastWall->west);
}

TEST(VoxelChunkPopulation, CityGroundRepeatsAroundTheCityWhoseBuildingsStayInside)
{
	MapDefinition map;
	initCity(map, 64);
	VoxelChunkManager manager;
	const VoxelChunk &inside = manager.getChunkAtIndex(spawnAndPopulate(manager, map, Int2(0, 0)));
	const VoxelChunk &outside = manager.getChunkAtIndex(spawnAndPopulate(manager, map, Int2(-1, 0)));

	for (int x = 0; x < 64; x++)
	{
		EXPECT_EQ(getSetAt(outside, Int3(x, 0, 1)), ((x % 2) == 0) ? FLOOR : WALL) << x;
	}

	// Buildings, doors and placed chasms belong to the city's own chunks.
	EXPECT_EQ(getSetAt(inside, Int3(3, 1, 11)), WALL);
	EXPECT_EQ(getSetAt(outside, Int3(3, 1, 11)), CHUNK_AIR);
	EXPECT_EQ(inside.getDoorVisInsts().getCount(), 1);
	EXPECT_EQ(outside.getDoorVisInsts().getCount(), 0);
	EXPECT_EQ(outside.getDoorDefCount(), 0);
	EXPECT_EQ(outside.getDirtyShapeDefPositions().getCount(), 64 * 64);

	// A ground chasm without a placement falls back to the floor replacement's chasm.
	EXPECT_EQ(getChasmDefID(inside, Int3(3, 0, 10)), 1);
	EXPECT_EQ(getChasmDefID(outside, Int3(3, 0, 10)), outside.floorReplacementChasmDefID);
	EXPECT_NE(findChasmWall(outside, Int3(3, 0, 10)), nullptr);

	// Chunk (2, 0) of a 128-wide city is outside it (128 / 64 = 2 chunks): only the wrapped ground.
	MapDefinition wideMap;
	initCity(wideMap, 128);
	VoxelChunkManager wideManager;
	const VoxelChunk &beyond = wideManager.getChunkAtIndex(spawnAndPopulate(wideManager, wideMap, Int2(2, 0)));
	EXPECT_EQ(getSetAt(beyond, Int3(0, 0, 1)), FLOOR);
	EXPECT_EQ(getSetAt(beyond, Int3(1, 0, 1)), WALL);
	EXPECT_EQ(getSetAt(beyond, Int3(3, 1, 11)), CHUNK_AIR);
	EXPECT_EQ(beyond.getDoorVisInsts().getCount(), 0);
}

TEST(VoxelChunkPopulation, WildernessEntrancesTakeTheirChunksBuildingNames)
{
	MapDefinition map;
	map.initLevels(2, 1);
	map.setLevelInfoMapping(1, 0);
	MapSubDefinition &sub = map.getSubDefinition();
	sub.type = MapType::Wilderness;
	sub.wild.levelDefIndices.init(64, 64);
	sub.wild.levelDefIndices.fill(0);
	sub.wild.levelDefIndices.set(1, 0, 1);

	LevelInfoDefinition &info = map.getLevelInfo(0);
	initLevelInfo(info);
	TransitionDefinition tavern;
	tavern.type = TransitionType::EnterInterior;
	tavern.prefab.interiorType = static_cast<int>(DovraInteriorType::Tavern);
	tavern.displayName = "Tavern";
	TransitionDefinition den;
	den.type = TransitionType::EnterInterior;
	den.interiorGenType = TransitionDefinition::InteriorGenType::Dungeon;
	den.prefab.interiorType = static_cast<int>(DovraInteriorType::WildDen);
	den.displayName = "Den";
	ASSERT_EQ(info.addTransitionDef(std::move(tavern)), 0);
	ASSERT_EQ(info.addTransitionDef(std::move(den)), 1);
	ASSERT_EQ(info.addBuildingName("The Salted Eel"), 0);
	ASSERT_EQ(info.addBuildingName("Crow Hollow"), 1);

	for (int i = 0; i < 2; i++)
	{
		LevelDefinition &level = map.getLevel(i);
		initLevel(level, 64, 3, 64);
		level.addTransition(0, Int3(10, 1, 10));
		level.addTransition(0, Int3(11, 1, 10));
		level.addTransition(1, Int3(20, 1, 20));
	}

	setSet(map.getLevel(1), Int3(5, 1, 5), WALL);

	MapGenerationWildChunkBuildingNameInfo names(Int2(0, 0));
	names.setBuildingNameID(DovraInteriorType::Tavern, 0);
	names.setBuildingNameID(DovraInteriorType::WildDen, 1);
	sub.wild.buildingNameInfos.emplace_back(std::move(names));

	VoxelChunkManager manager;
	const VoxelChunk &named = manager.getChunkAtIndex(spawnAndPopulate(manager, map, Int2(0, 0), 0));

	// Both tavern doors share one name entry; the prefab entrance shows it, the generated den keeps its own.
	EXPECT_EQ(named.getBuildingNameCount(), 2);
	int nameA = -1;
	int nameB = -1;
	ASSERT_TRUE(named.tryGetBuildingNameID(10, 1, 10, &nameA));
	ASSERT_TRUE(named.tryGetBuildingNameID(11, 1, 10, &nameB));
	EXPECT_EQ(nameA, nameB);
	EXPECT_EQ(named.getBuildingName(nameA), "The Salted Eel");
	int transitionID = -1;
	ASSERT_TRUE(named.tryGetTransitionDefID(10, 1, 10, &transitionID));
	EXPECT_EQ(named.getTransitionDef(transitionID).displayName, "The Salted Eel");
	ASSERT_TRUE(named.tryGetBuildingNameID(20, 1, 20, &nameA));
	EXPECT_EQ(named.getBuildingName(nameA), "Crow Hollow");
	ASSERT_TRUE(named.tryGetTransitionDefID(20, 1, 20, &transitionID));
	EXPECT_EQ(named.getTransitionDef(transitionID).displayName, "Den");

	// A chunk without a name record keeps the level's names; each chunk reads its own level.
	const VoxelChunk &unnamed = manager.getChunkAtIndex(spawnAndPopulate(manager, map, Int2(1, 0), 1));
	EXPECT_EQ(unnamed.getBuildingNameCount(), 0);
	ASSERT_TRUE(unnamed.tryGetTransitionDefID(10, 1, 10, &transitionID));
	EXPECT_EQ(unnamed.getTransitionDef(transitionID).displayName, "Tavern");
	EXPECT_EQ(getSetAt(unnamed, Int3(5, 1, 5)), WALL);
}

TEST(VoxelChunkPopulation, ExistingChasmWallIsLoggedAndKept)
{
	using namespace Prefab;
	MapDefinition map;
	initPrefabInterior(map);
	VoxelChunkManager manager;
	VoxelChunk &chunk = manager.getChunkAtIndex(spawnAndPopulate(manager, map, Int2(0, 0)));
	const std::string output = captureStderr([&]() { manager.populateChunkChasmInsts(chunk); });
	EXPECT_EQ(WorldTest::countOccurrences(output, "Error: Expected no existing chasm wall instance at (20, 0, 20) in chunk (0, 0).\n"), 1);
	EXPECT_EQ(WorldTest::countOccurrences(output, "Error: "), 3);
	EXPECT_EQ(chunk.getChasmWallInsts().getCount(), 3);
}

TEST(VoxelChunkPopulationDeathTest, BrokenLevelsEndTheProgram)
{
	Debug::setMessageBoxEnabled(false);

	struct Case
	{
		std::function<void(MapDefinition&)> breakMap;
		std::string pattern;
	};

	const Case cases[] =
	{
		{ [](MapDefinition &map) { map.getLevel(0).addDoor(7, Int3(1, 1, 1)); }, escapeRegex("Error: Index '7' out of bounds.") },
		{ [](MapDefinition &map) { map.getLevel(0).setFloorReplacementChasmDefID(-1); }, escapeRegex("Error: Index '-1' out of bounds.") },
		{ [](MapDefinition &map) { map.getSubDefinition().type = MapType::None; }, escapeRegex("Error: Not implemented: -1") },
		{ [](MapDefinition &map) { map.getSubDefinition().type = MapType::Wilderness; }, assertionPattern("levelWidth == Chunk::WIDTH") },
		{ [](MapDefinition &map) { map.getSubDefinition().type = MapType::City; map.getLevel(0).init(0, 3, 64); },
			assertionPattern("bufferSize > 0") }
	};

	for (const Case &c : cases)
	{
		MapDefinition map;
		initPrefabInterior(map);
		c.breakMap(map);
		VoxelChunkManager manager;
		EXPECT_EXIT(spawnAndPopulate(manager, map, Int2(0, 0)), testing::ExitedWithCode(1), c.pattern);
	}
}
