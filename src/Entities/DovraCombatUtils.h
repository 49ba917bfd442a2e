#ifndef DOVRA_COMBAT_UTILS_H
#define DOVRA_COMBAT_UTILS_H

class DovraRandom;
class ExeData;
class Random;

struct CreatureDefinition;

// The game's combat rolls: who hits whom, how hard, what a creature's touch inflicts, whether a door gives
// way and what a kill is worth. To-hit and afflictions draw from the game's DovraRandom so that a state gives
// the game's result; damage, door bashing and corpse gold draw from the general Random. Integer arithmetic
// truncates towards zero. The executable's tables are outside data: a damage range whose maximum is below its
// minimum gives the minimum, and a creature or disease list the tables don't cover inflicts nothing.
namespace DovraCombatUtils
{
	constexpr int MAX_GATHERED_HITS = 16; // Voxels or entities one swing reaches.
	constexpr int PARALYSIS_CREATURE_ID_A = 3;
	constexpr int PARALYSIS_CREATURE_ID_B = 9;
	constexpr int FIXED_CHANCE_CREATURE_ID = 22;
	constexpr int FIXED_CREATURE_CHANCE = 5;
	constexpr double PARALYSIS_SECONDS_PER_STEP = 4.615384615384615;
	constexpr double DISEASE_SECONDS = 86400.0;

	enum class AfflictionType
	{
		None,
		Paralysis,
		Disease
	};

	struct Affliction
	{
		AfflictionType type = AfflictionType::None;
		double seconds = 0.0;
		int diseaseID = -1;
	};

	// The limit a to-hit byte must stay below, max(t, f), when an enemy of the level attacks the player.
	int getEnemyToHitLimit(int attackerLevel, int playerLevel, int bonusToDefend, int playerClassID);

	// ... when the player attacks an enemy of the level; a human enemy's class number, or -1 for a creature.
	int getPlayerToHitLimit(int playerLevel, int playerRaceID, int bonusToHit, int targetLevel, int targetHumanClassID);

	// One draw: its low byte below the limit hits.
	bool rollToHit(int limit, DovraRandom &random);

	// minimum + a draw modulo the range's width; a maximum below the minimum gives the minimum (no draw).
	int rollDamage(int minimum, int maximum, Random &random);

	// Fists: 1 or 2, plus the quality of the armour piece worn on the hands' slot (0 without one).
	int rollBareHandedDamage(int handArmorQuality, Random &random);
	int rollArrowDamage(Random &random);
	int rollSpellDamage(Random &random);

	// A bare-handed bash hurts 80% of the time.
	bool rollBareHandedBashHurts(Random &random);

	// Whether a bash with the Strength breaks a lock of the level.
	bool rollDoorBash(int strength, int lockLevel, Random &random);

	// What a creature's (index 0 to 23) hit inflicts on a player of the race and class number. The chance
	// draws only when it is at least 1; paralysis is for creatures 3 and 9, disease for the creatures the
	// disease tables list.
	Affliction rollCreatureAffliction(int creatureIndex, int playerRaceID, int playerClassID, const ExeData &exeData, DovraRandom &random);

	// A killed human enemy of the level and class category (0 to 2; another is fatal), and a creature (at most
	// the int range).
	int getHumanEnemyExperience(int level, int categoryID, const ExeData &exeData);
	int getCreatureExperience(const CreatureDefinition &creatureDef);

	// 1 to 4 gold from a killed citizen.
	int rollCitizenCorpseGold(Random &random);
} // namespace DovraCombatUtils

#endif
