#include <optional>
#include <string>
#include <unordered_map>

#include "DovraWildUtils.h"
#include "LevelDefinition.h"
#include "LevelInfoDefinition.h"
#include "MapDefinition.h"
#include "MapGeneration.h"
#include "MapGenerationLayers.h"
#include "MapGenerationLibraries.h"
#include "MapGenerationWild.h"
#include "MapGenerationWildInfo.h"

#include "Assets/INFFile.h"
#include "Assets/MIFUtils.h"
#include "Sky/SkyGeneration.h"
#include "Sky/SkyGenerationExteriorInfo.h"
#include "WorldMap/LocationCityDefinition.h"
#include "WorldMap/LocationDungeonDefinition.h"

#include "debug/Debug.h"

// Wilderness maps: one level per distinct wilderness block, one level info, one sky.

namespace
{
	constexpr int WILD_LEVEL_HEIGHT = 6;

	void copyLayer(const Span2D<const uint16_t> &src, Buffer2D<uint16_t> &dst)
	{
		for (int y = 0; y < dst.getHeight(); y++)
		{
			for (int x = 0; x < dst.getWidth(); x++)
			{
				dst.set(x, y, src.get(x, y));
			}
		}
	}
} // namespace

bool MapGeneration::generateRmdWilderness(Span<const uint8_t> uniqueWildBlockIDs, const Buffer2D<int> &levelDefIndices,
                                          const LocationCityDefinition &cityDef, const INFFile &inf,
                                          const MapGenerationLibraries &libraries, TextureManager &textureManager,
                                          Span<LevelDefinition> outLevelDefs, LevelInfoDefinition &outLevelInfoDef,
                                          std::vector<MapGenerationWildChunkBuildingNameInfo> &outBuildingNameInfos)
{
	DebugAssert(uniqueWildBlockIDs.getCount() == outLevelDefs.getCount());

	constexpr int BLOCK_SIZE = DovraWildUtils::WILD_BLOCK_SIZE;
	Buffer2D<uint16_t> flor(BLOCK_SIZE, BLOCK_SIZE), map1(BLOCK_SIZE, BLOCK_SIZE), map2(BLOCK_SIZE, BLOCK_SIZE);

	// The city is generated once, the first time a city block needs it.
	std::optional<bool> hasCityLayers;
	Buffer2D<uint16_t> cityFlor, cityMap1, cityMap2;

	// Entrances of the wilderness's dungeons lead to small random dungeons seeded by the province.
	LocationDungeonDefinition wildDungeonDef;
	wildDungeonDef.seed = cityDef.provinceSeed;
	wildDungeonDef.widthChunkCount = 2;
	wildDungeonDef.heightChunkCount = 2;

	VoxelMappingCache floorMappings, map1Mappings, map2Mappings;
	EntityMappingCache entityMappings;
	ChasmMappingCache chasmMappings;
	TransitionMappingCache transitionMappings;
	DoorMappingCache doorMappings;
	for (int i = 0; i < uniqueWildBlockIDs.getCount(); i++)
	{
		const int blockNumber = uniqueWildBlockIDs.get(i);
		if ((blockNumber < 1) || (blockNumber > libraries.wildBlocks.getCount()))
		{
			DebugLogErrorFormat("Wilderness block %d isn't one of the %d loaded blocks.", blockNumber, libraries.wildBlocks.getCount());
			return false;
		}

		const RMDFile &rmd = libraries.wildBlocks.get(blockNumber - 1);
		copyLayer(rmd.getFLOR(), flor);
		copyLayer(rmd.getMAP1(), map1);
		copyLayer(rmd.getMAP2(), map2);

		if (blockNumber <= DovraWildUtils::CITY_BLOCK_COUNT)
		{
			if (!hasCityLayers.has_value())
			{
				hasCityLayers = DovraWildUtils::makeWildCityLayers(cityDef, libraries.cityBlockMifs, cityFlor, cityMap1, cityMap2);
			}

			// Without the city the block keeps its own data.
			if (*hasCityLayers)
			{
				DovraWildUtils::makeWildCityBlock(blockNumber, cityFlor, cityMap1, cityMap2, flor, map1, map2);
			}
		}

		LevelDefinition &levelDef = outLevelDefs.get(i);
		MapGeneration::readDovraFLOR(flor, MapType::Wilderness, std::nullopt, cityDef.rulerIsMale, inf, *libraries.charClassLibrary,
		                             *libraries.entityDefLibrary, *libraries.binaryAssetLibrary, *libraries.exeData, textureManager,
		                             &levelDef, &outLevelInfoDef, &floorMappings, &entityMappings, &chasmMappings);
		MapGeneration::readDovraMAP1(map1, MapType::Wilderness, std::nullopt, cityDef.rulerSeed, cityDef.rulerIsMale,
		                             cityDef.palaceIsMainQuestDungeon, cityDef.cityType, &wildDungeonDef, false, inf,
		                             *libraries.charClassLibrary, *libraries.entityDefLibrary, *libraries.binaryAssetLibrary,
		                             *libraries.exeData, textureManager, &levelDef, &outLevelInfoDef, &map1Mappings, &entityMappings,
		                             &transitionMappings, &doorMappings);
		MapGeneration::readDovraMAP2(map2, inf, &levelDef, &outLevelInfoDef, &map2Mappings);
	}

	std::unordered_map<std::string, int> seenNames;
	for (int chunkZ = 0; chunkZ < levelDefIndices.getHeight(); chunkZ++)
	{
		for (int chunkX = 0; chunkX < levelDefIndices.getWidth(); chunkX++)
		{
			MapGenerationWildChunkBuildingNameInfo buildingNameInfo(Int2(chunkX, chunkZ));
			const uint32_t chunkSeed = (static_cast<uint32_t>(chunkX) << 16) + static_cast<uint32_t>(chunkZ);
			const LevelDefinition &levelDef = outLevelDefs.get(levelDefIndices.get(chunkX, chunkZ));
			MapGeneration::generateDovraWildChunkBuildingNames(chunkSeed, levelDef, *libraries.exeData, buildingNameInfo, outLevelInfoDef,
			                                                   seenNames);
			if (buildingNameInfo.hasBuildingNameID(DovraInteriorType::Tavern) ||
			    buildingNameInfo.hasBuildingNameID(DovraInteriorType::Temple))
			{
				outBuildingNameInfos.push_back(std::move(buildingNameInfo));
			}
		}
	}

	return true;
}

namespace
{
	bool buildWild(MapDefinition &mapDef, const MapGenerationWildInfo &wildInfo, const SkyGenerationExteriorInfo &skyInfo,
	               TextureManager &textureManager, const MapGenerationLibraries &libraries)
	{
		DebugAssert(wildInfo.cityDef != nullptr);
		constexpr int BLOCKS_PER_SIDE = DovraWildUtils::WILD_BLOCKS_PER_SIDE;
		if ((wildInfo.wildBlockIDs.getWidth() != BLOCKS_PER_SIDE) || (wildInfo.wildBlockIDs.getHeight() != BLOCKS_PER_SIDE))
		{
			DebugLogErrorFormat("A wilderness needs %d x %d blocks, not %d x %d.", BLOCKS_PER_SIDE, BLOCKS_PER_SIDE,
			                    wildInfo.wildBlockIDs.getWidth(), wildInfo.wildBlockIDs.getHeight());
			return false;
		}

		const std::string infName =
		    DovraWildUtils::makeWildInfName(static_cast<DovraClimateType>(skyInfo.climateType), skyInfo.weatherType);
		INFFile inf;
		if (!inf.init(infName.c_str()))
		{
			DebugLogErrorFormat("Couldn't init .INF file \"%s\".", infName.c_str());
			return false;
		}

		const Buffer<uint8_t> uniqueIDs = DovraWildUtils::makeUniqueWildBlockIDs(wildInfo.wildBlockIDs);
		Buffer2D<int> levelDefIndices = DovraWildUtils::makeWildLevelDefIndices(wildInfo.wildBlockIDs, uniqueIDs);

		const int levelCount = uniqueIDs.getCount();
		mapDef.initLevels(levelCount, 1);
		mapDef.initSkies(1, 1);
		for (int i = 0; i < levelCount; i++)
		{
			mapDef.getLevel(i).init(DovraWildUtils::WILD_BLOCK_SIZE, WILD_LEVEL_HEIGHT, DovraWildUtils::WILD_BLOCK_SIZE);
		}

		LevelInfoDefinition &levelInfoDef = mapDef.getLevelInfo(0);
		levelInfoDef.init(static_cast<double>(inf.getCeiling().height) / MIFUtils::CLASSIC_UNITS_PER_VOXEL);

		std::vector<MapGenerationWildChunkBuildingNameInfo> buildingNameInfos;
		if (!MapGeneration::generateRmdWilderness(uniqueIDs, levelDefIndices, *wildInfo.cityDef, inf, libraries, textureManager,
		                                          Span<LevelDefinition>(&mapDef.getLevel(0), levelCount), levelInfoDef, buildingNameInfos))
		{
			return false;
		}

		SkyGeneration::generateExteriorSky(skyInfo, *libraries.exeData, textureManager, &mapDef.getSky(0), &mapDef.getSkyInfo(0));

		MapDefinitionWild &wild = mapDef.getSubDefinition().wild;
		wild.levelDefIndices = std::move(levelDefIndices);
		wild.citySeed = wildInfo.citySeed;
		wild.buildingNameInfos = std::move(buildingNameInfos);
		mapDef.setStartLevelIndex(std::nullopt);
		return true;
	}
} // namespace

bool MapDefinition::initWild(const MapGenerationWildInfo &info, const SkyGenerationExteriorInfo &skyInfo, TextureManager &textureManager,
                             const MapGenerationLibraries &libraries)
{
	this->subDefinition.type = MapType::Wilderness;
	if (!buildWild(*this, info, skyInfo, textureManager, libraries))
	{
		this->clear();
		this->subDefinition.type = MapType::Wilderness;
		return false;
	}

	return true;
}

bool MapDefinition::initWild(const MapGenerationWildInfo &info, const SkyGenerationExteriorInfo &skyInfo, TextureManager &textureManager)
{
	return this->initWild(info, skyInfo, textureManager, MapGenerationLibraries::makeProcessWide());
}
