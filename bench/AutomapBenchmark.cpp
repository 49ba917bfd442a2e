#include <cstring>
#include <vector>

#include "benchmark/benchmark.h"

#include "Interface/AutomapUiMVC.h"
#include "Voxels/VoxelChunkManager.h"
#include "World/TransitionDefinition.h"
#include "kit/SyntheticVoxels.h"

namespace
{
	// The 3 x 3 chunks around the player, busier than any level: every fourth column a wall, every ninth a door
	// transition, chasms of the three kinds with their bridges, the rest open floor, half of it wild-wall coloured.
	class AutomapBenchWorld
	{
	public:
		VoxelChunkManager chunks;

		AutomapBenchWorld()
		{
			VoxelTraitsDefinition floor, wildFloor, wall, raised, door, dry, wet, lava;
			floor.initFloor(false);
			wildFloor.initFloor(true);
			wall.initGeneral(DovraVoxelType::Wall);
			raised.initGeneral(DovraVoxelType::Raised);
			door.initGeneral(DovraVoxelType::Door);
			dry.initChasm(DovraChasmType::Dry);
			wet.initChasm(DovraChasmType::Wet);
			lava.initChasm(DovraChasmType::Lava);
			TransitionDefinition transition;
			transition.type = TransitionType::EnterInterior;

			for (int chunkX = -1; chunkX <= 1; chunkX++)
			{
				for (int chunkZ = -1; chunkZ <= 1; chunkZ++)
				{
					VoxelChunk &chunk = this->chunks.getChunkAtIndex(this->chunks.spawnChunk());
					TestKit::initAirVoxelChunk(chunk, Int2(chunkX + 1, chunkZ + 1), 3);
					const std::vector<VoxelTraitsDefinition> kinds = { floor, wildFloor, wall, raised, door, dry, wet, lava };
					std::vector<int> ids;
					for (const VoxelTraitsDefinition &kind : kinds)
					{
						ids.push_back(chunk.addTraitsDef(VoxelTraitsDefinition(kind)));
					}

					const int transitionID = chunk.addTransitionDef(TransitionDefinition(transition));
					for (int x = 0; x < 64; x++)
					{
						for (int z = 0; z < 64; z++)
						{
							const int column = (x * 64) + z;
							const int floorID = ((column % 7) == 0) ? ids[5 + (column % 3)] : ids[column % 2];
							chunk.setTraitsDefID(x, 0, z, floorID);
							if ((column % 4) == 0)
							{
								chunk.setTraitsDefID(x, 1, z, ids[((column % 3) == 0) ? 3 : 2]);
							}

							if ((column % 9) == 0)
							{
								chunk.setTraitsDefID(x, 1, z, ids[2]);
								chunk.addTransitionDefPosition(transitionID, Int3(x, 1, z));
							}
						}
					}
				}
			}
		}
	};

	// The automap's whole picture, as opening the screen draws it. The target is under 3 ms.
	void BM_AutomapDrawMap(benchmark::State &state)
	{
		const AutomapBenchWorld world;
		AutomapUiView::MapSource source;
		source.voxelChunkManager = &world.chunks;
		source.mapType = (state.range(0) != 0) ? MapType::Wilderness : MapType::Interior;
		source.levelDims = Int2(192, 192);
		source.playerChunk = Int2(1, 1);
		source.playerVoxel = Int2(20, 30);
		Buffer2D<Color> texels(AutomapUiView::TEXTURE_SIZE, AutomapUiView::TEXTURE_SIZE);
		for (auto _ : state)
		{
			AutomapUiView::drawMap(source, texels);
			benchmark::DoNotOptimize(texels.begin());
			benchmark::ClobberMemory();
		}

		state.SetBytesProcessed(state.iterations() * AutomapUiView::TEXTURE_SIZE * AutomapUiView::TEXTURE_SIZE * sizeof(Color));
	}

	BENCHMARK(BM_AutomapDrawMap)->ArgName("wild")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

	// The baseline: clearing the picture's texels.
	void BM_AutomapMemsetBaseline(benchmark::State &state)
	{
		std::vector<Color> texels(AutomapUiView::TEXTURE_SIZE * AutomapUiView::TEXTURE_SIZE);
		for (auto _ : state)
		{
			std::memset(texels.data(), 0, texels.size() * sizeof(Color));
			benchmark::DoNotOptimize(texels.data());
			benchmark::ClobberMemory();
		}

		state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(texels.size() * sizeof(Color)));
	}

	BENCHMARK(BM_AutomapMemsetBaseline)->Unit(benchmark::kMicrosecond);
} // namespace
