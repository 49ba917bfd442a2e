#include <string>

#include <benchmark/benchmark.h>

#include "Voxels/VoxelChunkManager.h"
#include "Voxels/VoxelFaceEnableChunkManager.h"
#include "World/ChunkManager.h"
#include "World/MapDefinition.h"
#include "World/MeshLibrary.h"

// The voxel tick's own share of a frame: the voxel chunk manager (population of new chunks, the chasm
// wall border pass and door visibility) and face enabling, over an interior larger than the square.
// Standing still is the steady per-frame cost; walking one chunk per frame adds a column of
// population every frame.
namespace
{
	enum SetID { FLOOR = 1, WALL = 2, CEILING = 3, CHASM = 4, DOOR = 5 };

	const MeshLibrary &getMeshes()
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

	void addSet(LevelInfoDefinition &info, DovraVoxelType voxelType)
	{
		DovraShapeInitCache cache;
		cache.voxelType = voxelType;
		VoxelShapeDefinition shape;
		shape.initBoxFromClassic(cache, VoxelShapeScaleType::ScaledFromMin, 1.0, getMeshes());
		VoxelShadingDefinition shading;
		for (int i = 0; i < VoxelShadingDefinition::MAX_FRAGMENT_SHADERS; i++)
		{
			shading.addFragmentShaderType(FragmentShaderType::Opaque);
		}

		VoxelTraitsDefinition traits;
		if (voxelType == DovraVoxelType::Floor)
		{
			traits.initFloor(false);
		}
		else if (voxelType == DovraVoxelType::Chasm)
		{
			traits.initChasm(DovraChasmType::Dry);
		}
		else
		{
			traits.initGeneral(voxelType);
		}

		info.addVoxelShapeDef(std::move(shape));
		info.addVoxelTextureDef(VoxelTextureDefinition());
		info.addVoxelShadingDef(std::move(shading));
		info.addVoxelTraitsDef(std::move(traits));
	}

	// A 1024 x 1024 maze-like interior: walls on a grid, chasms and doors scattered, chasms on chunk
	// borders so the border pass has work.
	void initInterior(MapDefinition &map)
	{
		map.initLevels(1, 1);
		map.getSubDefinition().type = MapType::Interior;
		LevelInfoDefinition &info = map.getLevelInfo(0);
		info.init(1.0, getMeshes());
		addSet(info, DovraVoxelType::Floor);
		addSet(info, DovraVoxelType::Wall);
		addSet(info, DovraVoxelType::Ceiling);
		addSet(info, DovraVoxelType::Chasm);
		addSet(info, DovraVoxelType::Door);
		VoxelChasmDefinition chasmDef;
		chasmDef.initClassic(DovraChasmType::Dry, TextureAsset("CHASM.IMG"), Span<const TextureAsset>());
		info.addChasmDef(std::move(chasmDef));
		VoxelDoorDefinition doorDef;
		doorDef.init(DovraDoorType::Swinging, "OPEN.VOC", VoxelDoorCloseSoundType::OnClosed, "CLOSE.VOC");
		info.addDoorDef(std::move(doorDef));

		constexpr int size = 1024;
		LevelDefinition &level = map.getLevel(0);
		level.init(size, 3, size);
		level.setFloorReplacementShapeDefID(CHASM);
		level.setFloorReplacementTextureDefID(CHASM);
		level.setFloorReplacementShadingDefID(CHASM);
		level.setFloorReplacementTraitsDefID(CHASM);
		level.setFloorReplacementChasmDefID(0);
		for (int z = 0; z < size; z++)
		{
			for (int x = 0; x < size; x++)
			{
				const bool chasm = ((x % 64) == 63) && ((z % 7) == 3);
				const int floor = chasm ? CHASM : FLOOR;
				level.setVoxel(x, 0, z, floor, floor, floor, floor);
				level.setVoxel(x, 2, z, CEILING, CEILING, CEILING, CEILING);
				if (chasm)
				{
					level.addChasm(0, Int3(x, 0, z));
				}

				if (((x % 8) == 0) || ((z % 8) == 0))
				{
					const bool door = ((x % 8) == 0) && ((z % 8) == 4);
					const int set = door ? DOOR : WALL;
					level.setVoxel(x, 1, z, set, set, set, set);
					if (door)
					{
						level.addDoor(0, Int3(x, 1, z));
					}
				}
			}
		}
	}

	const MapDefinition &getMap()
	{
		static MapDefinition map;
		static bool inited = false;
		if (!inited)
		{
			initInterior(map);
			inited = true;
		}

		return map;
	}

	template<bool Walking>
	void BM_VoxelTick(benchmark::State &state)
	{
		const int distance = static_cast<int>(state.range(0));
		const MapDefinition &map = getMap();
		ChunkManager chunkManager;
		VoxelChunkManager voxels;
		VoxelFaceEnableChunkManager faces;
		Int2 center(6, 6);
		const auto frame = [&]()
		{
			chunkManager.update(center, distance);
			const CoordDouble3 eye(center, Double3(32.5, 1.5, 32.5));
			voxels.update(1.0 / 60.0, chunkManager.getNewChunkPositions(), chunkManager.getFreedChunkPositions(), eye, 1.0, 0,
				map, nullptr);
			faces.update(chunkManager.getNewChunkPositions(), chunkManager.getFreedChunkPositions(),
				chunkManager.getActiveChunkPositions(), voxels);
			voxels.cleanUp();
			chunkManager.cleanUp();
		};

		frame();
		int step = 1;
		for (auto _ : state)
		{
			if (Walking)
			{
				// Back and forth inside the level, so every frame fills a new column.
				if ((center.x + step < distance) || (center.x + step > (15 - distance)))
				{
					step = -step;
				}

				center.x += step;
			}

			frame();
		}

		state.counters["chunks"] = static_cast<double>(voxels.getChunkCount());
	}
}

BENCHMARK_TEMPLATE(BM_VoxelTick, false)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_VoxelTick, true)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);
