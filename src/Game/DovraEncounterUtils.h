#ifndef DOVRA_ENCOUNTER_UTILS_H
#define DOVRA_ENCOUNTER_UTILS_H

#include <array>
#include <cstdint>
#include <optional>

#include "Math/Vector2i.h"
#include "World/DovraInteriorType.h"
#include "World/MapType.h"
#include "WorldMap/LocationDefinitionType.h"

class DovraRandom;
class ExeData;
struct Clock;
struct ExeDataEntities;

// The game's rules for random encounters and for the city guards that come after a crime. Every roll takes the
// given DovraRandom one step at a time in the game's order, so a generator state gives the game's own result.
// The executable's tables are outside data: an entry they can't give is an error line and no spawn, and every
// draw-until loop gives up after MAX_DRAW_ATTEMPTS tries.
namespace DovraEncounterUtils
{
	constexpr int MAX_DRAW_ATTEMPTS = 256;

	// Where the player is, as the encounter chances tell places apart.
	constexpr int ZONE_CITY = 0;
	constexpr int ZONE_WILDERNESS = 1;
	constexpr int ZONE_MAIN_QUEST_DUNGEON = 2;
	constexpr int ZONE_DUNGEON = 3;
	constexpr int ZONE_CITY_INTERIOR = 4;

	constexpr int ENCOUNTER_ROW_COUNT = 14;
	constexpr int ENCOUNTER_ENTRY_COUNT = 85;

	// The first spawn ID of a human enemy; below it are the creatures, numbered from 1.
	constexpr int FIRST_HUMAN_SPAWN_ID = 24;

	// The original game's positions are 1/128 of a voxel in 16 bits; a tile is 128 units.
	constexpr int UNITS_PER_VOXEL = 128;

	struct EncounterChance
	{
		int percent;
		int row; // Row of the encounter table indices; -1 when the chance is 0 by rule.
	};

	// What one encounter brings: count enemies of the spawn ID, human ones at the level.
	struct EncounterRoll
	{
		int count;
		int spawnID;
		int humanLevel;
	};

	struct GuardRoll
	{
		int tier;
		int level;
		int count;
	};

	// The zone of the active map; an interior's comes from the kind of its location. -1 (no encounters) without
	// a map.
	int getZone(MapType mapType, LocationDefinitionType interiorLocationType);

	// An interior type's kind for the chance table; -1 for a type outside it.
	int getInteriorKind(DovraInteriorType interiorType);

	// Whether the passing of time from the old to the new clock calls for a check. citizenNearby counts only
	// in a city at night.
	bool isCheckDue(const Clock &oldClock, const Clock &newClock, int zone, bool isResting, bool onRaisedPlatform, bool citizenNearby);

	// The chance and the table row for the place and the hour.
	EncounterChance getChance(int zone, int interiorKind, int hour, bool isResting, const std::array<uint8_t, 13> &chances);

	// The game's dice for an even n: a sum of dice of 5, 6 or 7 faces rerolled until it is at most n, or one
	// draw modulo n for small n. 0 for n below 1.
	int rollDice(int n, DovraRandom &random);

	// The level of an encounter for the player's level (0 gives 0 to 2 for all but the weakest rolls).
	int rollLevel(int playerLevel, DovraRandom &random);

	// The entry of the table row whose level is the given one: of the two entries with that level, the first
	// on an even draw, the second on an odd one. -1, with an error line and no draw, unless exactly two match.
	int chooseEntry(int row, int level, const ExeDataEntities &tables, DovraRandom &random);

	// The whole check once triggered: the chance roll, then the level and the entry. None when the roll fails
	// or the tables give no entry.
	std::optional<EncounterRoll> rollEncounter(int zone, int interiorKind, int hour, bool isResting, int playerLevel,
	                                           const ExeDataEntities &tables, DovraRandom &random);

	// The guards after a crime: the chance (one step), then in a city the tier, level and count (three more).
	// cityType is empty where the location isn't a city. None, with a line saying why, when no guards come.
	std::optional<GuardRoll> rollGuards(bool isViolence, int playerLevel, const std::optional<int> &cityType, const ExeData &exeData,
	                                    DovraRandom &random);

	// The original game's position of a world point: 128 units per voxel, folded into the wilderness's
	// 8192-unit window around the centre.
	Int2 getOriginalPosition(double x, double z, bool isWilderness);

	// The world voxel of the centre of the original game's tile, relative to the player at (x, z) whose original
	// position is origin.
	Int2 getTileVoxel(double x, double z, const Int2 &origin, const Int2 &tile);
} // namespace DovraEncounterUtils

#endif
