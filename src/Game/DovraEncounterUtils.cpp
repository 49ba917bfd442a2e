#include <algorithm>
#include <cmath>
#include <cstdint>

#include "DovraEncounterUtils.h"

#include "Assets/ExeData.h"
#include "Entities/DovraEntityUtils.h"
#include "Math/DovraRandom.h"
#include "Time/Clock.h"

#include "debug/Debug.h"

namespace
{
	constexpr int ENCOUNTER_DAY_START_HOUR = 6;
	constexpr int ENCOUNTER_DAY_END_HOUR = 17; // Last hour of the day for the chances.
	constexpr int KIND_FLAG_DAY_END_HOUR = 18; // Last hour of the day for the kind flag.
	constexpr int CITY_NIGHT_END_HOUR = 6;     // A city's minute checks run before this hour...
	constexpr int CITY_NIGHT_START_HOUR = 18;  // ...and after this one.
	constexpr int CITY_INTERIOR_CHANCE = 20;
	constexpr uint32_t NIGHT_KIND_FLAG_BITS = 0x6EF; // Kinds 0, 1, 2, 3, 5, 6, 7, 9 and 10.
	constexpr int MAX_FLAGGED_KIND = 11;             // Kinds above it are always flagged at night.
	constexpr int MIN_GUARD_CHANCE = 50;

	// The interior kind of each interior type 0 to 9.
	constexpr int INTERIOR_KINDS[] = { 8, 0, 6, 2, 7, 3, 1, 4, 5, 11 };

	bool isEncounterDay(int hour)
	{
		return (hour >= ENCOUNTER_DAY_START_HOUR) && (hour <= ENCOUNTER_DAY_END_HOUR);
	}

	// Whether an interior kind counts as one where enemies roam at this hour.
	bool getInteriorKindFlag(int kind, int hour)
	{
		if ((kind == 2) || (kind == 3))
		{
			return true;
		}

		if ((hour >= ENCOUNTER_DAY_START_HOUR) && (hour <= KIND_FLAG_DAY_END_HOUR))
		{
			return false;
		}

		return (kind > MAX_FLAGGED_KIND) || ((kind >= 0) && (((NIGHT_KIND_FLAG_BITS >> kind) & 1u) != 0));
	}

	// A roll above the half folds back, so the result peaks at the half.
	int foldRoll(int roll, int half)
	{
		return (roll > half) ? ((2 * half) - roll) : roll;
	}
} // namespace

int DovraEncounterUtils::getZone(MapType mapType, LocationDefinitionType interiorLocationType)
{
	switch (mapType)
	{
	case MapType::City:
		return ZONE_CITY;
	case MapType::Wilderness:
		return ZONE_WILDERNESS;
	case MapType::Interior:
		switch (interiorLocationType)
		{
		case LocationDefinitionType::City:
			return ZONE_CITY_INTERIOR;
		case LocationDefinitionType::Dungeon:
			return ZONE_DUNGEON;
		case LocationDefinitionType::MainQuestDungeon:
			return ZONE_MAIN_QUEST_DUNGEON;
		}

		return ZONE_CITY;
	default:
		return -1;
	}
}

int DovraEncounterUtils::getInteriorKind(DovraInteriorType interiorType)
{
	const int index = static_cast<int>(interiorType);
	if ((index < 0) || (index >= static_cast<int>(std::size(INTERIOR_KINDS))))
	{
		return -1;
	}

	return INTERIOR_KINDS[index];
}

bool DovraEncounterUtils::isCheckDue(const Clock &oldClock, const Clock &newClock, int zone, bool isResting, bool onRaisedPlatform,
                                     bool citizenNearby)
{
	if ((zone < 0) || onRaisedPlatform)
	{
		return false;
	}

	const bool hourChanged = newClock.hours != oldClock.hours;
	if (hourChanged && (isResting || (zone == ZONE_WILDERNESS)))
	{
		return true;
	}

	const bool minuteChanged = newClock.minutes != oldClock.minutes;
	if (!minuteChanged || (zone == ZONE_WILDERNESS))
	{
		return false;
	}

	switch (zone)
	{
	case ZONE_CITY_INTERIOR:
		return true;
	case ZONE_MAIN_QUEST_DUNGEON:
	case ZONE_DUNGEON:
		return !isResting;
	case ZONE_CITY:
	{
		const bool isNight = (newClock.hours < CITY_NIGHT_END_HOUR) || (newClock.hours > CITY_NIGHT_START_HOUR);
		return isNight && !citizenNearby;
	}
	default:
		return false;
	}
}

DovraEncounterUtils::EncounterChance DovraEncounterUtils::getChance(int zone, int interiorKind, int hour, bool isResting,
                                                                    const std::array<uint8_t, 13> &chances)
{
	const bool isDay = isEncounterDay(hour);
	switch (zone)
	{
	case ZONE_CITY_INTERIOR:
		if (interiorKind <= 7)
		{
			if (getInteriorKindFlag(interiorKind, hour))
			{
				return { CITY_INTERIOR_CHANCE, (interiorKind == 7) ? 7 : 6 };
			}

			return { 0, -1 };
		}
		else if (interiorKind == 8)
		{
			return { isResting ? chances[7] : 0, 7 };
		}

		return { isResting ? chances[8] : chances[3], 7 };
	case ZONE_CITY:
		return { isDay ? chances[0] : chances[5], 6 };
	case ZONE_WILDERNESS:
		return { isDay ? chances[1] : chances[6], isDay ? 0 : 7 };
	case ZONE_MAIN_QUEST_DUNGEON:
	case ZONE_DUNGEON:
		return { isResting ? chances[zone + 5] : chances[zone], 7 };
	default:
		return { 0, -1 };
	}
}

int DovraEncounterUtils::rollDice(int n, DovraRandom &random)
{
	if (n < 1)
	{
		return 0;
	}

	if ((n / 2) < 5)
	{
		return random.next() % n;
	}

	// A sum of dice whose faces top out at n or a little above it; sums above n are thrown again.
	int diceCount;
	int faceCount;
	if ((n % 6) == 0)
	{
		diceCount = n / 6;
		faceCount = 7;
	}
	else
	{
		int k = n;
		int size = 5;
		if ((k % 5) != 0)
		{
			while (true)
			{
				k++;
				if ((k % 6) == 0)
				{
					size = 6;
					break;
				}
				else if ((k % 5) == 0)
				{
					break;
				}
			}
		}

		diceCount = k / size;
		faceCount = size + 1;
	}

	for (int attempt = 0; attempt < MAX_DRAW_ATTEMPTS; attempt++)
	{
		int sum = 0;
		for (int i = 0; i < diceCount; i++)
		{
			sum += random.next() % faceCount;
		}

		if (sum <= n)
		{
			return sum;
		}
	}

	DebugLogErrorFormat("No dice sum at most %d in %d throws; taking %d.", n, MAX_DRAW_ATTEMPTS, n);
	return n;
}

int DovraEncounterUtils::rollLevel(int playerLevel, DovraRandom &random)
{
	constexpr int MAX_LEVEL_BASE = 19;
	const int baseLevel = std::clamp(playerLevel, 0, MAX_LEVEL_BASE);
	const int g = baseLevel + (random.next() & 3) + 1;
	int j = foldRoll(rollDice(2 * g, random), g);

	// Too weak a roll is thrown again on an even ceiling.
	int attempt = 0;
	while (j < (g / 2))
	{
		if (attempt == MAX_DRAW_ATTEMPTS)
		{
			DebugLogErrorFormat("No encounter level of at least %d in %d throws; taking it.", g / 2, MAX_DRAW_ATTEMPTS);
			j = g / 2;
			break;
		}

		const int w = g & ~1;
		j = foldRoll(rollDice(2 * w, random), w);
		attempt++;
	}

	if (j < 2)
	{
		return 1;
	}

	// A new character meets only the weakest.
	if (baseLevel == 0)
	{
		return random.next() % 3;
	}

	return j;
}

int DovraEncounterUtils::chooseEntry(int row, int level, const ExeDataEntities &tables, DovraRandom &random)
{
	if ((row < 0) || (row >= ENCOUNTER_ROW_COUNT))
	{
		DebugLogErrorFormat("Encounter row %d is outside the encounter table; no encounter.", row);
		return -1;
	}

	const std::array<uint8_t, ENCOUNTER_ENTRY_COUNT> &levels = tables.enemyEncounterTableIndices[row];
	int matches[2] = { -1, -1 };
	int matchCount = 0;
	for (int i = 0; (i < ENCOUNTER_ENTRY_COUNT) && (matchCount < 2); i++)
	{
		if (levels[i] == level)
		{
			matches[matchCount] = i;
			matchCount++;
		}
	}

	if (matchCount != 2)
	{
		DebugLogErrorFormat("Encounter level %d is found %d time(s) in encounter row %d, not twice; no encounter.", level, matchCount, row);
		return -1;
	}

	return ((random.next() % 2) == 0) ? matches[0] : matches[1];
}

std::optional<DovraEncounterUtils::EncounterRoll> DovraEncounterUtils::rollEncounter(int zone, int interiorKind, int hour, bool isResting,
                                                                                     int playerLevel, const ExeDataEntities &tables,
                                                                                     DovraRandom &random)
{
	const EncounterChance chance = getChance(zone, interiorKind, hour, isResting, tables.enemyEncounterChances);
	const int roll = random.next() % 100;
	if (roll >= chance.percent)
	{
		return std::nullopt;
	}

	const int level = rollLevel(playerLevel, random);
	const int entryIndex = chooseEntry(chance.row, level, tables, random);
	if (entryIndex < 0)
	{
		return std::nullopt;
	}

	const std::array<uint8_t, 3> &entry = tables.enemyEncounterTable[entryIndex];
	return EncounterRoll { entry[0], entry[1], entry[2] };
}

std::optional<DovraEncounterUtils::GuardRoll> DovraEncounterUtils::rollGuards(bool isViolence, int playerLevel,
                                                                              const std::optional<int> &cityType, const ExeData &exeData,
                                                                              DovraRandom &random)
{
	const int roll = random.next() % 100;
	const int64_t threshold = isViolence ? std::max<int64_t>(100 - (10 * static_cast<int64_t>(playerLevel)), MIN_GUARD_CHANCE)
	                                     : (100 - static_cast<int64_t>(exeData.thieving.thievingEntranceNoGuardsChance));
	if (roll >= threshold)
	{
		DebugLog(isViolence ? "Not spawning guards for violence because of random chance."
		                    : "Not spawning guards for theft because of random chance.");
		return std::nullopt;
	}

	if (!cityType.has_value())
	{
		DebugLogError("Guards were called outside a city; none come.");
		return std::nullopt;
	}

	const int tier = DovraEntityUtils::pickGuardTier(exeData, random);
	if (tier < 0)
	{
		return std::nullopt;
	}

	const std::array<uint8_t, 3> &levelMinimums = exeData.entities.guardLevelMinimums;
	if ((*cityType < 0) || (*cityType >= static_cast<int>(levelMinimums.size())))
	{
		DebugLogErrorFormat("City type %d has no guard level; no guards come.", *cityType);
		return std::nullopt;
	}

	const int level = tier + (random.next() % 3) + levelMinimums[*cityType];
	const int count = (random.next() % 3) + 1;
	return GuardRoll { tier, level, count };
}

Int2 DovraEncounterUtils::getOriginalPosition(double x, double z, bool isWilderness)
{
	// Far beyond any map, so the conversion can't overflow.
	constexpr double LIMIT = 1 << 30;
	int originalX = static_cast<int>(std::clamp(UNITS_PER_VOXEL * x, -LIMIT, LIMIT));
	int originalZ = static_cast<int>(std::clamp(UNITS_PER_VOXEL * z, -LIMIT, LIMIT));
	if (isWilderness)
	{
		// The wilderness keeps the player inside the middle of its window.
		originalX = ((originalX + 4096) % 8192) + 4096;
		originalZ = ((originalZ + 4096) % 8192) + 4096;
	}

	return Int2(originalX, originalZ);
}

Int2 DovraEncounterUtils::getTileVoxel(double x, double z, const Int2 &origin, const Int2 &tile)
{
	const auto tileCenter = [](int value) { return static_cast<int16_t>((value & 0xFF80) | 0x40); };
	const int offsetX = (tileCenter(tile.x) - static_cast<int16_t>(origin.x)) / UNITS_PER_VOXEL;
	const int offsetZ = (tileCenter(tile.y) - static_cast<int16_t>(origin.y)) / UNITS_PER_VOXEL;
	return Int2(static_cast<int>(std::floor(x)) + offsetX, static_cast<int>(std::floor(z)) + offsetZ);
}
