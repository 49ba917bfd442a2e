#include <algorithm>
#include <cmath>

#include "DovraPlayerUtils.h"

#include "Assets/ExeData.h"
#include "Math/DovraRandom.h"
#include "Math/Random.h"
#include "Stats/CharacterClassLibrary.h"
#include "Stats/PrimaryAttributes.h"
#include "debug/Debug.h"

namespace
{
	int getAttribute(const PrimaryAttributes &attributes, int index)
	{
		return attributes.get(index).maxValue;
	}

	// The hit and defence bonuses and the charisma bonus share their steps.
	int getAgilityStyleBonus(int value)
	{
		return (value < 46) ? -1 : ((value - 50) / 5);
	}
} // namespace

int DovraPlayerUtils::calculateMaxHealthPoints(int charClassDefID, Random &random)
{
	const CharacterClassDefinition &charClassDef = CharacterClassLibrary::getInstance().getDefinition(charClassDefID);
	const int healthDie = std::max(charClassDef.healthDie, 1);
	return BASE_MAX_HEALTH + (random.next() % healthDie);
}

DovraPlayerUtils::DerivedBonuses DovraPlayerUtils::calculateTotalDerivedBonuses(const PrimaryAttributes &attributes)
{
	const int strength = getAttribute(attributes, PrimaryAttributes::STRENGTH);
	const int willpower = getAttribute(attributes, PrimaryAttributes::WILLPOWER);
	const int agility = getAttribute(attributes, PrimaryAttributes::AGILITY);
	const int endurance = getAttribute(attributes, PrimaryAttributes::ENDURANCE);
	const int personality = getAttribute(attributes, PrimaryAttributes::PERSONALITY);

	DerivedBonuses bonuses;
	bonuses.bonusDamage = (strength < 44) ? 0 : ((strength - 48) / 5);
	bonuses.maxWeight = 2 * strength;
	if (willpower < 39)
	{
		bonuses.magicDefense = -2;
	}
	else if (willpower < 42)
	{
		bonuses.magicDefense = -1;
	}
	else if (willpower < 47)
	{
		bonuses.magicDefense = 0;
	}
	else
	{
		bonuses.magicDefense = (willpower - 46) / 9;
	}

	bonuses.bonusToHit = getAgilityStyleBonus(agility);
	bonuses.bonusToDefend = bonuses.bonusToHit;

	// Only the last scaling is in reals; std::round rounds halves away from zero.
	const int enduranceSteps = ((endurance * 256 / 100) - 116) / 25;
	bonuses.bonusToHealth = static_cast<int>(std::round(static_cast<double>(enduranceSteps * 100) / 256.0));
	bonuses.healMod = bonuses.bonusToHealth;
	bonuses.bonusToCharisma = getAgilityStyleBonus(personality);
	return bonuses;
}

int DovraPlayerUtils::calculateThievingChance(int difficultyLevel, int thievingDivisor, int playerLevel,
                                              const PrimaryAttributes &attributes)
{
	if (thievingDivisor < 1)
	{
		DebugLogErrorFormat("Thieving divisor %d can't divide; the attempt fails.", thievingDivisor);
		return -1;
	}

	DebugAssert(difficultyLevel > 0);
	const int intelligence = getAttribute(attributes, PrimaryAttributes::INTELLIGENCE);
	const int agility = getAttribute(attributes, PrimaryAttributes::AGILITY);
	const int quotient = (intelligence + agility) / thievingDivisor;
	const int chance = (quotient + (quotient * playerLevel)) / difficultyLevel;
	return std::clamp(chance, 0, 100);
}

bool DovraPlayerUtils::attemptThieving(int difficultyLevel, int thievingDivisor, int playerLevel, const PrimaryAttributes &attributes,
                                       DovraRandom &random)
{
	const int chance = calculateThievingChance(difficultyLevel, thievingDivisor, playerLevel, attributes);
	if (chance < 0)
	{
		return false;
	}

	return (random.next() % 100) <= chance;
}

bool DovraPlayerUtils::attemptPickpocket(DovraCityType cityType, int thievingDivisor, int playerLevel, const PrimaryAttributes &attributes,
                                         DovraRandom &random, const ExeData &exeData, int *outTemplateEntryID, int *outGold,
                                         bool *outCaught)
{
	*outGold = 0;
	*outCaught = false;

	const int difficultyLevel = 4 - static_cast<int>(cityType);
	const int chance = calculateThievingChance(difficultyLevel, thievingDivisor, playerLevel, attributes);
	if (chance < 0)
	{
		return false;
	}

	const int pickRoll = random.next() % 100;
	const int lootRoll = random.next();
	if (pickRoll > chance)
	{
		*outCaught = (lootRoll % 100) < (100 - chance);
		return false;
	}

	const ExeDataThieving &thieving = exeData.thieving;
	if (lootRoll < thieving.thievingPickpocketJunkThreshold)
	{
		if (thieving.thievingPickpocketMaxGold == 0)
		{
			// Nothing to take a remainder by: the purse is junk.
			DebugLogError("Pickpocketing's maximum gold is 0; the purse holds junk.");
			*outTemplateEntryID = PICKPOCKET_JUNK_ENTRY_ID;
			return true;
		}

		const int goldIndex = random.next() % thieving.thievingPickpocketMaxGold;
		*outGold = goldIndex + 1;
		*outTemplateEntryID = PICKPOCKET_GOLD_FIRST_ENTRY_ID + goldIndex;
	}
	else
	{
		*outTemplateEntryID = PICKPOCKET_JUNK_ENTRY_ID;
	}

	return true;
}

int DovraPlayerUtils::getLockDifficultyMessageIndex(int lockLevel, int thievingDivisor, int playerLevel,
                                                    const PrimaryAttributes &attributes, const ExeData &exeData, DovraRandom &random)
{
	if (lockLevel >= exeData.thieving.thievingMagicallyHeldLockDifficultyThreshold)
	{
		return MAGICALLY_HELD_LOCK_MESSAGE_INDEX;
	}

	const int chance = calculateThievingChance(lockLevel, thievingDivisor, playerLevel, attributes);
	if (chance < 0)
	{
		return 0;
	}

	// The game draws here without using the value; the draw keeps its sequence.
	random.next();
	if (chance < 30)
	{
		return 0;
	}

	return std::min((chance * 103) >> 9, 18) - 6;
}
