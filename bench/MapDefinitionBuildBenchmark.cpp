#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "benchmark/benchmark.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Assets/DovraLevelLibrary.h"
#include "Assets/ExeData.h"
#include "Assets/MIFFile.h"
#include "Assets/RMDFile.h"
#include "Assets/TextureManager.h"
#include "Entities/EntityDefinitionLibrary.h"
#include "Math/DovraRandom.h"
#include "Sky/SkyGenerationExteriorInfo.h"
#include "World/DovraWildUtils.h"
#include "World/MapDefinition.h"
#include "World/MapGenerationCityInfo.h"
#include "World/MapGenerationLibraries.h"
#include "World/MapGenerationWildInfo.h"
#include "WorldMap/LocationCityDefinition.h"
#include "kit/ByteFile.h"
#include "kit/CityGenerationNames.h"
#include "kit/GameFolder.h"
#include "kit/GameTables.h"
#include "kit/InfWriter.h"
#include "kit/LevelLayerKit.h"
#include "kit/RawTileWriter.h"
#include "kit/RmdWriter.h"
#include "kit/SyntheticCity.h"

namespace
{
	// A city-state: a 176 x 176 template with an 8 x 8 block grid, every one of the 368 block files preloaded,
	// and 70 wilderness blocks shaped like the game's (ground, scattered walls, a few entrances), so that a
	// wilderness has about as many distinct levels as the game's.
	constexpr int TEMPLATE_SIZE = 176;
	constexpr int BLOCKS_PER_SIDE = 8;
	constexpr int BLOCK_ORIGIN = 8;

	std::vector<uint16_t> makeLayer(int width, int depth, uint16_t (*value)(int, int, int), int tag)
	{
		std::vector<uint16_t> values(static_cast<size_t>(width * depth));
		for (int y = 0; y < depth; y++)
		{
			for (int x = 0; x < width; x++)
			{
				values[static_cast<size_t>((y * width) + x)] = value(x, y, tag);
			}
		}

		return values;
	}

	struct MapFixture
	{
		TestKit::GameFolder folder;
		TextureManager textureManager;
		std::vector<MIFFile> cityBlockMifs;
		std::vector<RMDFile> wildBlocks;
		std::vector<uint8_t> reservedBlocks = { 0, 7, 56, 63, 27, 28, 35, 36 };
		LocationCityDefinition cityDef;
		ExeData exeData;
		ExeDataWilderness wildLists;

		MapFixture()
		{
			TestKit::initShippedMeshLibrary();
			const std::string infText = TestKit::InfWriter::writePlain(TestKit::SyntheticCity::makeInfLines());
			const std::vector<uint8_t> infBytes(infText.begin(), infText.end());
			this->folder.writeFile("TCR.INF", infBytes);
			this->folder.writeFile("TWR.INF", infBytes);
			const std::vector<uint8_t> screen(320 * 100, 7);
			this->folder.writeFile("WATERANI.RCI", TestKit::RawTileWriter::writeRci({ screen, screen }));

			// City walls around the edge, the palace entrance and gate in the middle of the north side.
			const auto templateMap1 = [](int x, int y, int) -> uint16_t
			{
				if ((y == 0) && (x == 88))
				{
					return 0x9000;
				}
				else if ((y == 3) && (x == 88))
				{
					return 0xA000;
				}

				return ((x == 0) || (y == 0) || (x == (TEMPLATE_SIZE - 1)) || (y == (TEMPLATE_SIZE - 1))) ? 0x2D2D : 0;
			};

			const auto ground = [](int, int, int) -> uint16_t { return 0x0100; };
			const auto nothing = [](int, int, int) -> uint16_t { return 0; };
			this->folder.writeFile("CITY.MIF", TestKit::SyntheticCity::writeLevelMif(
			                                       TEMPLATE_SIZE, TEMPLATE_SIZE, makeLayer(TEMPLATE_SIZE, TEMPLATE_SIZE, ground, 0),
			                                       makeLayer(TEMPLATE_SIZE, TEMPLATE_SIZE, templateMap1, 0),
			                                       makeLayer(TEMPLATE_SIZE, TEMPLATE_SIZE, nothing, 0)));

			// Each block: a house of walls with an upper storey and its entrance (the kind's *MENU) on one side.
			const std::vector<std::string> names = DovraLevelLibrary::makeCityBlockMifNames();
			this->cityBlockMifs.resize(names.size());
			for (size_t i = 0; i < names.size(); i++)
			{
				const std::vector<uint8_t> bytes = TestKit::SyntheticCity::writeBlockMif(names[i]);
				this->cityBlockMifs[i].initFromBytes(names[i].c_str(), TestKit::asByteSpan(bytes));
			}

			this->wildBlocks.resize(DovraLevelLibrary::WILDERNESS_BLOCK_COUNT);
			uint32_t noise = 12345;
			for (int b = 0; b < DovraLevelLibrary::WILDERNESS_BLOCK_COUNT; b++)
			{
				std::vector<uint16_t> flor(64 * 64, 0x0100), map1(64 * 64, 0), map2(64 * 64, 0);
				flor[0] = 0;
				for (size_t v = 0; v < map1.size(); v++)
				{
					noise = (noise * 1103515245u) + 12345u;
					if (((noise >> 16) % 100) < 3)
					{
						map1[v] = TestKit::SyntheticCity::WALL;
					}
				}

				// Taverns, temples and dungeon entrances in some blocks.
				const int blockNumber = b + 1;
				if ((blockNumber % 7) == 0)
				{
					map1[(20 * 64) + 20] = TestKit::SyntheticCity::makeWallValue(7);
				}
				else if ((blockNumber % 11) == 0)
				{
					map1[(30 * 64) + 30] = TestKit::SyntheticCity::makeWallValue(8);
				}
				else if ((blockNumber % 13) == 0)
				{
					map1[(40 * 64) + 40] = TestKit::SyntheticCity::makeWallValue(9);
				}

				const std::vector<uint8_t> bytes = TestKit::RmdWriter::writeStored(flor, map1, map2);
				this->wildBlocks[static_cast<size_t>(b)].initFromBytes("WILD.RMD", TestKit::asByteSpan(bytes));
			}

			std::snprintf(this->cityDef.mifName, sizeof(this->cityDef.mifName), "CITY.MIF");
			std::snprintf(this->cityDef.typeName, sizeof(this->cityDef.typeName), "City");
			this->cityDef.citySeed = 0x00200030;
			this->cityDef.provinceSeed = 777;
			this->cityDef.rulerSeed = 99;
			this->cityDef.blocksPerSide = BLOCKS_PER_SIDE;
			this->cityDef.blockOriginX = BLOCK_ORIGIN;
			this->cityDef.blockOriginY = BLOCK_ORIGIN;
			this->cityDef.reservedBlocks = &this->reservedBlocks;

			auto &cityGen = this->exeData.cityGeneration;
			for (auto *list : { &cityGen.tavernPrefixes, &cityGen.tavernSuffixes, &cityGen.tavernMarineSuffixes })
			{
				for (size_t i = 0; i < list->size(); i++)
				{
					(*list)[i] = "Name" + std::to_string(i);
				}
			}

			cityGen.equipmentPrefixes.fill("Equipment");
			cityGen.equipmentSuffixes.fill("Store");
			cityGen.templePrefixes.fill("Temple of ");
			cityGen.temple1Suffixes.fill("One");
			cityGen.temple2Suffixes.fill("Two");
			cityGen.temple3Suffixes.fill("Three");
			cityGen.magesGuildMenuName = "Mages Guild";
			TestKit::plantMenuMifPrefixes(this->exeData.locations);
			TestKit::plantSkyFilenames(this->exeData.locations);

			std::vector<uint8_t> normal, village, dungeon, tavern, temple;
			for (int n = 5; n <= 70; n++)
			{
				((n % 7) == 0 ? tavern : ((n % 11) == 0 ? dungeon : ((n % 13) == 0 ? temple : ((n < 50) ? normal : village))))
				    .push_back(static_cast<uint8_t>(n));
			}

			const auto toBuffer = [](const std::vector<uint8_t> &bytes)
			{
				Buffer<uint8_t> buffer(static_cast<int>(bytes.size()));
				std::copy(bytes.begin(), bytes.end(), buffer.begin());
				return buffer;
			};

			this->wildLists.normalBlocks = toBuffer(normal);
			this->wildLists.villageBlocks = toBuffer(village);
			this->wildLists.dungeonBlocks = toBuffer(dungeon);
			this->wildLists.tavernBlocks = toBuffer(tavern);
			this->wildLists.templeBlocks = toBuffer(temple);
		}

		MapGenerationLibraries makeLibraries() const
		{
			MapGenerationLibraries libraries;
			libraries.charClassLibrary = &TestKit::getCharacterClassLibrary();
			libraries.entityDefLibrary = &EntityDefinitionLibrary::getInstance();
			libraries.binaryAssetLibrary = &BinaryAssetLibrary::getInstance();
			libraries.exeData = &this->exeData;
			libraries.npcNameGenerator = [](int, bool, DovraRandom &) { return std::string("Name"); };
			libraries.cityBlockMifs = Span<const MIFFile>(this->cityBlockMifs.data(), static_cast<int>(this->cityBlockMifs.size()));
			libraries.wildBlocks = Span<const RMDFile>(this->wildBlocks.data(), static_cast<int>(this->wildBlocks.size()));
			return libraries;
		}

		SkyGenerationExteriorInfo makeSkyInfo() const
		{
			SkyGenerationExteriorInfo skyInfo;
			skyInfo.init(0, WeatherType::Overcast, false, 1, 0, this->cityDef.citySeed, 5, false);
			return skyInfo;
		}
	};
} // namespace

// initCity from the template file to the named, sky-covered level (synchronous at a scene change).
static void BM_InitCity(benchmark::State &state)
{
	MapFixture fixture;
	MapGenerationCityInfo cityInfo;
	cityInfo.init(fixture.cityDef, 0);
	const MapGenerationLibraries libraries = fixture.makeLibraries();
	const SkyGenerationExteriorInfo skyInfo = fixture.makeSkyInfo();
	for (auto _ : state)
	{
		MapDefinition mapDef;
		const bool success = mapDef.initCity(cityInfo, skyInfo, fixture.textureManager, libraries);
		benchmark::DoNotOptimize(success);
		if (!success)
		{
			state.SkipWithError("initCity failed");
			break;
		}
	}
}
BENCHMARK(BM_InitCity)->Unit(benchmark::kMillisecond);

// initWild from the wild seed's block grid to every distinct level, the city quarters and the chunk names.
static void BM_InitWild(benchmark::State &state)
{
	MapFixture fixture;
	const MapGenerationLibraries libraries = fixture.makeLibraries();
	const SkyGenerationExteriorInfo skyInfo = fixture.makeSkyInfo();
	int levelCount = 0;
	for (auto _ : state)
	{
		MapGenerationWildInfo wildInfo;
		wildInfo.wildBlockIDs = std::move(*DovraWildUtils::generateWildernessIndices(0x6F6C6F53, fixture.wildLists));
		wildInfo.cityDef = &fixture.cityDef;
		wildInfo.citySeed = fixture.cityDef.citySeed;
		MapDefinition mapDef;
		const bool success = mapDef.initWild(wildInfo, skyInfo, fixture.textureManager, libraries);
		benchmark::DoNotOptimize(success);
		if (!success)
		{
			state.SkipWithError("initWild failed");
			break;
		}

		levelCount = mapDef.getLevelCount();
	}

	state.counters["levels"] = levelCount;
}
BENCHMARK(BM_InitWild)->Unit(benchmark::kMillisecond);
