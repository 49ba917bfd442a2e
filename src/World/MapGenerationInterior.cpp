#include <algorithm>
#include <optional>
#include <string>

#include "DovraInteriorUtils.h"
#include "MapDefinition.h"
#include "MapGenerationDungeon.h"
#include "MapGenerationInteriorInfo.h"
#include "MapGenerationLayers.h"
#include "MapGenerationLibraries.h"

#include "Assets/INFFile.h"
#include "Assets/MIFFile.h"
#include "Assets/MIFUtils.h"
#include "Sky/SkyGeneration.h"

#include "debug/Debug.h"
#include "utilities/String.h"

// Interior maps: a prefab from one level file, or a random dungeon assembled from the block file's levels.

namespace
{
	// The readers' definition caches. A prefab starts a fresh set per level; a random dungeon keeps one set
	// for all its levels, which share one level info.
	struct InteriorReaderCaches
	{
		MapGeneration::VoxelMappingCache floorMappings, map1Mappings, map2Mappings;
		MapGeneration::EntityMappingCache entityMappings;
		MapGeneration::ChasmMappingCache chasmMappings;
		MapGeneration::TransitionMappingCache transitionMappings;
		MapGeneration::DoorMappingCache doorMappings;
		MapGeneration::LockMappingCache lockMappings;
		MapGeneration::TriggerMappingCache triggerMappings;
	};

	bool tryInitMif(const std::string &mifName, MIFFile &mif)
	{
		if (!mif.init(mifName.c_str()))
		{
			DebugLogErrorFormat("Couldn't init .MIF file \"%s\".", mifName.c_str());
			return false;
		}

		return true;
	}

	bool tryInitInf(const MIFLevel &level, INFFile &inf)
	{
		const std::string infName = String::toUppercase(level.getInfo());
		if (!inf.init(infName.c_str()))
		{
			DebugLogErrorFormat("Couldn't init .INF file \"%s\".", infName.c_str());
			return false;
		}

		return true;
	}

	// 2 + the tallest MAP2 column (a cell with bit 0x80 is 2 high, else one with bit 0x8000 is 3, else 1);
	// without MAP2, 2 in an outdoor dungeon (no ceiling) and 3 otherwise.
	int getPrefabLevelHeight(const MIFLevel &level, const INFFile &inf)
	{
		const Span2D<const uint16_t> map2 = level.getMAP2();
		if (map2.getWidth() == 0)
		{
			return inf.getCeiling().outdoorDungeon ? 2 : 3;
		}

		int tallest = 1;
		for (int y = 0; y < map2.getHeight(); y++)
		{
			for (int x = 0; x < map2.getWidth(); x++)
			{
				const uint16_t value = map2.get(x, y);
				const int height = ((value & 0x80) != 0) ? 2 : (((value & 0x8000) != 0) ? 3 : 1);
				tallest = std::max(tallest, height);
			}
		}

		return 2 + tallest;
	}

	void readInteriorLayers(const Span2D<const uint16_t> &flor, const Span2D<const uint16_t> &map1,
	                        const std::optional<DovraInteriorType> &interiorType, const std::optional<bool> &rulerIsMale,
	                        const std::optional<bool> &isArtifactDungeon, const INFFile &inf, const MapGenerationLibraries &libraries,
	                        TextureManager &textureManager, LevelDefinition &levelDef, LevelInfoDefinition &levelInfoDef,
	                        InteriorReaderCaches &caches)
	{
		MapGeneration::readDovraFLOR(flor, MapType::Interior, interiorType, rulerIsMale, inf, *libraries.charClassLibrary,
		                             *libraries.entityDefLibrary, *libraries.binaryAssetLibrary, *libraries.exeData, textureManager,
		                             &levelDef, &levelInfoDef, &caches.floorMappings, &caches.entityMappings, &caches.chasmMappings);
		MapGeneration::readDovraMAP1(map1, MapType::Interior, interiorType, std::nullopt, rulerIsMale, std::nullopt, std::nullopt, nullptr,
		                             isArtifactDungeon, inf, *libraries.charClassLibrary, *libraries.entityDefLibrary,
		                             *libraries.binaryAssetLibrary, *libraries.exeData, textureManager, &levelDef, &levelInfoDef,
		                             &caches.map1Mappings, &caches.entityMappings, &caches.transitionMappings, &caches.doorMappings);
	}

	bool initPrefab(MapDefinition &mapDef, const MapGenerationInteriorPrefabInfo &prefabInfo, TextureManager &textureManager,
	                const MapGenerationLibraries &libraries)
	{
		MIFFile mif;
		if (!tryInitMif(prefabInfo.mifName, mif))
		{
			return false;
		}

		const int levelCount = mif.getLevelCount();
		if (levelCount == 0)
		{
			DebugLogErrorFormat("\"%s\" has no levels.", prefabInfo.mifName.c_str());
			return false;
		}

		// The map starts in the entry level, which the level file reader leaves unchecked.
		const int entryLevelIndex = mif.getEntryLevelIndex();
		if (entryLevelIndex >= levelCount)
		{
			DebugLogErrorFormat("\"%s\" enters at level %d but has %d levels.", prefabInfo.mifName.c_str(), entryLevelIndex, levelCount);
			return false;
		}

		mapDef.initLevels(levelCount, levelCount);
		mapDef.initSkies(levelCount, levelCount);
		for (int levelIndex = 0; levelIndex < levelCount; levelIndex++)
		{
			const MIFLevel &level = mif.getLevel(levelIndex);
			INFFile inf;
			if (!tryInitInf(level, inf))
			{
				return false;
			}

			LevelDefinition &levelDef = mapDef.getLevel(levelIndex);
			LevelInfoDefinition &levelInfoDef = mapDef.getLevelInfo(levelIndex);
			levelDef.init(mif.getDepth(), getPrefabLevelHeight(level, inf), mif.getWidth());
			levelInfoDef.init(static_cast<double>(inf.getCeiling().height) / MIFUtils::CLASSIC_UNITS_PER_VOXEL);

			InteriorReaderCaches caches;
			readInteriorLayers(level.getFLOR(), level.getMAP1(), prefabInfo.interiorType, prefabInfo.rulerIsMale, std::nullopt, inf,
			                   libraries, textureManager, levelDef, levelInfoDef, caches);

			if (level.getMAP2().getWidth() > 0)
			{
				MapGeneration::readDovraMAP2(level.getMAP2(), inf, &levelDef, &levelInfoDef, &caches.map2Mappings);
			}
			else if (!inf.getCeiling().outdoorDungeon)
			{
				MapGeneration::readDovraCeiling(inf, &levelDef, &levelInfoDef);
			}

			for (const DovraTypes::MIFLock &lock : level.getLocks())
			{
				MapGeneration::readDovraLock(lock, inf, &levelDef, &levelInfoDef, &caches.lockMappings);
			}

			for (const DovraTypes::MIFTrigger &trigger : level.getTriggers())
			{
				MapGeneration::readDovraTrigger(trigger, inf, &levelDef, &levelInfoDef, &caches.triggerMappings);
			}

			SkyGeneration::generateInteriorSky(inf.getCeiling().outdoorDungeon, &mapDef.getSky(levelIndex), &mapDef.getSkyInfo(levelIndex));
			mapDef.setLevelInfoMapping(levelIndex, levelIndex);
			mapDef.setSkyMapping(levelIndex, levelIndex);
			mapDef.setSkyInfoMapping(levelIndex, levelIndex);
		}

		MapDefinitionInterior &interior = mapDef.getSubDefinition().interior;
		interior.interiorType = prefabInfo.interiorType;
		interior.displayName = prefabInfo.displayName;
		interior.entranceVoxelCode = prefabInfo.entranceVoxelCode;
		mapDef.initStartPoints(mif);
		mapDef.setStartLevelIndex(entryLevelIndex);
		return true;
	}

	bool initDungeon(MapDefinition &mapDef, const MapGenerationInteriorDungeonInfo &dungeonInfo, TextureManager &textureManager,
	                 const MapGenerationLibraries &libraries)
	{
		const std::optional<DovraDungeonPlan> plan = DovraInteriorUtils::makeDungeonPlan(
		    dungeonInfo.seed, dungeonInfo.widthChunkCount, dungeonInfo.heightChunkCount, dungeonInfo.isArtifactDungeon);
		if (!plan.has_value())
		{
			return false;
		}

		MIFFile mif;
		if (!tryInitMif(DovraInteriorUtils::DUNGEON_MIF_NAME, mif))
		{
			return false;
		}

		if (mif.getLevelCount() == 0)
		{
			DebugLogErrorFormat("\"%s\" has no levels.", DovraInteriorUtils::DUNGEON_MIF_NAME);
			return false;
		}

		// Every block of every level is read with the first level's info file.
		INFFile inf;
		if (!tryInitInf(mif.getLevel(0), inf))
		{
			return false;
		}

		const int levelCount = plan->getLevelCount();
		const bool outdoorDungeon = inf.getCeiling().outdoorDungeon;
		mapDef.initLevels(levelCount, 1);
		mapDef.initSkies(levelCount, levelCount);
		LevelInfoDefinition &levelInfoDef = mapDef.getLevelInfo(0);
		levelInfoDef.init(static_cast<double>(inf.getCeiling().height) / MIFUtils::CLASSIC_UNITS_PER_VOXEL);

		InteriorReaderCaches caches;
		DovraDungeonLevelLayers layers;
		for (int levelIndex = 0; levelIndex < levelCount; levelIndex++)
		{
			if (!MapGeneration::writeDovraDungeonLevel(mif, *plan, levelIndex, inf.getLevelUpIndex(), inf.getLevelDownIndex(), layers))
			{
				return false;
			}

			LevelDefinition &levelDef = mapDef.getLevel(levelIndex);
			levelDef.init(mif.getDepth() * plan->heightBlocks, outdoorDungeon ? 2 : 3, mif.getWidth() * plan->widthBlocks);
			readInteriorLayers(layers.flor, layers.map1, DovraInteriorType::Dungeon, std::nullopt, dungeonInfo.isArtifactDungeon, inf,
			                   libraries, textureManager, levelDef, levelInfoDef, caches);

			if (!outdoorDungeon)
			{
				MapGeneration::readDovraCeiling(inf, &levelDef, &levelInfoDef);
			}

			for (const DovraTypes::MIFLock &lock : layers.locks)
			{
				MapGeneration::readDovraLock(lock, inf, &levelDef, &levelInfoDef, &caches.lockMappings);
			}

			for (const DovraTypes::MIFTrigger &trigger : layers.triggers)
			{
				MapGeneration::readDovraTrigger(trigger, inf, &levelDef, &levelInfoDef, &caches.triggerMappings);
			}

			SkyGeneration::generateInteriorSky(outdoorDungeon, &mapDef.getSky(levelIndex), &mapDef.getSkyInfo(levelIndex));
			mapDef.setLevelInfoMapping(levelIndex, 0);
			mapDef.setSkyMapping(levelIndex, levelIndex);
			mapDef.setSkyInfoMapping(levelIndex, levelIndex);
		}

		MapDefinitionInterior &interior = mapDef.getSubDefinition().interior;
		interior.interiorType = DovraInteriorType::Dungeon;
		interior.displayName.clear();

		Buffer<Double2> startPoints(1);
		startPoints.set(0, plan->startPoint);
		mapDef.setStartPoints(std::move(startPoints));
		mapDef.setStartLevelIndex(0);
		return true;
	}
} // namespace

bool MapDefinition::initInterior(const MapGenerationInteriorInfo &info, TextureManager &textureManager,
                                 const MapGenerationLibraries &libraries)
{
	this->subDefinition.type = MapType::Interior;

	bool success = false;
	switch (info.type)
	{
	case MapGenerationInteriorType::Prefab:
		success = initPrefab(*this, info.prefab, textureManager, libraries);
		break;
	case MapGenerationInteriorType::Dungeon:
		success = initDungeon(*this, info.dungeon, textureManager, libraries);
		break;
	default:
		DebugCrash("Not implemented: " + std::to_string(static_cast<int>(info.type)));
	}

	if (!success)
	{
		// Half-read levels must not reach the game; only the type says what was asked for.
		this->clear();
		this->subDefinition.type = MapType::Interior;
	}

	return success;
}

bool MapDefinition::initInterior(const MapGenerationInteriorInfo &info, TextureManager &textureManager)
{
	return this->initInterior(info, textureManager, MapGenerationLibraries::makeProcessWide());
}
