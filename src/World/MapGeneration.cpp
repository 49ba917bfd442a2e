#include <algorithm>
#include <vector>

#include "LevelDefinition.h"
#include "LevelInfoDefinition.h"
#include "MapGeneration.h"
#include "MapGenerationWildChunkBuildingNameInfo.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Assets/TextAssetLibrary.h"
#include "Math/DovraRandom.h"
#include "WorldMap/LocationCityMainQuestTempleOverride.h"

#include "debug/Debug.h"
#include "utilities/Span.h"
#include "utilities/String.h"

namespace
{
	constexpr int TEMPLE_KIND_COUNT = 3;

	struct NamePair
	{
		int first; // Prefix index, or the temple kind.
		int second; // Suffix index.
	};

	Span<const std::string> getTempleSuffixes(const ExeDataCityGeneration &cityGen, int templeKind)
	{
		DebugAssertIndex(templeKind, TEMPLE_KIND_COUNT);
		switch (templeKind)
		{
		case 0:
			return Span<const std::string>(cityGen.temple1Suffixes.data(), static_cast<int>(cityGen.temple1Suffixes.size()));
		case 1:
			return Span<const std::string>(cityGen.temple2Suffixes.data(), static_cast<int>(cityGen.temple2Suffixes.size()));
		default:
			return Span<const std::string>(cityGen.temple3Suffixes.data(), static_cast<int>(cityGen.temple3Suffixes.size()));
		}
	}

	std::string makeTempleName(const ExeDataCityGeneration &cityGen, int templeKind, int suffixIndex)
	{
		const Span<const std::string> suffixes = getTempleSuffixes(cityGen, templeKind);
		DebugAssertIndex(suffixIndex, suffixes.getCount());
		return cityGen.templePrefixes[templeKind] + suffixes.get(suffixIndex);
	}

	// The pair for one draw from (p, q), the upper halves of one and two generator steps.
	NamePair makePair(DovraInteriorType interiorType, uint32_t p, uint32_t q, const ExeDataCityGeneration &cityGen)
	{
		switch (interiorType)
		{
		case DovraInteriorType::Tavern:
			return { static_cast<int>(p % cityGen.tavernPrefixes.size()), static_cast<int>(q % cityGen.tavernSuffixes.size()) };
		case DovraInteriorType::Equipment:
			return { static_cast<int>(p % cityGen.equipmentPrefixes.size()), static_cast<int>(q % cityGen.equipmentSuffixes.size()) };
		default:
		{
			const int templeKind = static_cast<int>(p % TEMPLE_KIND_COUNT);
			const int suffixCount = getTempleSuffixes(cityGen, templeKind).getCount();
			return { templeKind, static_cast<int>(q % static_cast<uint32_t>(suffixCount)) };
		}
		}
	}

	bool isEntranceOfType(const TransitionDefinition &transitionDef, DovraInteriorType interiorType)
	{
		return (transitionDef.type == TransitionType::EnterInterior) &&
			(transitionDef.interiorGenType == TransitionDefinition::InteriorGenType::Prefab) &&
			(transitionDef.prefab.interiorType == static_cast<int>(interiorType));
	}

	// The first transition placement holding the voxel, or null.
	const LevelTransitionPlacementDefinition *findTransitionPlacement(const LevelDefinition &levelDef, const Int3 &voxel)
	{
		for (const LevelTransitionPlacementDefinition &placement : levelDef.getTransitionPlacements())
		{
			if (std::find(placement.voxels.begin(), placement.voxels.end(), voxel) != placement.voxels.end())
			{
				return &placement;
			}
		}

		return nullptr;
	}

	// Returns how many buildings took a repeated name after running out of draws.
	int nameCityBuildingsOfType(DovraInteriorType interiorType, int provinceID, bool coastal, std::string_view cityTypeName,
		DovraRandom &random, const ExeDataCityGeneration &cityGen, const MapGeneration::NpcNameGenerator &npcNameGenerator,
		LevelDefinition &levelDef, LevelInfoDefinition &levelInfoDef)
	{
		std::vector<int> usedKeys;
		int repeatCount = 0;
		for (int x = 0; x < levelDef.getWidth(); x++)
		{
			for (int z = 0; z < levelDef.getDepth(); z++)
			{
				const Int3 voxel(x, 1, z);
				const LevelTransitionPlacementDefinition *placement = findTransitionPlacement(levelDef, voxel);
				if ((placement == nullptr) || !isEntranceOfType(levelInfoDef.getTransitionDef(placement->id), interiorType))
				{
					continue;
				}

				NamePair pair {};
				int key = 0;
				bool isRepeat = true;
				for (int draw = 0; (draw < MapGeneration::MAX_BUILDING_NAME_DRAWS) && isRepeat; draw++)
				{
					const uint32_t state = random.getState();
					const uint32_t p = (state * DovraRandom::MULTIPLIER) >> 16;
					const uint32_t q = (state * DovraRandom::DOUBLE_STEP_MULTIPLIER) >> 16;
					random.setState(state * DovraRandom::DOUBLE_STEP_MULTIPLIER);
					pair = makePair(interiorType, p, q, cityGen);
					key = (pair.first * 256) + pair.second;
					isRepeat = std::find(usedKeys.begin(), usedKeys.end(), key) != usedKeys.end();
				}

				repeatCount += isRepeat ? 1 : 0;

				std::string name;
				if (interiorType == DovraInteriorType::Tavern)
				{
					const auto &suffixes = coastal ? cityGen.tavernMarineSuffixes : cityGen.tavernSuffixes;
					name = cityGen.tavernPrefixes[pair.first] + " " + suffixes[pair.second];
				}
				else if (interiorType == DovraInteriorType::Equipment)
				{
					name = cityGen.equipmentPrefixes[pair.first] + " " + cityGen.equipmentSuffixes[pair.second];
					String::replaceFirst(name, "%ct", std::string(cityTypeName));
					if (name.find("%ef") != std::string::npos)
					{
						DovraRandom nameRandom((static_cast<uint32_t>(x) << 16) + static_cast<uint32_t>(z));
						const Buffer<std::string> pieces = String::split(npcNameGenerator(provinceID, true, nameRandom), ' ');
						String::replaceFirst(name, "%ef", pieces.get(0));
					}

					if (name.find("%n") != std::string::npos)
					{
						DovraRandom nameRandom(static_cast<uint32_t>(x) + (static_cast<uint32_t>(z) << 16));
						String::replaceFirst(name, "%n", npcNameGenerator(provinceID, true, nameRandom));
					}
				}
				else
				{
					name = makeTempleName(cityGen, pair.first, pair.second);
				}

				const int buildingNameID = levelInfoDef.addBuildingName(std::move(name));
				levelDef.addBuildingName(buildingNameID, voxel);
				usedKeys.emplace_back(key);
			}
		}

		return repeatCount;
	}

	const LevelTransitionPlacementDefinition *findFirstEntrance(const LevelDefinition &levelDef,
		const LevelInfoDefinition &levelInfoDef, DovraInteriorType interiorType)
	{
		for (const LevelTransitionPlacementDefinition &placement : levelDef.getTransitionPlacements())
		{
			if (isEntranceOfType(levelInfoDef.getTransitionDef(placement.id), interiorType))
			{
				return &placement;
			}
		}

		return nullptr;
	}
}

void MapGeneration::generateDovraCityBuildingNames(uint32_t citySeed, int provinceID, bool coastal, std::string_view cityTypeName,
	const LocationCityMainQuestTempleOverride *mainQuestTempleOverride, DovraRandom &random, const ExeData &exeData,
	const NpcNameGenerator &npcNameGenerator, LevelDefinition &levelDef, LevelInfoDefinition &levelInfoDef)
{
	const ExeDataCityGeneration &cityGen = exeData.cityGeneration;

	// Taverns continue from the state city generation left; the other two kinds restart from the seed.
	int repeatCount = nameCityBuildingsOfType(DovraInteriorType::Tavern, provinceID, coastal, cityTypeName, random, cityGen,
		npcNameGenerator, levelDef, levelInfoDef);
	random.setState(citySeed);
	repeatCount += nameCityBuildingsOfType(DovraInteriorType::Equipment, provinceID, coastal, cityTypeName, random, cityGen,
		npcNameGenerator, levelDef, levelInfoDef);
	random.setState(citySeed);
	repeatCount += nameCityBuildingsOfType(DovraInteriorType::Temple, provinceID, coastal, cityTypeName, random, cityGen,
		npcNameGenerator, levelDef, levelInfoDef);

	// A stuck generator, or more buildings of a kind than names, gives a city whose names repeat.
	if (repeatCount > 0)
	{
		DebugLogWarningFormat("City building names from seed %u: %d of the buildings found no unused name in %d draws and repeat one.",
			citySeed, repeatCount, MapGeneration::MAX_BUILDING_NAME_DRAWS);
	}

	if (mainQuestTempleOverride != nullptr)
	{
		levelInfoDef.setBuildingNameOverride(mainQuestTempleOverride->buildingNameID,
			makeTempleName(cityGen, mainQuestTempleOverride->modifier, mainQuestTempleOverride->suffixIndex));
	}
}

void MapGeneration::generateDovraCityBuildingNames(uint32_t citySeed, int provinceID, bool coastal, std::string_view cityTypeName,
	const LocationCityMainQuestTempleOverride *mainQuestTempleOverride, DovraRandom &random,
	const BinaryAssetLibrary &binaryAssetLibrary, const TextAssetLibrary &textAssetLibrary, LevelDefinition &levelDef,
	LevelInfoDefinition &levelInfoDef)
{
	const NpcNameGenerator npcNameGenerator = [&textAssetLibrary](int raceID, bool isMale, DovraRandom &nameRandom)
	{
		return textAssetLibrary.generateNpcName(raceID, isMale, nameRandom);
	};

	MapGeneration::generateDovraCityBuildingNames(citySeed, provinceID, coastal, cityTypeName, mainQuestTempleOverride, random,
		binaryAssetLibrary.getExeData(), npcNameGenerator, levelDef, levelInfoDef);
}

void MapGeneration::generateDovraWildChunkBuildingNames(uint32_t chunkSeed, const LevelDefinition &levelDef, const ExeData &exeData,
	MapGenerationWildChunkBuildingNameInfo &buildingNameInfo, LevelInfoDefinition &levelInfoDef,
	std::unordered_map<std::string, int> &seenNames)
{
	const ExeDataCityGeneration &cityGen = exeData.cityGeneration;

	// The chunk seed isn't advanced, so the tavern and the temple draw the same p and q.
	const uint32_t p = (chunkSeed * DovraRandom::MULTIPLIER) >> 16;
	const uint32_t q = (chunkSeed * DovraRandom::DOUBLE_STEP_MULTIPLIER) >> 16;

	for (const DovraInteriorType interiorType : { DovraInteriorType::Tavern, DovraInteriorType::Temple })
	{
		if (findFirstEntrance(levelDef, levelInfoDef, interiorType) == nullptr)
		{
			continue;
		}

		std::string name;
		if (interiorType == DovraInteriorType::Tavern)
		{
			name = cityGen.tavernPrefixes[p % cityGen.tavernPrefixes.size()] + " " +
				cityGen.tavernSuffixes[q % cityGen.tavernSuffixes.size()];
		}
		else
		{
			const NamePair pair = makePair(interiorType, p, q, cityGen);
			name = makeTempleName(cityGen, pair.first, pair.second);
		}

		int buildingNameID = 0;
		const auto iter = seenNames.find(name);
		if (iter != seenNames.end())
		{
			buildingNameID = iter->second;
		}
		else
		{
			buildingNameID = levelInfoDef.addBuildingName(std::string(name));
			seenNames.emplace(std::move(name), buildingNameID);
		}

		buildingNameInfo.setBuildingNameID(interiorType, buildingNameID);
	}
}

void MapGeneration::generateDovraWildChunkBuildingNames(uint32_t chunkSeed, const LevelDefinition &levelDef,
	const BinaryAssetLibrary &binaryAssetLibrary, MapGenerationWildChunkBuildingNameInfo &buildingNameInfo,
	LevelInfoDefinition &levelInfoDef, std::unordered_map<std::string, int> &seenNames)
{
	MapGeneration::generateDovraWildChunkBuildingNames(chunkSeed, levelDef, binaryAssetLibrary.getExeData(), buildingNameInfo,
		levelInfoDef, seenNames);
}
