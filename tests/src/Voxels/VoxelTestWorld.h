#ifndef VOXEL_TEST_WORLD_H
#define VOXEL_TEST_WORLD_H

#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Voxels/VoxelChunkManager.h"
#include "World/LevelDefinition.h"
#include "World/LevelInfoDefinition.h"
#include "World/MapDefinition.h"
#include "World/MeshLibrary.h"

// Synthetic levels built straight into the level model, for the voxel chunk tests.
namespace VoxelTest
{
	inline const MeshLibrary &getShippedMeshes()
	{
		static MeshLibrary library;
		static bool loaded = false;
		if (!loaded)
		{
			const std::string path = std::string(GREYVAULT_SOURCE_DIR) + "/data/meshes/";
			loaded = library.init(path.c_str());
		}

		return library;
	}

	// The sets every test level info holds, in this order; a set's shape, texture, shading and traits
	// share one ID.
	enum SetID
	{
		AIR = 0,
		FLOOR = 1,
		WALL = 2,
		CEILING = 3,
		CHASM = 4, // Dry.
		DOOR = 5,
		RAISED = 6,
		GLASS_WALL = 7, // A wall drawn alpha-tested.
		WET_CHASM = 8, // The floor replacement.
		SET_COUNT = 9
	};

	enum ChasmDefID
	{
		WET_CHASM_DEF = 0, // The floor replacement's.
		DRY_CHASM_DEF = 1,
		DRY_CHASM_DEF_COPY = 2 // Equal to the dry one.
	};

	inline VoxelShapeDefinition makeShape(DovraVoxelType voxelType, double yOffset = 0.0, double height = 1.0)
	{
		DovraShapeInitCache cache;
		cache.voxelType = voxelType;
		cache.boxYOffset = yOffset;
		cache.boxHeight = height;
		VoxelShapeDefinition shape;
		shape.initBoxFromClassic(cache, VoxelShapeScaleType::ScaledFromMin, 1.0, getShippedMeshes());
		return shape;
	}

	// Three fragment shaders, enough for every texture slot of the shipped meshes.
	inline VoxelShadingDefinition makeShading(FragmentShaderType fragmentShaderType)
	{
		VoxelShadingDefinition shading;
		shading.setVertexShaderType(VertexShaderType::Basic);
		for (int i = 0; i < VoxelShadingDefinition::MAX_FRAGMENT_SHADERS; i++)
		{
			shading.addFragmentShaderType(fragmentShaderType);
		}

		return shading;
	}

	inline VoxelTraitsDefinition makeTraits(DovraVoxelType voxelType)
	{
		VoxelTraitsDefinition traits;
		switch (voxelType)
		{
		case DovraVoxelType::None:
			break;
		case DovraVoxelType::Floor:
			traits.initFloor(false);
			break;
		case DovraVoxelType::Chasm:
			traits.initChasm(DovraChasmType::Dry);
			break;
		case DovraVoxelType::TransparentWall:
			traits.initTransparentWall(true);
			break;
		default:
			traits.initGeneral(voxelType);
			break;
		}

		return traits;
	}

	inline void addSet(LevelInfoDefinition &info, int expectedID, DovraVoxelType voxelType,
		FragmentShaderType fragmentShaderType = FragmentShaderType::Opaque, double yOffset = 0.0, double height = 1.0)
	{
		VoxelTextureDefinition texture;
		texture.addTextureAsset(TextureAsset("SET" + std::to_string(expectedID) + ".IMG"));
		ASSERT_EQ(info.addVoxelShapeDef(makeShape(voxelType, yOffset, height)), expectedID);
		ASSERT_EQ(info.addVoxelTextureDef(std::move(texture)), expectedID);
		ASSERT_EQ(info.addVoxelShadingDef(makeShading(fragmentShaderType)), expectedID);
		ASSERT_EQ(info.addVoxelTraitsDef(makeTraits(voxelType)), expectedID);
	}

	inline VoxelChasmDefinition makeChasmDef(DovraChasmType chasmType)
	{
		const TextureAsset frames[] = { TextureAsset("WATERANI.RCI", 0), TextureAsset("WATERANI.RCI", 1) };
		VoxelChasmDefinition chasmDef;
		chasmDef.initClassic(chasmType, TextureAsset("CHASMWAL.IMG"), Span<const TextureAsset>(frames, 2));
		return chasmDef;
	}

	// Every set of SetID, three chasm definitions, and doors that close with either sound rule.
	inline void initLevelInfo(LevelInfoDefinition &info, bool withCeiling = true)
	{
		info.init(1.0, getShippedMeshes());
		addSet(info, FLOOR, DovraVoxelType::Floor);
		addSet(info, WALL, DovraVoxelType::Wall);
		addSet(info, CEILING, withCeiling ? DovraVoxelType::Ceiling : DovraVoxelType::Wall);
		addSet(info, CHASM, DovraVoxelType::Chasm);
		addSet(info, DOOR, DovraVoxelType::Door);
		addSet(info, RAISED, DovraVoxelType::Raised, FragmentShaderType::Opaque, 0.0, 0.5);
		addSet(info, GLASS_WALL, DovraVoxelType::Wall, FragmentShaderType::AlphaTested);
		addSet(info, WET_CHASM, DovraVoxelType::Chasm);

		EXPECT_EQ(info.addChasmDef(makeChasmDef(DovraChasmType::Wet)), WET_CHASM_DEF);
		EXPECT_EQ(info.addChasmDef(makeChasmDef(DovraChasmType::Dry)), DRY_CHASM_DEF);
		EXPECT_EQ(info.addChasmDef(makeChasmDef(DovraChasmType::Dry)), DRY_CHASM_DEF_COPY);

		VoxelDoorDefinition closesWhenShut;
		closesWhenShut.init(DovraDoorType::Swinging, "OPENDOOR.VOC", VoxelDoorCloseSoundType::OnClosed, "CLOSDOOR.VOC");
		VoxelDoorDefinition closesWhenStarting;
		closesWhenStarting.init(DovraDoorType::Sliding, "OPENSLID.VOC", VoxelDoorCloseSoundType::OnClosing, "CLOSSLID.VOC");
		EXPECT_EQ(info.addDoorDef(std::move(closesWhenShut)), 0);
		EXPECT_EQ(info.addDoorDef(std::move(closesWhenStarting)), 1);
	}

	// A level of floor at y = 0 (and ceiling at y = 2 when tall enough) with the wet chasm as floor
	// replacement.
	inline void initLevel(LevelDefinition &level, int width, int height, int depth)
	{
		level.init(width, height, depth);
		for (int z = 0; z < depth; z++)
		{
			for (int x = 0; x < width; x++)
			{
				level.setVoxel(x, 0, z, FLOOR, FLOOR, FLOOR, FLOOR);
				if (height >= 3)
				{
					level.setVoxel(x, 2, z, CEILING, CEILING, CEILING, CEILING);
				}
			}
		}

		level.setFloorReplacementShapeDefID(WET_CHASM);
		level.setFloorReplacementTextureDefID(WET_CHASM);
		level.setFloorReplacementShadingDefID(WET_CHASM);
		level.setFloorReplacementTraitsDefID(WET_CHASM);
		level.setFloorReplacementChasmDefID(WET_CHASM_DEF);
	}

	inline void setSet(LevelDefinition &level, const Int3 &voxel, int setID)
	{
		level.setVoxel(voxel.x, voxel.y, voxel.z, setID, setID, setID, setID);
	}

	inline void addChasm(LevelDefinition &level, const Int3 &voxel, int chasmDefID)
	{
		setSet(level, voxel, CHASM);
		level.addChasm(chasmDefID, voxel);
	}

	inline void addDoor(LevelDefinition &level, const Int3 &voxel, int doorDefID)
	{
		setSet(level, voxel, DOOR);
		level.addDoor(doorDefID, voxel);
	}

	// A prefab interior of one level, 96 wide, 5 high (a second storey at y = 3) and 70 deep, so it covers
	// chunk (0, 0) whole and chunks (1, 0) and (0, 1) in part.
	namespace Prefab
	{
		const Int3 WALL_A(5, 1, 5), WALL_B(6, 1, 5), UPPER_WALL(5, 3, 5), FAR_UPPER_WALL(70, 3, 8);
		const Int3 CHASM_A(20, 0, 20), CHASM_B(21, 0, 20), CHASM_C(40, 0, 40);
		const Int3 DOOR_A(10, 1, 10), DOOR_A_WALL(11, 1, 10), FAR_DOOR(90, 1, 60);
		const Int3 EXIT_A(12, 1, 12), FAR_EXIT(80, 1, 3), TRIGGER(13, 1, 13), RAISED_A(30, 1, 30);
	}

	inline void initPrefabInterior(MapDefinition &map, bool withCeiling = true)
	{
		using namespace Prefab;
		map.initLevels(1, 1);
		map.getSubDefinition().type = MapType::Interior;
		LevelInfoDefinition &info = map.getLevelInfo(0);
		initLevelInfo(info, withCeiling);

		TransitionDefinition exitDef;
		exitDef.type = TransitionType::ExitInterior;
		EXPECT_EQ(info.addTransitionDef(std::move(exitDef)), 0);

		VoxelTriggerDefinition triggerDef;
		triggerDef.text = "A cold draft.";
		EXPECT_EQ(info.addTriggerDef(std::move(triggerDef)), 0);

		LockDefinition lockDef;
		lockDef.lockLevel = 3;
		EXPECT_EQ(info.addLockDef(std::move(lockDef)), 0);
		EXPECT_EQ(info.addBuildingName("Hall of Echoes"), 0);

		LevelDefinition &level = map.getLevel(0);
		initLevel(level, 96, 5, 70);
		for (const Int3 &voxel : { WALL_A, WALL_B, UPPER_WALL, FAR_UPPER_WALL, DOOR_A_WALL })
		{
			setSet(level, voxel, WALL);
		}

		setSet(level, RAISED_A, RAISED);
		addChasm(level, CHASM_A, DRY_CHASM_DEF);
		addChasm(level, CHASM_B, DRY_CHASM_DEF);
		addChasm(level, CHASM_C, DRY_CHASM_DEF_COPY);
		addDoor(level, DOOR_A, 0);
		addDoor(level, FAR_DOOR, 1);
		level.addLock(0, DOOR_A);
		level.addTransition(0, EXIT_A);
		level.addTransition(0, FAR_EXIT);
		level.addTrigger(0, TRIGGER);
		level.addBuildingName(0, EXIT_A);
	}

	// Spawns and fills one chunk of the map's first level; returns its index.
	inline int spawnAndPopulate(VoxelChunkManager &manager, const MapDefinition &map, const Int2 &chunkPosition, int levelIndex = 0)
	{
		const int chunkIndex = manager.spawnChunk();
		manager.populateChunk(chunkIndex, chunkPosition, map.getLevel(levelIndex), map.getLevelInfoForLevel(levelIndex),
			map.getSubDefinition());
		return chunkIndex;
	}

	// The chunk's set of a voxel, back in level info IDs (a chunk ID is the level info's plus one). The
	// chunk's own air, where nothing was written, reads as CHUNK_AIR.
	constexpr int CHUNK_AIR = -1;

	inline int getSetAt(const VoxelChunk &chunk, const Int3 &voxel)
	{
		return chunk.getShapeDefID(voxel.x, voxel.y, voxel.z) - 1;
	}
}

#endif
