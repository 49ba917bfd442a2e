#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "Assets/DovraLevelLibrary.h"
#include "Assets/ExeDataWilderness.h"
#include "Assets/MIFFile.h"
#include "Assets/RMDFile.h"
#include "Assets/TextureManager.h"
#include "Math/Vector2i.h"
#include "Sky/SkyGenerationExteriorInfo.h"
#include "Weather/WeatherType.h"
#include "World/DovraInteriorType.h"
#include "World/DovraWildUtils.h"
#include "World/LevelDefinition.h"
#include "World/LevelInfoDefinition.h"
#include "World/MapDefinition.h"
#include "World/MapDefinitionWild.h"
#include "World/MapGenerationLibraries.h"
#include "World/MapGenerationWildChunkBuildingNameInfo.h"
#include "World/MapGenerationWildInfo.h"
#include "World/MapType.h"
#include "WorldMap/DovraClimateType.h"
#include "WorldMap/LocationCityDefinition.h"
#include "kit/FuzzSupport.h"
#include "kit/LevelLayerKit.h"
#include "utilities/Buffer.h"
#include "utilities/Buffer2D.h"
#include "utilities/Span.h"

// The input is a wilderness request and the files it is built from: a flags byte (bit 0: premade city, 1: coastal,
// 2: a male ruler, 3: the palace is a main quest dungeon), the city, ruler, province and wild seeds (u32 each), the
// climate and weather, the city type, the city's blocks a side, its reserved cell count and cells and its block
// grid's origin; then the executable's five wilderness block lists (a count byte and the block numbers each), a
// count of grid cells to overwrite and for each its x, y and block number; then the city's template level file,
// the wilderness info file and the city's block file (a u16 length each), and last a count of block files (1 to 4)
// and each block file (a u16 length each), block number n being read from file (n - 1) mod count. Whatever they
// hold, the wilderness is built or refused with an error line, and a built wilderness has one level per distinct
// block of its grid, each chunk showing its grid cell's block, one level info and one sky.
namespace
{
	constexpr int MAX_LIST_LENGTH = 8;
	constexpr int MAX_GRID_CHANGES = 16;
	constexpr int MAX_BLOCK_FILES = 4;
	constexpr int BLOCK_COUNT = DovraLevelLibrary::WILDERNESS_BLOCK_COUNT;
	constexpr int BLOCKS_PER_SIDE = DovraWildUtils::WILD_BLOCKS_PER_SIDE;

	struct Context
	{
		TestKit::MapFuzzContext *map = nullptr;

		// Every block of the level library, each read again only when its file changed: reading all of them
		// for every input would cost more than the wilderness. They start blank, as from empty files.
		std::array<RMDFile, BLOCK_COUNT> blocks;
		std::array<std::vector<uint8_t>, BLOCK_COUNT> blockSources;
	};

	Context *context = nullptr;

	void readList(TestKit::FuzzInput &input, Buffer<uint8_t> &list)
	{
		const std::vector<uint8_t> values = input.readBytes(input.readU8() % (MAX_LIST_LENGTH + 1));
		list.init(static_cast<int>(values.size()));
		for (int i = 0; i < list.getCount(); i++)
		{
			list.set(i, values[static_cast<size_t>(i)]);
		}
	}

	// A block whose file doesn't read is blank, as the level library leaves it.
	void updateBlocks(const std::vector<std::vector<uint8_t>> &files)
	{
		for (int i = 0; i < BLOCK_COUNT; i++)
		{
			const std::vector<uint8_t> &file = files[static_cast<size_t>(i) % files.size()];
			std::vector<uint8_t> &source = context->blockSources[static_cast<size_t>(i)];
			if (source == file)
			{
				continue;
			}

			RMDFile &block = context->blocks[static_cast<size_t>(i)];
			const Span<const std::byte> bytes(reinterpret_cast<const std::byte *>(file.data()), static_cast<int>(file.size()));
			if (!block.initFromBytes(DovraLevelLibrary::makeWildernessBlockName(i + 1).c_str(), bytes))
			{
				block.initBlank();
			}

			source = file;
		}
	}

	void checkBuiltWild(const MapDefinition &mapDef, const MapGenerationWildInfo &info)
	{
		TestKit::checkFuzz((mapDef.getMapType() == MapType::Wilderness) && !mapDef.getStartLevelIndex().has_value());
		TestKit::checkFuzz((mapDef.getLevelInfoCount() == 1) && (mapDef.getSkyCount() == 1));
		const Buffer<uint8_t> uniqueIDs = DovraWildUtils::makeUniqueWildBlockIDs(info.wildBlockIDs);
		const int levelCount = mapDef.getLevelCount();
		TestKit::checkFuzz(levelCount == uniqueIDs.getCount());
		for (int i = 0; i < levelCount; i++)
		{
			const LevelDefinition &levelDef = mapDef.getLevel(i);
			TestKit::checkFuzz((levelDef.getWidth() == DovraWildUtils::WILD_BLOCK_SIZE) &&
			                   (levelDef.getDepth() == DovraWildUtils::WILD_BLOCK_SIZE) && (mapDef.getSkyIndexForLevel(i) == 0));
		}

		// Chunk (x, z) shows the block of grid cell (z, x).
		const MapDefinitionWild &wild = mapDef.getSubDefinition().wild;
		TestKit::checkFuzz((wild.levelDefIndices.getWidth() == BLOCKS_PER_SIDE) && (wild.levelDefIndices.getHeight() == BLOCKS_PER_SIDE) &&
		                   (wild.citySeed == info.citySeed));
		for (int z = 0; z < BLOCKS_PER_SIDE; z++)
		{
			for (int x = 0; x < BLOCKS_PER_SIDE; x++)
			{
				const int levelIndex = wild.levelDefIndices.get(x, z);
				TestKit::checkFuzz((levelIndex >= 0) && (levelIndex < levelCount) && (uniqueIDs.get(levelIndex) == info.wildBlockIDs.get(z, x)));
			}
		}

		const LevelInfoDefinition &levelInfoDef = mapDef.getLevelInfo(0);
		for (const MapGenerationWildChunkBuildingNameInfo &nameInfo : wild.buildingNameInfos)
		{
			const Int2 &chunk = nameInfo.getChunk();
			TestKit::checkFuzz((chunk.x >= 0) && (chunk.x < BLOCKS_PER_SIDE) && (chunk.y >= 0) && (chunk.y < BLOCKS_PER_SIDE));
			bool named = false;
			for (const DovraInteriorType interiorType : { DovraInteriorType::Tavern, DovraInteriorType::Temple })
			{
				const std::optional<int> nameID = nameInfo.tryGetBuildingNameID(interiorType);
				TestKit::checkFuzz(!nameID.has_value() || ((*nameID >= 0) && (*nameID < levelInfoDef.getBuildingNameCount())));
				named = named || nameID.has_value();
			}

			TestKit::checkFuzz(named);
		}
	}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
	context = new Context();
	for (RMDFile &block : context->blocks)
	{
		block.initBlank();
	}

	context->map = &TestKit::initMapFuzzTarget(argc, argv);
	std::atexit([]() { delete context; });
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	TestKit::FuzzInput input(data, size);
	const uint8_t flags = input.readU8();
	LocationCityDefinition cityDef;
	std::snprintf(cityDef.mifName, sizeof(cityDef.mifName), "%s", TestKit::FUZZ_CITY_TEMPLATE_NAME);
	cityDef.premade = (flags & 1) != 0;
	cityDef.coastal = (flags & 2) != 0;
	cityDef.rulerIsMale = (flags & 4) != 0;
	cityDef.palaceIsMainQuestDungeon = (flags & 8) != 0;
	cityDef.citySeed = input.readU32();
	cityDef.rulerSeed = input.readU32();
	cityDef.provinceSeed = input.readU32();
	cityDef.wildSeed = input.readU32();
	const TestKit::FuzzCityRequest request = TestKit::readFuzzCityRequest(input);
	cityDef.climateType = static_cast<DovraClimateType>(request.climate);
	const WeatherType weatherType = request.weatherType;
	cityDef.cityType = request.cityType;
	cityDef.blocksPerSide = request.blocksPerSide;
	const std::vector<uint8_t> &reserved = request.reservedBlocks;
	cityDef.reservedBlocks = &reserved;
	cityDef.blockOriginX = request.blockOrigin.x;
	cityDef.blockOriginY = request.blockOrigin.y;

	ExeDataWilderness lists;
	for (Buffer<uint8_t> *list : { &lists.normalBlocks, &lists.villageBlocks, &lists.dungeonBlocks, &lists.tavernBlocks, &lists.templeBlocks })
	{
		readList(input, *list);
	}

	std::optional<MapGenerationWildInfo> info = DovraWildUtils::makeCityWildInfo(cityDef, lists);
	const int gridChanges = input.readU8() % (MAX_GRID_CHANGES + 1);
	for (int i = 0; info.has_value() && (i < gridChanges); i++)
	{
		const int x = input.readU8() % BLOCKS_PER_SIDE;
		const int y = input.readU8() % BLOCKS_PER_SIDE;
		info->wildBlockIDs.set(x, y, input.readU8());
	}

	context->map->folder.writeFile(TestKit::FUZZ_CITY_TEMPLATE_NAME, input.readBytes(input.readU16()));
	context->map->folder.writeFile(DovraWildUtils::makeWildInfName(cityDef.climateType, weatherType), input.readBytes(input.readU16()));
	const std::vector<MIFFile> cityBlocks = TestKit::readFuzzCityBlocks(
	    cityDef.citySeed, cityDef.blocksPerSide, Span<const uint8_t>(reserved.data(), static_cast<int>(reserved.size())),
	    input.readBytes(input.readU16()));

	std::vector<std::vector<uint8_t>> blockFiles(1 + (input.readU8() % MAX_BLOCK_FILES));
	for (std::vector<uint8_t> &file : blockFiles)
	{
		file = input.readBytes(input.readU16());
	}

	updateBlocks(blockFiles);
	if (!info.has_value())
	{
		return 0;
	}

	SkyGenerationExteriorInfo skyInfo;
	skyInfo.init(static_cast<uint32_t>(cityDef.climateType), weatherType, false, 1, 0, cityDef.citySeed, cityDef.rulerSeed, false);
	const MapGenerationLibraries libraries =
	    TestKit::makeKitMapLibraries(Span<const MIFFile>(cityBlocks.data(), static_cast<int>(cityBlocks.size())),
	                                 Span<const RMDFile>(context->blocks.data(), BLOCK_COUNT));
	MapDefinition mapDef;
	if (!mapDef.initWild(*info, skyInfo, context->map->textureManager, libraries))
	{
		TestKit::checkFuzz(mapDef.getLevelCount() == 0);
		return 0;
	}

	checkBuiltWild(mapDef, *info);
	return 0;
}
