#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <vector>

#include "benchmark/benchmark.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Assets/ExeData.h"
#include "Assets/TextureManager.h"
#include "Entities/EntityDefinitionLibrary.h"
#include "World/LevelDefinition.h"
#include "World/LevelInfoDefinition.h"
#include "World/MapGenerationLayers.h"
#include "kit/GameTables.h"
#include "kit/LevelLayerKit.h"

namespace
{
	constexpr int LAYER_SIZE = 64;

	// A 64 x 64 interior MAP1 layer of a few dozen distinct values: walls, platforms, doors, edges and
	// diagonals scattered over air, as a dungeon level has them.
	std::vector<uint16_t> makeMap1Layer()
	{
		const uint16_t values[] = { 0x0101, 0x0202, 0x0303, 0x0102, 0x0912, 0xB002, 0xB042, 0xA142, 0xA3C3, 0xD003, 0xD103, 0x9004 };
		std::vector<uint16_t> layer(LAYER_SIZE * LAYER_SIZE, 0);
		uint32_t seed = 777;
		for (uint16_t &value : layer)
		{
			seed = (seed * 1103515245u) + 12345u;
			const uint32_t roll = (seed >> 16) % 100;
			value = (roll < 40) ? values[roll % std::size(values)] : 0;
		}

		return layer;
	}
}

// One level's MAP1 into a fresh level info: the cost is the distinct values' definitions plus a grid write
// per voxel.
static void LevelLayers_ReadMap1Interior(benchmark::State &state)
{
	TestKit::initShippedMeshLibrary();
	const INFFile inf = TestKit::makeInf({ "@FLOORS", "*CEILING 100 300", "T0.IMG", "@WALLS", "W1.IMG", "*BOXSIDE 2", "W2.IMG",
		"*BOXCAP 0", "W3.IMG", "@SOUND", "a.voc 5", "b.voc 6", "c.voc 14" });
	const std::vector<uint16_t> layer = makeMap1Layer();
	const Span2D<const uint16_t> map1(layer.data(), LAYER_SIZE, LAYER_SIZE);
	ExeData exeData;
	for (size_t i = 0; i < exeData.raisedPlatforms.boxArrays.size(); i++)
	{
		exeData.raisedPlatforms.boxArrays[i] = static_cast<uint16_t>(16 + (i * 4));
	}

	EntityDefinitionLibrary entityDefLibrary;
	TextureManager textureManager;

	for (auto _ : state)
	{
		LevelDefinition levelDef;
		levelDef.init(LAYER_SIZE, 3, LAYER_SIZE);
		LevelInfoDefinition levelInfoDef;
		levelInfoDef.init(100.0 / 128.0);
		MapGeneration::VoxelMappingCache voxelMappings;
		MapGeneration::EntityMappingCache entityMappings;
		MapGeneration::TransitionMappingCache transitionMappings;
		MapGeneration::DoorMappingCache doorMappings;
		MapGeneration::readDovraMAP1(map1, MapType::Interior, DovraInteriorType::Dungeon, std::nullopt, std::nullopt, std::nullopt,
			std::nullopt, nullptr, std::nullopt, inf, TestKit::getCharacterClassLibrary(), entityDefLibrary,
			BinaryAssetLibrary::getInstance(), exeData, textureManager, &levelDef, &levelInfoDef, &voxelMappings, &entityMappings,
			&transitionMappings, &doorMappings);
		benchmark::DoNotOptimize(levelInfoDef.getVoxelShapeDefCount());
	}

	state.SetItemsProcessed(state.iterations() * LAYER_SIZE * LAYER_SIZE);
}

BENCHMARK(LevelLayers_ReadMap1Interior)->Unit(benchmark::kMicrosecond);
