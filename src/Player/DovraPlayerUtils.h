#ifndef DOVRA_PLAYER_UTILS_H
#define DOVRA_PLAYER_UTILS_H

#include "WorldMap/DovraCityType.h"

class DovraRandom;
class ExeData;
class PrimaryAttributes;
class Random;

// The game's numeric player rules: starting health, the derived bonuses and the thieving rolls. Integer
// arithmetic truncates towards zero as the game's does. The executable's values are outside data: one that
// would divide by zero is an error line and a failed or empty result.
namespace DovraPlayerUtils
{
	// The character sheet's eight bonuses, in its order.
	struct DerivedBonuses
	{
		int bonusDamage;
		int maxWeight;
		int magicDefense;
		int bonusToHit;
		int bonusToDefend;
		int bonusToHealth;
		int healMod;
		int bonusToCharisma;
	};

	constexpr int BASE_MAX_HEALTH = 26;
	constexpr int PICKPOCKET_GOLD_FIRST_ENTRY_ID = 1379;
	constexpr int PICKPOCKET_JUNK_ENTRY_ID = 1384;
	constexpr int MAGICALLY_HELD_LOCK_MESSAGE_INDEX = 13;

	// 26 plus a draw modulo the class's health die; a die below 1 counts as 1.
	int calculateMaxHealthPoints(int charClassDefID, Random &random);

	DerivedBonuses calculateTotalDerivedBonuses(const PrimaryAttributes &attributes);

	// The chance 0 to 100 of a thieving attempt against the difficulty, or -1 (with an error line) for a divisor
	// below 1. The difficulty must be at least 1.
	int calculateThievingChance(int difficultyLevel, int thievingDivisor, int playerLevel, const PrimaryAttributes &attributes);

	// One draw: success when it is at most the chance modulo 100.
	bool attemptThieving(int difficultyLevel, int thievingDivisor, int playerLevel, const PrimaryAttributes &attributes,
	                     DovraRandom &random);

	// Gold and caught start at 0 and false; the template entry (a gold text or the junk text) is written only on
	// success.
	bool attemptPickpocket(DovraCityType cityType, int thievingDivisor, int playerLevel, const PrimaryAttributes &attributes,
	                       DovraRandom &random, const ExeData &exeData, int *outTemplateEntryID, int *outGold, bool *outCaught);

	// The lock-difficulty text's index: 13 for a magically held lock (without a draw), 0 for a chance below 30,
	// else 0 to 12 rising with the chance.
	int getLockDifficultyMessageIndex(int lockLevel, int thievingDivisor, int playerLevel, const PrimaryAttributes &attributes,
	                                  const ExeData &exeData, DovraRandom &random);
} // namespace DovraPlayerUtils

#endif
