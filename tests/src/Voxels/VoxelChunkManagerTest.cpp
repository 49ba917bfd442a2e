#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "gtest/gtest.h"

#include "VoxelTestWorld.h"
#include "../World/WorldTestUtils.h"

#include "World/ChunkManager.h"

#include "debug/Debug.h"

using namespace VoxelTest;
using WorldTest::escapeRegex;

namespace
{
	using DoorState = VoxelDoorAnimationInstance::StateType;

	struct PlayedSound
	{
		std::string filename;
		Double3 position;
	};

	// The chunk framework and the voxel chunks driven frame by frame, as the game loop does.
	struct VoxelWorld
	{
		MapDefinition map;
		ChunkManager chunkManager;
		VoxelChunkManager voxels;
		std::vector<PlayedSound> sounds;
		CoordDouble3 eye;
		int chunkDistance = 1;

		void setEye(const Double3 &worldPoint)
		{
			const Int2 chunk(static_cast<int>(std::floor(worldPoint.x / 64.0)), static_cast<int>(std::floor(worldPoint.z / 64.0)));
			this->eye = CoordDouble3(chunk, Double3(worldPoint.x - (chunk.x * 64.0), worldPoint.y, worldPoint.z - (chunk.y * 64.0)));
		}

		// The voxel tick of one frame; the chunk square follows the eye.
		void tick(double dt)
		{
			this->chunkManager.update(this->eye.chunk, this->chunkDistance);
			this->voxels.update(dt, this->chunkManager.getNewChunkPositions(), this->chunkManager.getFreedChunkPositions(),
				this->eye, 1.0, 0, this->map,
				[this](const std::string &filename, const Double3 &position) { this->sounds.push_back({ filename, position }); });
		}

		void endFrame()
		{
			this->voxels.cleanUp();
			this->chunkManager.cleanUp();
		}

		void frame(double dt)
		{
			this->tick(dt);
			this->endFrame();
		}

		VoxelChunk &chunkAt(const Int2 &position)
		{
			return this->voxels.getChunkAtPosition(position);
		}
	};

	std::vector<Int3> sorted(std::vector<Int3> values)
	{
		std::sort(values.begin(), values.end(), [](const Int3 &a, const Int3 &b)
		{
			return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
		});

		return values;
	}

	std::vector<Int3> toVector(Span<const Int3> span)
	{
		return sorted(std::vector<Int3>(span.begin(), span.end()));
	}

	bool contains(Span<const Int3> span, const Int3 &voxel)
	{
		return std::find(span.begin(), span.end(), voxel) != span.end();
	}

	VoxelDoorAnimationInstance makeOpeningDoor(const Int3 &voxel)
	{
		VoxelDoorAnimationInstance inst;
		inst.initOpening(voxel.x, voxel.y, voxel.z, 1.3);
		return inst;
	}

	VoxelFadeAnimationInstance makeFade(const Int3 &voxel)
	{
		VoxelFadeAnimationInstance inst;
		inst.init(voxel.x, voxel.y, voxel.z, 1.0);
		return inst;
	}

	const VoxelDoorAnimationInstance &getDoorAnim(const VoxelChunk &chunk, const Int3 &voxel)
	{
		const int index = chunk.tryGetDoorAnimInstIndex(voxel.x, voxel.y, voxel.z);
		EXPECT_GE(index, 0);
		return chunk.getDoorAnimInsts()[std::max(index, 0)];
	}

	const VoxelChasmWallInstance *findChasmWall(const VoxelChunk &chunk, const Int3 &voxel)
	{
		const int index = chunk.tryGetChasmWallInstIndex(voxel.x, voxel.y, voxel.z);
		return (index >= 0) ? &chunk.getChasmWallInsts()[index] : nullptr;
	}

	// An interior two chunks wide with chasms against the border between them.
	void initTwoChunkInterior(MapDefinition &map)
	{
		map.initLevels(1, 1);
		map.getSubDefinition().type = MapType::Interior;
		initLevelInfo(map.getLevelInfo(0));
		LevelDefinition &level = map.getLevel(0);
		initLevel(level, 128, 3, 64);
		addChasm(level, Int3(63, 0, 5), DRY_CHASM_DEF);
		addChasm(level, Int3(64, 0, 9), DRY_CHASM_DEF);
	}
}

TEST(VoxelChunkManager, FollowsTheChunkSquareAsThePlayerMoves)
{
	VoxelWorld world;
	initPrefabInterior(world.map);
	world.setEye(Double3(32.5, 1.5, 32.5));
	world.tick(0.0);
	ASSERT_EQ(world.voxels.getChunkCount(), 9);
	for (const Int2 &position : world.chunkManager.getActiveChunkPositions())
	{
		EXPECT_EQ(world.voxels.getChunkAtPosition(position).getPosition(), position);
	}

	EXPECT_EQ(getSetAt(world.chunkAt(Int2(0, 0)), Prefab::WALL_A), WALL);
	world.endFrame();
	EXPECT_EQ(world.chunkAt(Int2(0, 0)).getDirtyShapeDefPositions().getCount(), 0);

	// One chunk east: the west column is dropped, the east column filled; nothing stays pooled.
	world.setEye(Double3(96.5, 1.5, 32.5));
	world.tick(0.0);
	EXPECT_EQ(world.voxels.getChunkCount(), 9);
	EXPECT_EQ(world.voxels.getPooledChunkCount(), 0);
	for (int z = -1; z <= 1; z++)
	{
		EXPECT_EQ(world.voxels.tryGetChunkIndex(Int2(-1, z)), -1);
		const VoxelChunk &added = world.chunkAt(Int2(2, z));
		EXPECT_EQ(added.getDirtyShapeDefPositions().getCount(), 64 * 64 * 2);
		EXPECT_EQ(getSetAt(added, Int3(5, 0, 5)), FLOOR);
	}

	// Chunks that stayed keep their voxels and have nothing new to report.
	EXPECT_EQ(getSetAt(world.chunkAt(Int2(1, 0)), Int3(Prefab::FAR_UPPER_WALL.x - 64, 3, Prefab::FAR_UPPER_WALL.z)), WALL);
	EXPECT_EQ(world.chunkAt(Int2(1, 0)).getDirtyShapeDefPositions().getCount(), 0);
	world.endFrame();

	// A scene change recycles everything and the next tick fills the whole square again.
	world.voxels.recycleAllChunks();
	world.chunkManager.clear();
	world.tick(0.0);
	EXPECT_EQ(world.voxels.getChunkCount(), 9);
	EXPECT_EQ(world.voxels.getChasmDefCount(), 2);
}

TEST(VoxelChunkManager, WildernessChunksUseTheLevelOfTheirGridCell)
{
	VoxelWorld world;
	world.map.initLevels(2, 1);
	world.map.setLevelInfoMapping(1, 0);
	MapSubDefinition &sub = world.map.getSubDefinition();
	sub.type = MapType::Wilderness;
	sub.wild.levelDefIndices.init(64, 64);
	sub.wild.levelDefIndices.fill(0);
	sub.wild.levelDefIndices.set(1, 0, 1);
	initLevelInfo(world.map.getLevelInfo(0));
	initLevel(world.map.getLevel(0), 64, 3, 64);
	initLevel(world.map.getLevel(1), 64, 3, 64);
	setSet(world.map.getLevel(1), Int3(5, 1, 5), WALL);

	world.setEye(Double3(32.5, 1.5, 32.5));
	world.tick(0.0);
	EXPECT_EQ(getSetAt(world.chunkAt(Int2(1, 0)), Int3(5, 1, 5)), WALL);
	EXPECT_EQ(getSetAt(world.chunkAt(Int2(0, 0)), Int3(5, 1, 5)), AIR);
	EXPECT_EQ(getSetAt(world.chunkAt(Int2(-1, 0)), Int3(5, 1, 5)), AIR); // Outside the grid: level 0.
}

TEST(VoxelChunkManager, DoorsOpenStayOpenNearbyAndCloseWithTheirSounds)
{
	using namespace Prefab;
	VoxelWorld world;
	initPrefabInterior(world.map);
	world.setEye(Double3(10.5, 1.5, 8.5)); // 2 units from the door's centre.
	world.frame(0.0);

	const Int3 farDoor(FAR_DOOR.x - 64, FAR_DOOR.y, FAR_DOOR.z);
	world.chunkAt(Int2(0, 0)).addDoorAnimInst(makeOpeningDoor(DOOR_A));
	world.chunkAt(Int2(1, 0)).addDoorAnimInst(makeOpeningDoor(farDoor));

	// A zero step moves nothing but still reports the doors. The far door is beyond 3 units already, so it
	// turns to closing at once, and its kind plays the close sound right then.
	world.tick(0.0);
	EXPECT_EQ(getDoorAnim(world.chunkAt(Int2(0, 0)), DOOR_A).percentOpen, 0.0);
	EXPECT_EQ(getDoorAnim(world.chunkAt(Int2(0, 0)), DOOR_A).stateType, DoorState::Opening);
	EXPECT_TRUE(contains(world.chunkAt(Int2(0, 0)).getDirtyDoorAnimInstPositions(), DOOR_A));
	EXPECT_TRUE(contains(world.chunkAt(Int2(1, 0)).getDirtyDoorAnimInstPositions(), farDoor));
	EXPECT_EQ(getDoorAnim(world.chunkAt(Int2(1, 0)), farDoor).stateType, DoorState::Closing);
	ASSERT_EQ(world.sounds.size(), 1u);
	EXPECT_EQ(world.sounds[0].filename, "CLOSSLID.VOC");
	EXPECT_EQ(world.sounds[0].position, Double3(90.5, 1.5, 60.5));
	world.endFrame();

	world.tick(0.1);
	EXPECT_EQ(getDoorAnim(world.chunkAt(Int2(1, 0)), farDoor).stateType, DoorState::Closed);
	EXPECT_TRUE(contains(world.chunkAt(Int2(1, 0)).getPendingDoorAnimInstRemovals(), farDoor));
	world.endFrame();
	EXPECT_EQ(world.chunkAt(Int2(1, 0)).tryGetDoorAnimInstIndex(farDoor.x, farDoor.y, farDoor.z), -1);
	EXPECT_EQ(world.sounds.size(), 1u);

	// At 1.3 per second the near door is fully open after 0.77 s (here 0.8 s in all) and then stays open.
	for (int i = 0; i < 6; i++)
	{
		world.frame(0.1);
		EXPECT_EQ(getDoorAnim(world.chunkAt(Int2(0, 0)), DOOR_A).stateType, DoorState::Opening) << i;
	}

	world.frame(0.1);
	EXPECT_EQ(getDoorAnim(world.chunkAt(Int2(0, 0)), DOOR_A).stateType, DoorState::Open);
	EXPECT_EQ(getDoorAnim(world.chunkAt(Int2(0, 0)), DOOR_A).percentOpen, 1.0);
	world.frame(5.0);
	EXPECT_EQ(getDoorAnim(world.chunkAt(Int2(0, 0)), DOOR_A).stateType, DoorState::Open);

	// Walking away starts the close; this door's kind plays its sound only once shut.
	world.setEye(Double3(10.5, 1.5, 13.5));
	world.frame(0.1);
	EXPECT_EQ(getDoorAnim(world.chunkAt(Int2(0, 0)), DOOR_A).stateType, DoorState::Closing);
	EXPECT_EQ(world.sounds.size(), 1u);
	world.frame(0.5);
	EXPECT_NEAR(getDoorAnim(world.chunkAt(Int2(0, 0)), DOOR_A).percentOpen, 0.35, 1e-9);
	world.tick(0.5);
	EXPECT_EQ(getDoorAnim(world.chunkAt(Int2(0, 0)), DOOR_A).stateType, DoorState::Closed);
	ASSERT_EQ(world.sounds.size(), 2u);
	EXPECT_EQ(world.sounds[1].filename, "CLOSDOOR.VOC");
	EXPECT_EQ(world.sounds[1].position, Double3(10.5, 1.5, 10.5));
	world.endFrame();
	EXPECT_EQ(world.chunkAt(Int2(0, 0)).getDoorAnimInsts().getCount(), 0);
}

TEST(VoxelChunkManager, FinishedFadesTurnWallsToAirAndFloorsToTheFloorReplacement)
{
	using namespace Prefab;
	VoxelWorld world;
	initPrefabInterior(world.map);
	world.setEye(Double3(32.5, 1.5, 32.5));
	world.frame(0.0);

	VoxelChunk &chunk = world.chunkAt(Int2(0, 0));
	const Int3 floor(25, 0, 25);
	const Int3 floorByChasm(19, 0, 20);
	for (const Int3 &voxel : { WALL_A, EXIT_A, floor, floorByChasm })
	{
		chunk.addFadeAnimInst(makeFade(voxel));
	}

	// Half way: still there, reported as fading; a zero step changes nothing either.
	world.tick(0.5);
	EXPECT_EQ(getSetAt(chunk, WALL_A), WALL);
	EXPECT_EQ(chunk.getDirtyFadeAnimInstPositions().getCount(), 4);
	EXPECT_EQ(chunk.getDirtyShapeDefPositions().getCount(), 0);
	world.endFrame();
	world.tick(0.0);
	EXPECT_EQ(chunk.getFadeAnimInsts()[0].percentFaded, 0.5);
	EXPECT_EQ(chunk.getDirtyFadeAnimInstPositions().getCount(), 4);
	world.endFrame();

	world.tick(0.5);
	EXPECT_EQ(chunk.getDirtyFadeAnimInstPositions().getCount(), 0);
	EXPECT_EQ(chunk.getShapeDefID(WALL_A.x, WALL_A.y, WALL_A.z), 0);
	EXPECT_EQ(chunk.getTraitsDefID(WALL_A.x, WALL_A.y, WALL_A.z), 0);
	EXPECT_EQ(toVector(chunk.getDirtyShapeDefPositions()), sorted({ WALL_A, EXIT_A, floor, floorByChasm }));

	// A faded voxel loses its mappings; in-chunk face neighbours may show new faces.
	int id = -1;
	EXPECT_FALSE(chunk.tryGetTransitionDefID(EXIT_A.x, EXIT_A.y, EXIT_A.z, &id));
	EXPECT_FALSE(chunk.tryGetBuildingNameID(EXIT_A.x, EXIT_A.y, EXIT_A.z, &id));
	const Span<const Int3> faceDirty = chunk.getDirtyFaceActivationPositions();
	for (const Int3 &neighbor : { Int3(4, 1, 5), WALL_B, Int3(5, 0, 5), Int3(5, 2, 5), Int3(5, 1, 4), Int3(5, 1, 6) })
	{
		EXPECT_TRUE(contains(faceDirty, neighbor)) << neighbor.toString();
	}

	// Floors become the replacement chasm, walled in the same frame.
	EXPECT_EQ(chunk.getShapeDefID(floor.x, floor.y, floor.z), chunk.floorReplacementShapeDefID);
	EXPECT_EQ(chunk.getTraitsDefID(floor.x, floor.y, floor.z), chunk.floorReplacementTraitsDefID);
	ASSERT_TRUE(chunk.tryGetChasmDefID(floor.x, floor.y, floor.z, &id));
	EXPECT_EQ(id, chunk.floorReplacementChasmDefID);
	EXPECT_TRUE(contains(faceDirty, floor));
	const VoxelChasmWallInstance *newWall = findChasmWall(chunk, floor);
	ASSERT_NE(newWall, nullptr);
	EXPECT_EQ(newWall->getFaceCount(), 4);

	// The old chasm beside the second floor loses the wall on that side, and the new one faces it openly.
	const VoxelChasmWallInstance *oldWall = findChasmWall(chunk, CHASM_A);
	ASSERT_NE(oldWall, nullptr);
	EXPECT_TRUE(!oldWall->north && oldWall->east && !oldWall->south && oldWall->west);
	EXPECT_TRUE(contains(faceDirty, CHASM_A));
	const VoxelChasmWallInstance *besideWall = findChasmWall(chunk, floorByChasm);
	ASSERT_NE(besideWall, nullptr);
	EXPECT_FALSE(besideWall->south);

	EXPECT_EQ(chunk.getPendingFadeAnimInstRemovals().getCount(), 4);
	world.endFrame();
	EXPECT_EQ(chunk.getFadeAnimInsts().getCount(), 0);
}

TEST(VoxelChunkManager, FadedChasmLosesItsWalls)
{
	using namespace Prefab;
	VoxelWorld world;
	initPrefabInterior(world.map);
	world.setEye(Double3(32.5, 1.5, 32.5));
	world.frame(0.0);

	VoxelChunk &chunk = world.chunkAt(Int2(0, 0));
	ASSERT_NE(findChasmWall(chunk, CHASM_C), nullptr);
	chunk.addFadeAnimInst(makeFade(CHASM_C));
	world.tick(1.0);
	EXPECT_EQ(chunk.getShapeDefID(CHASM_C.x, CHASM_C.y, CHASM_C.z), 0);
	EXPECT_EQ(findChasmWall(chunk, CHASM_C), nullptr);
	EXPECT_TRUE(contains(chunk.getDirtyFaceActivationPositions(), CHASM_C));
}

TEST(VoxelChunkManager, DoorVisibilityFollowsTheEyeAndTheOpenSides)
{
	using namespace Prefab;
	struct Case
	{
		Double3 eye;
		std::vector<VoxelFacing2D> faces;
	};

	// DOOR_A has a wall on its +X side and air on the three others.
	const Case cases[] =
	{
		{ Double3(8.5, 1.5, 8.5), { VoxelFacing2D::NegativeX, VoxelFacing2D::NegativeZ } },
		{ Double3(10.5, 1.5, 10.5), { VoxelFacing2D::NegativeX, VoxelFacing2D::NegativeZ } }, // Own voxel: at or below.
		{ Double3(12.5, 1.5, 8.5), { VoxelFacing2D::NegativeZ } },
		{ Double3(8.5, 1.5, 12.5), { VoxelFacing2D::NegativeX, VoxelFacing2D::PositiveZ } },
		{ Double3(-3.5, 1.5, 70.5), { VoxelFacing2D::NegativeX, VoxelFacing2D::PositiveZ } } // Other chunk.
	};

	for (const Case &c : cases)
	{
		VoxelWorld world;
		initPrefabInterior(world.map);
		world.setEye(c.eye);
		world.tick(0.0);
		const VoxelChunk &chunk = world.chunkAt(Int2(0, 0));
		ASSERT_EQ(chunk.getDoorVisInsts().getCount(), 1);
		const VoxelDoorVisibilityInstance &inst = chunk.getDoorVisInsts()[0];
		ASSERT_EQ(inst.visibleFaceCount, static_cast<int>(c.faces.size())) << c.eye.x << ", " << c.eye.z;
		for (int i = 0; i < VoxelDoorVisibilityInstance::MAX_FACE_COUNT; i++)
		{
			const VoxelFacing2D expected = (i < static_cast<int>(c.faces.size())) ? c.faces[i] : static_cast<VoxelFacing2D>(-1);
			EXPECT_EQ(inst.visibleFaces[i], expected) << c.eye.x << ", " << c.eye.z;
		}

		EXPECT_TRUE(contains(chunk.getDirtyDoorVisInstPositions(), DOOR_A));
	}

	// Closed in on the -X and both Z sides: only the one open -X face, seen from a smaller x.
	VoxelWorld world;
	initPrefabInterior(world.map);
	setSet(world.map.getLevel(0), DOOR_A - Int3(0, 0, 1), WALL);
	setSet(world.map.getLevel(0), DOOR_A + Int3(0, 0, 1), RAISED); // Raised sides let door faces show.
	world.setEye(Double3(8.5, 1.5, 12.5));
	world.tick(0.0);
	const VoxelDoorVisibilityInstance &inst = world.chunkAt(Int2(0, 0)).getDoorVisInsts()[0];
	EXPECT_EQ(inst.visibleFaceCount, 2);
	world.endFrame();
	setSet(world.map.getLevel(0), DOOR_A + Int3(0, 0, 1), WALL);
	world.voxels.recycleAllChunks();
	world.chunkManager.clear();
	world.tick(0.0);
	const VoxelDoorVisibilityInstance &walled = world.chunkAt(Int2(0, 0)).getDoorVisInsts()[0];
	EXPECT_EQ(walled.visibleFaceCount, 1);
	EXPECT_EQ(walled.visibleFaces[0], VoxelFacing2D::NegativeX);
	EXPECT_EQ(walled.visibleFaces[1], static_cast<VoxelFacing2D>(-1));
}

TEST(VoxelChunkManager, BorderChasmWallsFollowNeighbouringChunksComingAndGoing)
{
	VoxelWorld world;
	initTwoChunkInterior(world.map);
	const Int3 borderChasm(63, 0, 5);

	// Chunk (1, 0) is out of range: no wall on that side.
	world.setEye(Double3(-32.5, 1.5, 32.5));
	world.frame(0.0);
	const VoxelChasmWallInstance *wall = findChasmWall(world.chunkAt(Int2(0, 0)), borderChasm);
	ASSERT_NE(wall, nullptr);
	EXPECT_FALSE(wall->south);

	// It comes into range: the wall appears in that same frame.
	world.setEye(Double3(32.5, 1.5, 32.5));
	world.tick(0.0);
	wall = findChasmWall(world.chunkAt(Int2(0, 0)), borderChasm);
	ASSERT_NE(wall, nullptr);
	EXPECT_TRUE(wall->north && wall->east && wall->south && wall->west);
	EXPECT_TRUE(contains(world.chunkAt(Int2(0, 0)).getDirtyFaceActivationPositions(), borderChasm));
	world.endFrame();

	// Unchanged walls report nothing.
	world.tick(0.0);
	EXPECT_EQ(world.chunkAt(Int2(0, 0)).getDirtyFaceActivationPositions().getCount(), 0);
	world.endFrame();

	// It goes again.
	world.setEye(Double3(-32.5, 1.5, 32.5));
	world.tick(0.0);
	wall = findChasmWall(world.chunkAt(Int2(0, 0)), borderChasm);
	ASSERT_NE(wall, nullptr);
	EXPECT_FALSE(wall->south);
}

TEST(VoxelChunkManager, FaceChangesReachChasmWallsInTheNeighbouringChunk)
{
	VoxelWorld world;
	initTwoChunkInterior(world.map);
	world.setEye(Double3(32.5, 1.5, 32.5));
	world.frame(0.0);

	// The fade dirties its in-chunk neighbour (63, 0, 9), whose own neighbour across the border is the
	// chasm (0, 0, 9) of chunk (1, 0); that chasm's walls don't change, but it is told to look again.
	world.chunkAt(Int2(0, 0)).addFadeAnimInst(makeFade(Int3(62, 0, 9)));
	world.tick(1.0);
	EXPECT_TRUE(contains(world.chunkAt(Int2(0, 0)).getDirtyFaceActivationPositions(), Int3(63, 0, 9)));
	const VoxelChunk &east = world.chunkAt(Int2(1, 0));
	EXPECT_EQ(toVector(east.getDirtyFaceActivationPositions()), std::vector<Int3> { Int3(0, 0, 9) });
	const VoxelChasmWallInstance *wall = findChasmWall(east, Int3(0, 0, 9));
	ASSERT_NE(wall, nullptr);
	EXPECT_EQ(wall->getFaceCount(), 4);
}

TEST(VoxelChunkManager, DoorFadedMidSwingLosesItsAnimation)
{
	using namespace Prefab;
	VoxelWorld world;
	initPrefabInterior(world.map);
	world.setEye(Double3(10.5, 1.5, 8.5));
	world.frame(0.0);

	VoxelChunk &chunk = world.chunkAt(Int2(0, 0));
	chunk.addDoorAnimInst(makeOpeningDoor(DOOR_A));
	chunk.addFadeAnimInst(makeFade(DOOR_A));
	world.frame(1.0);
	EXPECT_EQ(chunk.getShapeDefID(DOOR_A.x, DOOR_A.y, DOOR_A.z), 0);
	EXPECT_EQ(chunk.tryGetDoorAnimInstIndex(DOOR_A.x, DOOR_A.y, DOOR_A.z), -1);

	// Walking away would have closed the door; nothing is left to close.
	world.setEye(Double3(10.5, 1.5, 20.5));
	world.frame(1.0);
	world.frame(1.0);
	EXPECT_EQ(chunk.getDoorAnimInsts().getCount(), 0);
	EXPECT_TRUE(world.sounds.empty());
}

TEST(VoxelChunkManagerDeathTest, DoorAnimationWithoutDoorEndsTheProgram)
{
	Debug::setMessageBoxEnabled(false);
	VoxelWorld world;
	initPrefabInterior(world.map);
	world.setEye(Double3(32.5, 1.5, 32.5));
	world.frame(0.0);
	world.chunkAt(Int2(0, 0)).addDoorAnimInst(makeOpeningDoor(Prefab::WALL_A));
	EXPECT_EXIT(world.tick(0.1), testing::ExitedWithCode(1), escapeRegex("Expected door def ID to exist."));
}
