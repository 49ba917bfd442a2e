#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "benchmark/benchmark.h"

#include "Assets/DovraLevelLibrary.h"
#include "Assets/ExeDataWilderness.h"
#include "Assets/MIFFile.h"
#include "Math/DovraRandom.h"
#include "World/DovraCityUtils.h"
#include "World/DovraInteriorUtils.h"
#include "World/DovraWildUtils.h"
#include "kit/ByteFile.h"
#include "kit/MifWriter.h"

namespace
{
	constexpr int CITY_BLOCKS_PER_SIDE = 8; // A city-state, the largest grid.
	constexpr int CITY_SIZE = 192;          // Voxels per side of a city-state template.
	const Int2 CITY_BLOCK_ORIGIN(16, 16);

	// Every city block as a 20 x 20 one-level file, decoded in memory as the level library keeps them.
	const std::vector<MIFFile> &getCityBlockMifs()
	{
		static const std::vector<MIFFile> mifs = []()
		{
			const std::vector<std::string> names = DovraLevelLibrary::makeCityBlockMifNames();
			std::vector<MIFFile> result(names.size());
			for (size_t i = 0; i < names.size(); i++)
			{
				std::vector<uint16_t> values(20 * 20);
				for (size_t v = 0; v < values.size(); v++)
				{
					values[v] = static_cast<uint16_t>(((v % 7) == 0) ? (0x8000 | i) : 0x2D2D);
				}

				TestKit::MifWriter::Level level;
				level.addLayer("FLOR", values).addLayer("MAP1", values).addLayer("MAP2", values);
				TestKit::MifWriter writer(20, 20);
				writer.addLevel(level);
				const std::vector<uint8_t> bytes = writer.build();
				result[i].initFromBytes(names[i].c_str(), TestKit::asByteSpan(bytes));
			}

			return result;
		}();

		return mifs;
	}

	std::vector<uint8_t> makeReservedBlocks()
	{
		return { 0, 7, 56, 63, 27, 28, 35, 36 }; // Corners and the palace in the middle.
	}

	ExeDataWilderness makeWildLists()
	{
		ExeDataWilderness lists;
		lists.normalBlocks = { 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20 };
		lists.villageBlocks = { 21, 22, 23, 24, 25, 26 };
		lists.dungeonBlocks = { 27, 28, 29, 30, 31 };
		lists.tavernBlocks = { 32, 33, 34, 35 };
		lists.templeBlocks = { 36, 37, 38 };
		return lists;
	}
} // namespace

static void BM_DungeonPlan(benchmark::State &state)
{
	uint32_t seed = 1;
	for (auto _ : state)
	{
		std::optional<DovraDungeonPlan> plan = DovraInteriorUtils::makeDungeonPlan(seed++, 2, 2, true);
		benchmark::DoNotOptimize(plan);
	}
}
BENCHMARK(BM_DungeonPlan);

static void BM_CityPlan(benchmark::State &state)
{
	const std::vector<uint8_t> reserved = makeReservedBlocks();
	uint32_t seed = 0x00100020;
	for (auto _ : state)
	{
		DovraRandom random(seed++);
		std::optional<DovraCityBlockPlan> plan = DovraCityUtils::generateCityPlan(
		    CITY_BLOCKS_PER_SIDE, Span<const uint8_t>(reserved.data(), static_cast<int>(reserved.size())), random);
		benchmark::DoNotOptimize(plan);
	}
}
BENCHMARK(BM_CityPlan);

// Plan plus copying 56 blocks out of the 368 preloaded ones into a city-state's layers.
static void BM_CityBlocks(benchmark::State &state)
{
	const std::vector<MIFFile> &mifs = getCityBlockMifs();
	const std::vector<uint8_t> reserved = makeReservedBlocks();
	Buffer2D<uint16_t> flor(CITY_SIZE, CITY_SIZE), map1(CITY_SIZE, CITY_SIZE), map2(CITY_SIZE, CITY_SIZE);
	uint32_t seed = 0x00100020;
	for (auto _ : state)
	{
		DovraRandom random(seed++);
		const bool success = DovraCityUtils::generateCity(
		    CITY_BLOCKS_PER_SIDE, Span<const uint8_t>(reserved.data(), static_cast<int>(reserved.size())), CITY_BLOCK_ORIGIN, random,
		    Span<const MIFFile>(mifs.data(), static_cast<int>(mifs.size())), flor, map1, map2);
		benchmark::DoNotOptimize(success);
		map1.set(CITY_SIZE / 2, 0, 0x9000); // The template's palace entrance, outside the block grid.
		DovraCityUtils::revisePalaceGraphics(map1);
	}
}
BENCHMARK(BM_CityBlocks)->Unit(benchmark::kMicrosecond);

// Block grid, unique levels and the chunk-to-level grid of one wilderness.
static void BM_WildernessGrid(benchmark::State &state)
{
	const ExeDataWilderness lists = makeWildLists();
	uint32_t seed = 0x41424344;
	for (auto _ : state)
	{
		const std::optional<Buffer2D<uint8_t>> grid = DovraWildUtils::generateWildernessIndices(seed++, lists);
		const Buffer<uint8_t> uniqueIDs = DovraWildUtils::makeUniqueWildBlockIDs(*grid);
		Buffer2D<int> levelIndices = DovraWildUtils::makeWildLevelDefIndices(*grid, uniqueIDs);
		benchmark::DoNotOptimize(levelIndices);
	}
}
BENCHMARK(BM_WildernessGrid)->Unit(benchmark::kMicrosecond);

// The four city quarters the wilderness shows, cut from walls-only city layers.
static void BM_WildCityQuarters(benchmark::State &state)
{
	Buffer2D<uint16_t> cityFlor(CITY_SIZE, CITY_SIZE), cityMap1(CITY_SIZE, CITY_SIZE), cityMap2(CITY_SIZE, CITY_SIZE);
	cityFlor.fill(0x0101);
	cityMap1.fill(0x2D2D);
	cityMap2.fill(0);
	Buffer2D<uint16_t> flor(64, 64), map1(64, 64), map2(64, 64);
	for (auto _ : state)
	{
		DovraWildUtils::keepCityWalls(cityMap1, cityMap2);
		for (int blockNumber = 1; blockNumber <= 4; blockNumber++)
		{
			DovraWildUtils::makeWildCityBlock(blockNumber, cityFlor, cityMap1, cityMap2, flor, map1, map2);
		}

		benchmark::DoNotOptimize(map1.get());
	}
}
BENCHMARK(BM_WildCityQuarters)->Unit(benchmark::kMicrosecond);
