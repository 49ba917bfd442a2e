#include <algorithm>
#include <cstdint>
#include <limits>

#include "CreatureDefinition.h"
#include "DovraCombatUtils.h"

#include "Assets/ExeData.h"
#include "Math/DovraRandom.h"
#include "Math/Random.h"

#include "debug/Debug.h"

namespace
{
	// Classes whose to-hit limit scales with their wearer's level instead.
	bool isLevelScaledDefenseClass(int classID)
	{
		return (classID == 12) || (classID == 9);
	}

	bool isAgileRace(int raceID)
	{
		return (raceID == 1) || (raceID == 3) || (raceID == 5);
	}

	constexpr int PARALYSIS_IMMUNE_RACE_ID = 4;
	constexpr int PARALYSIS_IMMUNE_CLASS_ID = 17;
	constexpr int DISEASE_IMMUNE_CLASS_ID = 15;
	constexpr int NO_AFFLICTION_ROLL = 90;
	constexpr double RANDOM_DISEASE_DAYS_BASE_SECONDS = 259200.0;
} // namespace

int DovraCombatUtils::getEnemyToHitLimit(int attackerLevel, int playerLevel, int bonusToDefend, int playerClassID)
{
	int toHit = ((attackerLevel - playerLevel) * 5 * 256 / 100) - bonusToDefend + 128;
	if (isLevelScaledDefenseClass(playerClassID))
	{
		toHit = (toHit / 32) * (playerLevel + 1);
	}

	const int floor = (attackerLevel * 256 / 100) + 51;
	return std::max(toHit, floor);
}

int DovraCombatUtils::getPlayerToHitLimit(int playerLevel, int playerRaceID, int bonusToHit, int targetLevel, int targetHumanClassID)
{
	const int raceBonus = isAgileRace(playerRaceID) ? (playerLevel * 256 / 100) : 0;
	int toHit = bonusToHit + raceBonus + ((playerLevel - targetLevel) * 5 * 256 / 100) + 128;
	if ((targetHumanClassID >= 0) && isLevelScaledDefenseClass(targetHumanClassID))
	{
		toHit = (toHit / 32) * (targetLevel + 1);
	}

	const int floor = (playerLevel * 256 / 100) + 51;
	return std::max(toHit, floor);
}

bool DovraCombatUtils::rollToHit(int limit, DovraRandom &random)
{
	return (random.next() & 0xFF) < limit;
}

int DovraCombatUtils::rollDamage(int minimum, int maximum, Random &random)
{
	if (maximum < minimum)
	{
		return minimum;
	}

	// The width can pass the int range only for tables no game holds; counted in 64 bits it stays exact.
	const int64_t width = static_cast<int64_t>(maximum) - minimum + 1;
	return static_cast<int>(minimum + (random.next() % width));
}

int DovraCombatUtils::rollBareHandedDamage(int handArmorQuality, Random &random)
{
	return 1 + random.next(2) + handArmorQuality;
}

int DovraCombatUtils::rollArrowDamage(Random &random)
{
	return 3 + random.next(8);
}

int DovraCombatUtils::rollSpellDamage(Random &random)
{
	return 10 + random.next(40);
}

bool DovraCombatUtils::rollBareHandedBashHurts(Random &random)
{
	return random.next(100) > 19;
}

bool DovraCombatUtils::rollDoorBash(int strength, int lockLevel, Random &random)
{
	const int force = (strength * 256 / 100) * 100 / 256;
	return (force - (5 * lockLevel)) >= random.next(100);
}

DovraCombatUtils::Affliction DovraCombatUtils::rollCreatureAffliction(int creatureIndex, int playerRaceID, int playerClassID,
                                                                      const ExeData &exeData, DovraRandom &random)
{
	const ExeDataEntities &entities = exeData.entities;
	DebugAssertIndex(creatureIndex, static_cast<int>(entities.creatureDiseaseChances.size()));
	const int creatureID = creatureIndex + 1;
	const int chance = (creatureID == FIXED_CHANCE_CREATURE_ID) ? FIXED_CREATURE_CHANCE : entities.creatureDiseaseChances[creatureIndex];

	Affliction affliction;
	if (chance < 1)
	{
		return affliction;
	}

	if ((random.next() % 100) > chance)
	{
		return affliction;
	}

	if ((random.next() % 100) >= NO_AFFLICTION_ROLL)
	{
		return affliction;
	}

	const bool isParalyzingCreature = (creatureID == PARALYSIS_CREATURE_ID_A) || (creatureID == PARALYSIS_CREATURE_ID_B);
	if (isParalyzingCreature && (playerRaceID != PARALYSIS_IMMUNE_RACE_ID) && (playerClassID != PARALYSIS_IMMUNE_CLASS_ID))
	{
		affliction.type = AfflictionType::Paralysis;
		affliction.seconds = static_cast<double>((random.next() % 6) + 1) * PARALYSIS_SECONDS_PER_STEP;
		return affliction;
	}

	if (playerClassID == DISEASE_IMMUNE_CLASS_ID)
	{
		return affliction;
	}

	const auto &creatureIDs = entities.diseaseGivingCreatureIDs;
	const auto creatureIter = std::find(creatureIDs.begin(), creatureIDs.end(), creatureID);
	if (creatureIter == creatureIDs.end())
	{
		return affliction;
	}

	const std::vector<uint8_t> &diseaseIDs = entities.creatureDiseaseLists[creatureIter - creatureIDs.begin()];
	if (diseaseIDs.empty())
	{
		return affliction;
	}

	affliction.type = AfflictionType::Disease;
	affliction.diseaseID = diseaseIDs[random.next() % static_cast<int>(diseaseIDs.size())];

	const auto &randomTimeIDs = entities.randomHealingTimeDiseaseIDs;
	if (std::find(randomTimeIDs.begin(), randomTimeIDs.end(), affliction.diseaseID) != randomTimeIDs.end())
	{
		affliction.seconds = (static_cast<double>(random.next() % 15) * DISEASE_SECONDS) + RANDOM_DISEASE_DAYS_BASE_SECONDS;
	}
	else
	{
		affliction.seconds = DISEASE_SECONDS;
	}

	return affliction;
}

int DovraCombatUtils::getHumanEnemyExperience(int level, int categoryID, const ExeData &exeData)
{
	const auto &multipliers = exeData.entities.humanEnemyExperienceMultipliers;
	DebugAssertIndex(categoryID, static_cast<int>(multipliers.size()));
	return level * level * multipliers[categoryID];
}

int DovraCombatUtils::getCreatureExperience(const CreatureDefinition &creatureDef)
{
	// The tables' widest values would pass the int range; the reward stops at its end.
	const int64_t experience =
	    static_cast<int64_t>(creatureDef.baseExp) + (static_cast<int64_t>(creatureDef.expMultiplier) * creatureDef.hitPoints[1]);
	return static_cast<int>(std::clamp<int64_t>(experience, 0, std::numeric_limits<int>::max()));
}

int DovraCombatUtils::rollCitizenCorpseGold(Random &random)
{
	return 1 + random.next(4);
}
