#include <algorithm>
#include <string>
#include <vector>

#include "DovraCityUtils.h"
#include "MapDefinition.h"
#include "MapGeneration.h"
#include "MapGenerationCityInfo.h"
#include "MapGenerationLayers.h"
#include "MapGenerationLibraries.h"

#include "Assets/ExeData.h"
#include "Assets/INFFile.h"
#include "Assets/MIFFile.h"
#include "Assets/MIFUtils.h"
#include "Math/DovraRandom.h"
#include "Sky/SkyGeneration.h"
#include "Sky/SkyGenerationExteriorInfo.h"

#include "debug/Debug.h"

// City maps: the template, its generated blocks and palace gate, read into one level with building names.

namespace
{
	constexpr int CITY_LEVEL_HEIGHT = 6;

	bool isPrefabEntrance(const TransitionDefinition &transitionDef)
	{
		return (transitionDef.type == TransitionType::EnterInterior) &&
		       (transitionDef.interiorGenType == TransitionDefinition::InteriorGenType::Prefab);
	}

	// Every mages guild shares the one name the executable gives them.
	void nameMagesGuilds(const ExeData &exeData, LevelDefinition &levelDef, LevelInfoDefinition &levelInfoDef)
	{
		std::vector<Int3> voxels;
		for (const LevelTransitionPlacementDefinition &placement : levelDef.getTransitionPlacements())
		{
			const TransitionDefinition &transitionDef = levelInfoDef.getTransitionDef(placement.id);
			if (isPrefabEntrance(transitionDef) && (transitionDef.prefab.interiorType == static_cast<int>(DovraInteriorType::MagesGuild)))
			{
				std::copy_if(placement.voxels.begin(), placement.voxels.end(), std::back_inserter(voxels),
				             [](const Int3 &voxel) { return voxel.y == 1; });
			}
		}

		if (voxels.empty())
		{
			return;
		}

		// In the order a walk over the level's columns meets them, X outer.
		std::sort(voxels.begin(), voxels.end(), [](const Int3 &a, const Int3 &b) { return (a.x != b.x) ? (a.x < b.x) : (a.z < b.z); });
		voxels.erase(std::unique(voxels.begin(), voxels.end()), voxels.end());

		const int buildingNameID = levelInfoDef.addBuildingName(std::string(exeData.cityGeneration.magesGuildMenuName));
		for (const Int3 &voxel : voxels)
		{
			levelDef.addBuildingName(buildingNameID, voxel);
		}
	}

	// An entrance takes the name of the first building whose voxels it shares.
	void nameEntranceInteriors(const LevelDefinition &levelDef, LevelInfoDefinition &levelInfoDef)
	{
		for (const LevelTransitionPlacementDefinition &placement : levelDef.getTransitionPlacements())
		{
			if (!isPrefabEntrance(levelInfoDef.getTransitionDef(placement.id)))
			{
				continue;
			}

			bool named = false;
			for (const Int3 &voxel : placement.voxels)
			{
				for (const LevelBuildingNamePlacementDefinition &buildingPlacement : levelDef.getBuildingNamePlacements())
				{
					if (std::find(buildingPlacement.voxels.begin(), buildingPlacement.voxels.end(), voxel) !=
					    buildingPlacement.voxels.end())
					{
						levelInfoDef.setTransitionDisplayName(placement.id,
						                                      std::string(levelInfoDef.getBuildingName(buildingPlacement.id)));
						named = true;
						break;
					}
				}

				if (named)
				{
					break;
				}
			}
		}
	}

	bool buildCity(MapDefinition &mapDef, const MapGenerationCityInfo &cityInfo, const SkyGenerationExteriorInfo &skyInfo,
	               TextureManager &textureManager, const MapGenerationLibraries &libraries)
	{
		MIFFile mif;
		if (!mif.init(cityInfo.mifName.c_str()))
		{
			DebugLogErrorFormat("Couldn't init .MIF file \"%s\".", cityInfo.mifName.c_str());
			return false;
		}

		if (mif.getLevelCount() == 0)
		{
			DebugLogErrorFormat("City template \"%s\" has no level.", cityInfo.mifName.c_str());
			return false;
		}

		const std::string infName =
		    DovraCityUtils::makeCityInfName(static_cast<DovraClimateType>(skyInfo.climateType), skyInfo.weatherType);
		INFFile inf;
		if (!inf.init(infName.c_str()))
		{
			DebugLogErrorFormat("Couldn't init .INF file \"%s\".", infName.c_str());
			return false;
		}

		mapDef.initLevels(1, 1);
		mapDef.initSkies(1, 1);
		LevelDefinition &levelDef = mapDef.getLevel(0);
		LevelInfoDefinition &levelInfoDef = mapDef.getLevelInfo(0);
		levelDef.init(mif.getDepth(), CITY_LEVEL_HEIGHT, mif.getWidth());
		levelInfoDef.init(static_cast<double>(inf.getCeiling().height) / MIFUtils::CLASSIC_UNITS_PER_VOXEL);

		Buffer2D<uint16_t> flor(mif.getWidth(), mif.getDepth()), map1(mif.getWidth(), mif.getDepth()), map2(mif.getWidth(), mif.getDepth());
		flor.fill(0);
		map1.fill(0);
		map2.fill(0);
		DovraCityUtils::writeSkeleton(mif.getLevel(0), flor, map1, map2);

		DovraRandom random(cityInfo.citySeed);
		if (!cityInfo.premade)
		{
			if (!DovraCityUtils::generateCity(cityInfo.blocksPerSide, Span<const uint8_t>(cityInfo.reservedBlocks), cityInfo.blockOrigin,
			                                  random, libraries.cityBlockMifs, flor, map1, map2))
			{
				DebugLogErrorFormat("Couldn't generate the blocks of city \"%s\".", cityInfo.mifName.c_str());
				return false;
			}
		}

		DovraCityUtils::revisePalaceGraphics(map1);

		MapGeneration::VoxelMappingCache floorMappings, map1Mappings, map2Mappings;
		MapGeneration::EntityMappingCache entityMappings;
		MapGeneration::ChasmMappingCache chasmMappings;
		MapGeneration::TransitionMappingCache transitionMappings;
		MapGeneration::DoorMappingCache doorMappings;
		MapGeneration::readDovraFLOR(flor, MapType::City, std::nullopt, cityInfo.rulerIsMale, inf, *libraries.charClassLibrary,
		                             *libraries.entityDefLibrary, *libraries.binaryAssetLibrary, *libraries.exeData, textureManager,
		                             &levelDef, &levelInfoDef, &floorMappings, &entityMappings, &chasmMappings);
		MapGeneration::readDovraMAP1(map1, MapType::City, std::nullopt, cityInfo.rulerSeed, cityInfo.rulerIsMale,
		                             cityInfo.palaceIsMainQuestDungeon, cityInfo.cityType, nullptr, std::nullopt, inf,
		                             *libraries.charClassLibrary, *libraries.entityDefLibrary, *libraries.binaryAssetLibrary,
		                             *libraries.exeData, textureManager, &levelDef, &levelInfoDef, &map1Mappings, &entityMappings,
		                             &transitionMappings, &doorMappings);
		MapGeneration::readDovraMAP2(map2, inf, &levelDef, &levelInfoDef, &map2Mappings);

		// Taverns go on from the state block placement left.
		const LocationCityMainQuestTempleOverride *templeOverride =
		    cityInfo.mainQuestTempleOverride.has_value() ? &(*cityInfo.mainQuestTempleOverride) : nullptr;
		MapGeneration::generateDovraCityBuildingNames(cityInfo.citySeed, cityInfo.provinceID, cityInfo.coastal, cityInfo.typeName,
		                                              templeOverride, random, *libraries.exeData, libraries.npcNameGenerator, levelDef,
		                                              levelInfoDef);
		nameMagesGuilds(*libraries.exeData, levelDef, levelInfoDef);
		nameEntranceInteriors(levelDef, levelInfoDef);

		SkyGeneration::generateExteriorSky(skyInfo, *libraries.exeData, textureManager, &mapDef.getSky(0), &mapDef.getSkyInfo(0));
		mapDef.initStartPoints(mif);
		mapDef.setStartLevelIndex(0);
		return true;
	}
} // namespace

bool MapDefinition::initCity(const MapGenerationCityInfo &info, const SkyGenerationExteriorInfo &skyInfo, TextureManager &textureManager,
                             const MapGenerationLibraries &libraries)
{
	this->subDefinition.type = MapType::City;
	if (!buildCity(*this, info, skyInfo, textureManager, libraries))
	{
		this->clear();
		this->subDefinition.type = MapType::City;
		return false;
	}

	return true;
}

bool MapDefinition::initCity(const MapGenerationCityInfo &info, const SkyGenerationExteriorInfo &skyInfo, TextureManager &textureManager)
{
	return this->initCity(info, skyInfo, textureManager, MapGenerationLibraries::makeProcessWide());
}
