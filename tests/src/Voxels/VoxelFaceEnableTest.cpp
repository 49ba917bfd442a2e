#include <array>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "VoxelTestWorld.h"
#include "../World/WorldTestUtils.h"

#include "Voxels/VoxelFaceEnableChunkManager.h"
#include "World/ChunkManager.h"

#include "debug/Debug.h"

using namespace VoxelTest;
using WorldTest::assertionPattern;

namespace
{
	// Enabled flags in VoxelFacing3D order: +X, -X, +Y, -Y, +Z, -Z.
	using Faces = std::array<bool, 6>;

	constexpr bool ON = true;
	constexpr bool OFF = false;

	Faces getFaces(const VoxelFaceEnableChunk &chunk, const Int3 &voxel)
	{
		const VoxelFaceEnableEntry &entry = chunk.getEntry(voxel.x, voxel.y, voxel.z);
		return Faces { entry.enabledFaces[0], entry.enabledFaces[1], entry.enabledFaces[2], entry.enabledFaces[3],
			entry.enabledFaces[4], entry.enabledFaces[5] };
	}

	// An interior two chunks wide: floor at y = 0, ceiling at y = 2, and the given sets placed.
	void initInterior(MapDefinition &map, const std::vector<std::pair<Int3, int>> &sets)
	{
		map.initLevels(1, 1);
		map.getSubDefinition().type = MapType::Interior;
		initLevelInfo(map.getLevelInfo(0));
		LevelDefinition &level = map.getLevel(0);
		initLevel(level, 128, 3, 64);
		for (const auto &[voxel, set] : sets)
		{
			if (set == CHASM)
			{
				addChasm(level, voxel, DRY_CHASM_DEF);
			}
			else
			{
				setSet(level, voxel, set);
			}
		}
	}

	// Face enabling of one freshly filled chunk, computed from its population.
	struct SingleChunk
	{
		MapDefinition map;
		VoxelChunkManager voxels;
		VoxelFaceEnableChunk faces;

		explicit SingleChunk(const std::vector<std::pair<Int3, int>> &sets)
		{
			initInterior(this->map, sets);
			const VoxelChunk &voxelChunk = this->voxels.getChunkAtIndex(spawnAndPopulate(this->voxels, this->map, Int2(0, 0)));
			this->faces.init(Int2(0, 0), voxelChunk.getHeight());
			this->faces.update(voxelChunk.getDirtyShapeDefPositions(), voxelChunk);
		}
	};
}

TEST(VoxelFaceEnable, OnlyFacesHiddenByOpaqueFullNeighboursAreDisabled)
{
	const Int3 wallA(5, 1, 5), wallB(6, 1, 5), glassA(5, 1, 20), glassB(6, 1, 20), edgeWall(63, 1, 40), raisedWall(30, 1, 30),
		raised(31, 1, 30);
	SingleChunk chunk({ { wallA, WALL }, { wallB, WALL }, { glassA, GLASS_WALL }, { glassB, WALL }, { edgeWall, WALL },
		{ Int3(64, 1, 40), WALL }, { raisedWall, WALL }, { raised, RAISED } });

	struct Case
	{
		const char *what;
		Int3 voxel;
		Faces expected;
	};

	const Case cases[] =
	{
		// Walls hide each other's touching faces; the floor below and the ceiling above hide theirs too.
		{ "wall beside wall", wallA, { OFF, ON, OFF, OFF, ON, ON } },
		{ "its neighbour", wallB, { ON, OFF, OFF, OFF, ON, ON } },
		{ "floor under a wall", Int3(5, 0, 5), { ON, ON, OFF, ON, ON, ON } },
		{ "floor under air", Int3(7, 0, 5), { ON, ON, ON, ON, ON, ON } },
		{ "ceiling over a wall", Int3(5, 2, 5), { ON, ON, ON, OFF, ON, ON } },
		// An alpha-tested face hides nothing and isn't hidden.
		{ "alpha-tested wall", glassA, { ON, ON, ON, ON, ON, ON } },
		{ "wall beside it", glassB, { ON, ON, OFF, OFF, ON, ON } },
		// Other chunks are never looked at.
		{ "wall on the chunk edge", edgeWall, { ON, ON, OFF, OFF, ON, ON } },
		// Raised platforms neither hide nor are hidden.
		{ "wall beside a raised platform", raisedWall, { ON, ON, OFF, OFF, ON, ON } },
		{ "raised platform", raised, { ON, ON, ON, ON, ON, ON } },
		{ "air", Int3(7, 1, 5), { ON, ON, ON, ON, ON, ON } }
	};

	for (const Case &c : cases)
	{
		EXPECT_EQ(getFaces(chunk.faces, c.voxel), c.expected) << c.what;
	}
}

TEST(VoxelFaceEnable, ChasmsOpenUpwardsAndShowOnlyTheirWalls)
{
	// A chasm beside floor on three sides, and a chasm walled in by chasms all round.
	std::vector<std::pair<Int3, int>> sets = { { Int3(20, 0, 20), CHASM }, { Int3(21, 0, 20), CHASM } };
	for (int z = 39; z <= 41; z++)
	{
		for (int x = 39; x <= 41; x++)
		{
			sets.push_back({ Int3(x, 0, z), CHASM });
		}
	}

	SingleChunk chunk(sets);
	EXPECT_EQ(getFaces(chunk.faces, Int3(20, 0, 20)), (Faces { OFF, ON, OFF, ON, ON, ON }));
	EXPECT_EQ(getFaces(chunk.faces, Int3(21, 0, 20)), (Faces { ON, OFF, OFF, ON, ON, ON }));
	EXPECT_EQ(getFaces(chunk.faces, Int3(40, 0, 40)), (Faces { OFF, OFF, OFF, ON, OFF, OFF }));
}

TEST(VoxelFaceEnable, NewChunkShowsNothingUntilUpdated)
{
	VoxelFaceEnableChunk chunk;
	chunk.init(Int2(4, -2), 3);
	EXPECT_EQ(chunk.getPosition(), Int2(4, -2));
	for (const Int3 &voxel : { Int3(0, 0, 0), Int3(63, 2, 63), Int3(17, 1, 40) })
	{
		EXPECT_EQ(getFaces(chunk, voxel), (Faces { OFF, OFF, OFF, OFF, OFF, OFF }));
	}

	chunk.clear();
	EXPECT_EQ(chunk.getHeight(), 0);
	EXPECT_EQ(chunk.getPosition(), Int2(0, 0));
}

TEST(VoxelFaceEnable, ManagerFollowsTheVoxelChunksAndTheirChanges)
{
	MapDefinition map;
	const Int3 wallA(5, 1, 5), wallB(6, 1, 5);
	initInterior(map, { { wallA, WALL }, { wallB, WALL } });
	ChunkManager chunkManager;
	VoxelChunkManager voxels;
	VoxelFaceEnableChunkManager faces;

	const auto frame = [&](const Int2 &center, double dt)
	{
		chunkManager.update(center, 1);
		voxels.update(dt, chunkManager.getNewChunkPositions(), chunkManager.getFreedChunkPositions(),
			CoordDouble3(center, Double3(32.0, 1.5, 32.0)), 1.0, 0, map, nullptr);
		faces.update(chunkManager.getNewChunkPositions(), chunkManager.getFreedChunkPositions(),
			chunkManager.getActiveChunkPositions(), voxels);
	};

	const auto endFrame = [&]()
	{
		voxels.cleanUp();
		chunkManager.cleanUp();
	};

	frame(Int2(0, 0), 0.0);
	ASSERT_EQ(faces.getChunkCount(), 9);
	EXPECT_EQ(faces.getChunkAtPosition(Int2(-1, 1)).getHeight(), 3);
	EXPECT_EQ(getFaces(faces.getChunkAtPosition(Int2(0, 0)), wallA)[0], OFF);
	EXPECT_EQ(getFaces(faces.getChunkAtPosition(Int2(1, 0)), Int3(7, 1, 5)), (Faces { ON, ON, ON, ON, ON, ON }));
	endFrame();

	// The neighbour fades away: the face it hid comes back, through the neighbour's FaceActivation mark.
	voxels.getChunkAtPosition(Int2(0, 0)).addFadeAnimInst([&]()
	{
		VoxelFadeAnimationInstance inst;
		inst.init(wallB.x, wallB.y, wallB.z, 1.0);
		return inst;
	}());

	frame(Int2(0, 0), 1.0);
	EXPECT_EQ(getFaces(faces.getChunkAtPosition(Int2(0, 0)), wallA), (Faces { ON, ON, OFF, OFF, ON, ON }));
	EXPECT_EQ(getFaces(faces.getChunkAtPosition(Int2(0, 0)), wallB), (Faces { ON, ON, ON, ON, ON, ON }));
	endFrame();

	// Moving on recycles the dropped column and computes the new one; nothing stays pooled.
	frame(Int2(1, 0), 0.0);
	EXPECT_EQ(faces.getChunkCount(), 9);
	EXPECT_EQ(faces.getPooledChunkCount(), 0);
	EXPECT_EQ(faces.tryGetChunkIndex(Int2(-1, 0)), -1);
	EXPECT_EQ(getFaces(faces.getChunkAtPosition(Int2(2, 0)), Int3(0, 0, 0)), (Faces { ON, ON, ON, ON, ON, ON }));
	endFrame();
}

TEST(VoxelFaceEnableDeathTest, TextureSlotBeyondTheShadingEndsTheProgram)
{
	Debug::setMessageBoxEnabled(false);
	VoxelChunk voxelChunk;
	voxelChunk.init(Int2(0, 0), 2);
	voxelChunk.addShapeDef(makeShape(DovraVoxelType::None));
	voxelChunk.addShadingDef(VoxelShadingDefinition());
	const int wallID = voxelChunk.addShapeDef(makeShape(DovraVoxelType::Wall));
	VoxelShadingDefinition oneShader;
	oneShader.addFragmentShaderType(FragmentShaderType::Opaque);
	ASSERT_EQ(voxelChunk.addShadingDef(std::move(oneShader)), wallID);
	for (int y = 0; y < 2; y++)
	{
		voxelChunk.setShapeDefID(3, y, 3, wallID);
		voxelChunk.setShadingDefID(3, y, 3, wallID);
	}

	// The wall top uses the third texture slot, which this shading doesn't have.
	VoxelFaceEnableChunk chunk;
	chunk.init(Int2(0, 0), 2);
	const Int3 lower(3, 0, 3);
	EXPECT_EXIT(chunk.update(Span<const Int3>(&lower, 1), voxelChunk), testing::ExitedWithCode(1),
		assertionPattern("textureSlotIndex < shadingDef.fragmentShaderCount"));
}
