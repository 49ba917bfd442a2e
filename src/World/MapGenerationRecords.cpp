#include <iterator>
#include <string>

#include "LevelDefinition.h"
#include "LevelInfoDefinition.h"
#include "MapGenerationLayers.h"

#include "Assets/ExeData.h"
#include "Assets/INFFile.h"
#include "WorldMap/LocationDungeonDefinition.h"
#include "debug/Debug.h"
#include "utilities/String.h"

namespace
{
	// .MIF prefix index by *MENU ID; -1: no level file. Palaces (city *MENU 11 to 13) follow their own rule.
	constexpr int CITY_MENU_MIF_PREFIX_INDICES[] = { 5, 3, 6, 4, 1, 1, 1, -1, -1, 2, -1, -1, -1, -1 };
	constexpr int WILD_MENU_MIF_PREFIX_INDICES[] = { -1, 7, 1, 3, 4, 10, -1, -1, -1, -1 };

	// Prefix index of a palace by city type.
	constexpr int PALACE_MIF_PREFIX_INDICES[] = { 0, 8, 9 };

	Int3 makeVoxelFromMif(int mifX, int mifY)
	{
		// The file's rows are the level's X axis.
		return Int3(mifY, 1, mifX);
	}

	// The .MIF prefix index of a *MENU ID, or none.
	std::optional<int> getMenuMifPrefixIndex(int menuID, MapType mapType)
	{
		if (menuID == -1)
		{
			return std::nullopt;
		}

		const int *indices = nullptr;
		int count = 0;
		if (mapType == MapType::City)
		{
			indices = CITY_MENU_MIF_PREFIX_INDICES;
			count = static_cast<int>(std::size(CITY_MENU_MIF_PREFIX_INDICES));
		}
		else if (mapType == MapType::Wilderness)
		{
			indices = WILD_MENU_MIF_PREFIX_INDICES;
			count = static_cast<int>(std::size(WILD_MENU_MIF_PREFIX_INDICES));
		}
		else
		{
			DebugLogErrorFormat("Invalid map type %d.", static_cast<int>(mapType));
		}

		if ((indices == nullptr) || (menuID < 0) || (menuID >= count))
		{
			DebugLogWarningFormat("Unrecognized *MENU ID %d.", menuID);
			return std::nullopt;
		}

		const int prefixIndex = indices[menuID];
		if (prefixIndex < 0)
		{
			return std::nullopt;
		}

		return prefixIndex;
	}

	TransitionDefinition makeEnterInteriorDef(const MapGenerationTransitionInfo &transitionInfo, const Int3 &voxel,
		const std::optional<int> &menuID, const std::optional<uint32_t> &rulerSeed, const std::optional<bool> &rulerIsMale,
		const std::optional<bool> &palaceIsMainQuestDungeon, const std::optional<DovraCityType> &cityType,
		const LocationDungeonDefinition *dungeonDef, const std::optional<bool> &isArtifactDungeon, MapType mapType,
		const ExeData &exeData)
	{
		Debug::assertCondition(__FILE__, __LINE__, transitionInfo.interiorType.has_value(),
			"transitionDefGenInfo.interiorType.has_value()");
		DovraInteriorType interiorType = *transitionInfo.interiorType;
		const int interiorTypeValue = static_cast<int>(interiorType);
		if ((interiorTypeValue < 0) || (interiorTypeValue >= 10))
		{
			Debug::crash(__FILE__, __LINE__, "Unhandled return: " + std::to_string(interiorTypeValue));
		}

		TransitionDefinition def;
		def.type = TransitionType::EnterInterior;

		if (interiorType == DovraInteriorType::Dungeon)
		{
			Debug::assertCondition(__FILE__, __LINE__, dungeonDef != nullptr, "dungeonDef != nullptr");
			Debug::assertCondition(__FILE__, __LINE__, isArtifactDungeon.has_value(), "isArtifactDungeon.has_value()");
			def.interiorGenType = TransitionDefinition::InteriorGenType::Dungeon;
			def.prefab.interiorType = interiorTypeValue;
			def.dungeon.seed = dungeonDef->seed;
			def.dungeon.widthChunkCount = dungeonDef->widthChunkCount;
			def.dungeon.heightChunkCount = dungeonDef->heightChunkCount;
			def.dungeon.isArtifactDungeon = *isArtifactDungeon;
			return def;
		}

		Debug::assertCondition(__FILE__, __LINE__, menuID.has_value(), "menuID.has_value()");
		Debug::assertCondition(__FILE__, __LINE__, rulerSeed.has_value(), "rulerSeed.has_value()");
		Debug::assertCondition(__FILE__, __LINE__, palaceIsMainQuestDungeon.has_value(), "palaceIsMainQuestDungeon.has_value()");
		Debug::assertCondition(__FILE__, __LINE__, cityType.has_value(), "cityType.has_value()");

		std::optional<int> prefixIndex = getMenuMifPrefixIndex(*menuID, mapType);
		std::string mifName;
		bool isPalace = false;
		if (interiorType == DovraInteriorType::Palace)
		{
			if (*palaceIsMainQuestDungeon)
			{
				mifName = String::toUppercase(exeData.locations.finalDungeonMifName);
				interiorType = DovraInteriorType::Dungeon;
				prefixIndex = std::nullopt;
			}
			else
			{
				const int cityTypeValue = static_cast<int>(*cityType);
				if ((cityTypeValue < 0) || (cityTypeValue >= static_cast<int>(std::size(PALACE_MIF_PREFIX_INDICES))))
				{
					Debug::crash(__FILE__, __LINE__, "Unhandled return: " + std::to_string(cityTypeValue));
				}

				prefixIndex = PALACE_MIF_PREFIX_INDICES[cityTypeValue];
				isPalace = true;
			}
		}

		if (prefixIndex.has_value())
		{
			const auto &prefixes = exeData.locations.menuMifPrefixes;
			DebugAssertIndex(*prefixIndex, static_cast<int>(prefixes.size()));
			const std::string prefix = String::toUppercase(prefixes[*prefixIndex]);
			if (!prefix.empty())
			{
				const int variant = isPalace ? static_cast<int>(((*rulerSeed >> 8) & 0xFFFF) % 3) + 1 :
					(((voxel.z >> 3) ^ (voxel.z << 1)) & 7) + 1;
				mifName = prefix + std::to_string(variant) + ".MIF";
			}
		}

		def.interiorGenType = TransitionDefinition::InteriorGenType::Prefab;
		def.prefab.mifName = std::move(mifName);
		def.prefab.interiorType = static_cast<int>(interiorType);
		def.prefab.rulerIsMale = rulerIsMale;
		def.prefab.entranceVoxelCode = static_cast<uint16_t>((voxel.x * 256) + (voxel.z * 2));
		return def;
	}
}

void MapGeneration::readDovraLock(const DovraTypes::MIFLock &lock, const INFFile &inf, LevelDefinition *outLevelDef,
	LevelInfoDefinition *outLevelInfoDef, LockMappingCache *lockMappings)
{
	static_cast<void>(inf);

	for (const auto &[existingLock, lockDefID] : *lockMappings)
	{
		if ((existingLock.x == lock.x) && (existingLock.y == lock.y))
		{
			// The second record's level wins; the first one's key and placement stay.
			const LockDefinition &lockDef = outLevelInfoDef->getLockDef(lockDefID);
			DebugLogWarningFormat("Existing lock found at (%d, %d), overwriting with lock level %d.", lockDef.x, lockDef.z, lock.lockLevel);
			outLevelInfoDef->setLockLevel(lockDefID, lock.lockLevel);
			return;
		}
	}

	const Int3 voxel = makeVoxelFromMif(lock.x, lock.y);
	LockDefinition lockDef;
	lockDef.x = voxel.x;
	lockDef.y = voxel.y;
	lockDef.z = voxel.z;
	lockDef.lockLevel = lock.lockLevel;
	lockDef.keyID = (static_cast<int>(lock.lockLevel) - 1) % 12;

	const int lockDefID = outLevelInfoDef->addLockDef(std::move(lockDef));
	lockMappings->emplace_back(lock, lockDefID);
	outLevelDef->addLock(lockDefID, voxel);
}

void MapGeneration::readDovraTrigger(const DovraTypes::MIFTrigger &trigger, const INFFile &inf, LevelDefinition *outLevelDef,
	LevelInfoDefinition *outLevelInfoDef, TriggerMappingCache *triggerMappings)
{
	for (const auto &mapping : *triggerMappings)
	{
		const DovraTypes::MIFTrigger &existing = mapping.first;
		if ((existing.x == trigger.x) && (existing.y == trigger.y) && (existing.textIndex == trigger.textIndex) &&
			(existing.soundIndex == trigger.soundIndex))
		{
			return;
		}
	}

	const Int3 voxel = makeVoxelFromMif(trigger.x, trigger.y);
	VoxelTriggerDefinition triggerDef;
	triggerDef.x = voxel.x;
	triggerDef.y = voxel.y;
	triggerDef.z = voxel.z;

	const int textIndex = trigger.textIndex;
	if (textIndex != -1)
	{
		const auto &loreTexts = inf.getLoreTexts();
		const auto &riddles = inf.getRiddles();
		const auto &keys = inf.getKeys();
		const auto loreIter = loreTexts.find(textIndex);
		if (loreIter != loreTexts.end())
		{
			triggerDef.text = loreIter->second.text;
			triggerDef.isSingleShot = loreIter->second.isDisplayedOnce;
		}
		else if (riddles.find(textIndex) != riddles.end())
		{
			DebugLogWarningFormat("Riddles not implemented, trigger (%d, %d).", trigger.y, trigger.x);
		}
		else
		{
			const auto keyIter = keys.find(textIndex);
			if (keyIter != keys.end())
			{
				// The key slot, numbered as lock keys are, so that the key found here opens those locks.
				triggerDef.keyID = keyIter->second.slot;
			}
		}
	}

	if (trigger.soundIndex != -1)
	{
		triggerDef.soundFilename = String::toUppercase(inf.getSound(trigger.soundIndex));
	}

	const int triggerDefID = outLevelInfoDef->addTriggerDef(std::move(triggerDef));
	triggerMappings->emplace_back(trigger, triggerDefID);
	outLevelDef->addTrigger(triggerDefID, voxel);
}

TransitionDefinition MapGeneration::makeTransitionDef(const MapGenerationTransitionInfo &transitionInfo, const Int3 &voxel,
	const std::optional<int> &menuID, const std::optional<uint32_t> &rulerSeed, const std::optional<bool> &rulerIsMale,
	const std::optional<bool> &palaceIsMainQuestDungeon, const std::optional<DovraCityType> &cityType,
	const LocationDungeonDefinition *dungeonDef, const std::optional<bool> &isArtifactDungeon, MapType mapType,
	const ExeData &exeData)
{
	switch (transitionInfo.type)
	{
	case TransitionType::CityGate:
	case TransitionType::ExitInterior:
	{
		TransitionDefinition def;
		def.type = transitionInfo.type;
		return def;
	}
	case TransitionType::EnterInterior:
		return makeEnterInteriorDef(transitionInfo, voxel, menuID, rulerSeed, rulerIsMale, palaceIsMainQuestDungeon, cityType,
			dungeonDef, isArtifactDungeon, mapType, exeData);
	case TransitionType::InteriorLevelChange:
	{
		Debug::assertCondition(__FILE__, __LINE__, transitionInfo.isLevelUp.has_value(), "transitionDefGenInfo.isLevelUp.has_value()");
		TransitionDefinition def;
		def.type = TransitionType::InteriorLevelChange;
		def.isLevelUp = *transitionInfo.isLevelUp;
		return def;
	}
	default:
		Debug::crash(__FILE__, __LINE__, "Not implemented: " + std::to_string(static_cast<int>(transitionInfo.type)));
	}
}
