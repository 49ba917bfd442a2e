#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "gmock/gmock.h"
#include "gtest/gtest.h"

#include "kit/RandomSearch.h"
#include "kit/TestPatterns.h"

#include "Assets/ExeData.h"
#include "Game/DovraEncounterUtils.h"
#include "Math/DovraRandom.h"
#include "Time/Clock.h"

using namespace DovraEncounterUtils;

namespace
{
	// The first values of a generator of the given state, modulo m.
	std::vector<int> draws(uint32_t state, int count, int modulo)
	{
		DovraRandom random(state);
		std::vector<int> values;
		for (int i = 0; i < count; i++)
		{
			values.push_back(random.next() % modulo);
		}

		return values;
	}

	// The state a generator reaches after the steps.
	uint32_t stateAfter(uint32_t state, int steps)
	{
		DovraRandom random(state);
		for (int i = 0; i < steps; i++)
		{
			random.next();
		}

		return random.getState();
	}

	Clock makeClock(int hours, int minutes, int seconds = 0)
	{
		Clock clock;
		clock.init(hours, minutes, seconds);
		return clock;
	}

	// Row 6 holds every level 0 to 41 twice, side by side; entry i is {i % 3 + 1, i, 100 + i}.
	ExeDataEntities makeEncounterTables()
	{
		ExeDataEntities tables;
		for (int i = 0; i < static_cast<int>(tables.enemyEncounterChances.size()); i++)
		{
			tables.enemyEncounterChances[i] = static_cast<uint8_t>(10 + i);
		}

		for (auto &row : tables.enemyEncounterTableIndices)
		{
			row.fill(255);
		}

		for (int i = 0; i < (ENCOUNTER_ENTRY_COUNT - 1); i++)
		{
			tables.enemyEncounterTableIndices[6][i] = static_cast<uint8_t>(i / 2);
			tables.enemyEncounterTable[i] = { static_cast<uint8_t>((i % 3) + 1), static_cast<uint8_t>(i), static_cast<uint8_t>(100 + i) };
		}

		return tables;
	}
} // namespace

TEST(DovraEncounterUtilsTest, ZonesAndInteriorKindsFollowThePlace)
{
	EXPECT_EQ(getZone(MapType::City, LocationDefinitionType::Dungeon), ZONE_CITY);
	EXPECT_EQ(getZone(MapType::Wilderness, LocationDefinitionType::City), ZONE_WILDERNESS);
	EXPECT_EQ(getZone(MapType::Interior, LocationDefinitionType::City), ZONE_CITY_INTERIOR);
	EXPECT_EQ(getZone(MapType::Interior, LocationDefinitionType::Dungeon), ZONE_DUNGEON);
	EXPECT_EQ(getZone(MapType::Interior, LocationDefinitionType::MainQuestDungeon), ZONE_MAIN_QUEST_DUNGEON);
	EXPECT_EQ(getZone(MapType::None, LocationDefinitionType::City), -1);

	const int kinds[] = { 8, 0, 6, 2, 7, 3, 1, 4, 5, 11 };
	for (int type = 0; type < 10; type++)
	{
		EXPECT_EQ(getInteriorKind(static_cast<DovraInteriorType>(type)), kinds[type]) << type;
	}

	EXPECT_EQ(getInteriorKind(DovraInteriorType::None), -1);
	EXPECT_EQ(getInteriorKind(static_cast<DovraInteriorType>(10)), -1);
}

TEST(DovraEncounterUtilsTest, ChecksFollowTheHourAndMinuteTriggers)
{
	struct Case
	{
		Clock oldClock, newClock;
		int zone;
		bool resting, raised, citizenNearby;
		bool expected;
	};

	const Case cases[] = {
		{ makeClock(10, 59), makeClock(11, 0), ZONE_WILDERNESS, false, false, false, true }, // Hourly outdoors.
		{ makeClock(10, 5), makeClock(10, 6), ZONE_WILDERNESS, false, false, false, false }, // Never by the minute.
		{ makeClock(10, 59), makeClock(11, 0), ZONE_DUNGEON, true, false, false, true },     // Resting: the hour...
		{ makeClock(10, 5), makeClock(10, 6), ZONE_DUNGEON, true, false, false, false },     // ...not the minute.
		{ makeClock(10, 5), makeClock(10, 6), ZONE_DUNGEON, false, false, false, true },
		{ makeClock(10, 5), makeClock(10, 6), ZONE_MAIN_QUEST_DUNGEON, true, false, false, false },
		{ makeClock(10, 5), makeClock(10, 6), ZONE_CITY_INTERIOR, true, false, false, true },
		{ makeClock(12, 5), makeClock(12, 6), ZONE_CITY, false, false, false, false }, // City by day.
		{ makeClock(19, 5), makeClock(19, 6), ZONE_CITY, false, false, false, true },  // City at night...
		{ makeClock(5, 5), makeClock(5, 6), ZONE_CITY, false, false, false, true },
		{ makeClock(18, 5), makeClock(18, 6), ZONE_CITY, false, false, false, false },       // ...from hour 19.
		{ makeClock(19, 5), makeClock(19, 6), ZONE_CITY, false, false, true, false },        // Not by citizens.
		{ makeClock(10, 59), makeClock(11, 0), ZONE_WILDERNESS, false, true, false, false }, // Not on a platform.
		{ makeClock(10, 5, 1), makeClock(10, 5, 2), ZONE_CITY_INTERIOR, false, false, false, false },
		{ makeClock(10, 59), makeClock(11, 0), -1, true, false, false, false }, // No map.
	};

	for (size_t i = 0; i < std::size(cases); i++)
	{
		const Case &c = cases[i];
		EXPECT_EQ(isCheckDue(c.oldClock, c.newClock, c.zone, c.resting, c.raised, c.citizenNearby), c.expected) << i;
	}
}

TEST(DovraEncounterUtilsTest, ChanceTableRowByRow)
{
	std::array<uint8_t, 13> chances;
	for (int i = 0; i < 13; i++)
	{
		chances[i] = static_cast<uint8_t>(10 + i);
	}

	struct Case
	{
		int zone, kind, hour;
		bool resting;
		int percent, row;
	};

	const Case cases[] = {
		{ ZONE_CITY_INTERIOR, 2, 12, false, 20, 6 }, // Kinds 2 and 3 always have roamers.
		{ ZONE_CITY_INTERIOR, 3, 2, true, 20, 6 },
		{ ZONE_CITY_INTERIOR, 7, 22, false, 20, 7 }, // Kind 7 at night, on row 7.
		{ ZONE_CITY_INTERIOR, 7, 12, false, 0, -1 }, // By day the others have none...
		{ ZONE_CITY_INTERIOR, 1, 18, false, 0, -1 }, // ...up to hour 18...
		{ ZONE_CITY_INTERIOR, 1, 19, false, 20, 6 }, // ...then the flagged kinds do.
		{ ZONE_CITY_INTERIOR, 4, 22, false, 0, -1 }, // Kind 4 never.
		{ ZONE_CITY_INTERIOR, 8, 22, false, 0, 7 },  // Kind 8 only while resting.
		{ ZONE_CITY_INTERIOR, 8, 22, true, 17, 7 },
		{ ZONE_CITY_INTERIOR, 11, 12, false, 13, 7 },
		{ ZONE_CITY_INTERIOR, 11, 12, true, 18, 7 },
		{ ZONE_CITY, 0, 17, false, 10, 6 },
		{ ZONE_CITY, 0, 18, false, 15, 6 },
		{ ZONE_WILDERNESS, 0, 6, false, 11, 0 },
		{ ZONE_WILDERNESS, 0, 5, true, 16, 7 },
		{ ZONE_MAIN_QUEST_DUNGEON, 0, 12, false, 12, 7 },
		{ ZONE_MAIN_QUEST_DUNGEON, 0, 12, true, 17, 7 },
		{ ZONE_DUNGEON, 0, 23, false, 13, 7 },
		{ ZONE_DUNGEON, 0, 23, true, 18, 7 },
	};

	for (size_t i = 0; i < std::size(cases); i++)
	{
		const Case &c = cases[i];
		const EncounterChance chance = getChance(c.zone, c.kind, c.hour, c.resting, chances);
		EXPECT_EQ(chance.percent, c.percent) << i;
		EXPECT_EQ(chance.row, c.row) << i;
	}
}

TEST(DovraEncounterUtilsTest, DiceOfEveryKind)
{
	// Small: one draw modulo n.
	{
		const uint32_t state = 77;
		DovraRandom random(state);
		EXPECT_EQ(rollDice(8, random), draws(state, 1, 8)[0]);
		EXPECT_EQ(random.getState(), stateAfter(state, 1));
	}

	// A multiple of 6: n / 6 dice of 0 to 6, never above n.
	{
		const uint32_t state = 91;
		const std::vector<int> values = draws(state, 2, 7);
		DovraRandom random(state);
		EXPECT_EQ(rollDice(12, random), values[0] + values[1]);
		EXPECT_EQ(random.getState(), stateAfter(state, 2));
	}

	// A multiple of 5: n / 5 dice of 0 to 5.
	{
		const uint32_t state = 5;
		const std::vector<int> values = draws(state, 2, 6);
		DovraRandom random(state);
		EXPECT_EQ(rollDice(10, random), values[0] + values[1]);
		EXPECT_EQ(random.getState(), stateAfter(state, 2));
	}

	// 16 rounds up to 18, three dice of 0 to 6, and 14 up to 15, three dice of 0 to 5; sums above n are thrown again.
	struct RerollCase
	{
		int n, faces;
	};

	for (const RerollCase c : { RerollCase { 16, 7 }, RerollCase { 14, 6 } })
	{
		const uint32_t state = TestKit::findDovraState(
		    [&](DovraRandom &random)
		    {
			    int first = 0, second = 0;
			    for (int i = 0; i < 3; i++)
			    {
				    first += random.next() % c.faces;
			    }

			    for (int i = 0; i < 3; i++)
			    {
				    second += random.next() % c.faces;
			    }

			    return (first > c.n) && (second <= c.n);
		    });
		const std::vector<int> values = draws(state, 6, c.faces);
		DovraRandom random(state);
		EXPECT_EQ(rollDice(c.n, random), values[3] + values[4] + values[5]) << c.n;
		EXPECT_EQ(random.getState(), stateAfter(state, 6)) << c.n;
	}

	DovraRandom random(3);
	EXPECT_EQ(rollDice(0, random), 0);
	EXPECT_EQ(random.getState(), 3u);
}

TEST(DovraEncounterUtilsTest, LevelsFollowThePlayersLevel)
{
	std::set<int> newCharacterLevels;
	for (uint32_t state = 1; state <= 3000; state++)
	{
		DovraRandom random(state);
		newCharacterLevels.insert(rollLevel(0, random));

		// At least half of the level plus the draw, at most that ceiling.
		for (const int playerLevel : { 4, 19, 40 })
		{
			DovraRandom levelRandom(state);
			const int ceiling = std::min(playerLevel, 19) + (draws(state, 1, 65536)[0] & 3) + 1;
			const int level = rollLevel(playerLevel, levelRandom);
			ASSERT_GE(level, std::max(1, ceiling / 2)) << state << " " << playerLevel;
			ASSERT_LE(level, ceiling) << state << " " << playerLevel;
		}
	}

	EXPECT_EQ(newCharacterLevels, (std::set<int> { 0, 1, 2 }));
}

TEST(DovraEncounterUtilsTest, TheParityOfADrawPicksOneOfTheTwoEntries)
{
	ExeDataEntities tables = makeEncounterTables();
	tables.enemyEncounterTableIndices[6][9] = 4; // Level 4 is now at 8, 9 and 80: the first two count.
	tables.enemyEncounterTableIndices[6][80] = 4;
	const uint32_t evenState = TestKit::findDovraState([](DovraRandom &random) { return (random.next() % 2) == 0; });
	const uint32_t oddState = TestKit::findDovraState([](DovraRandom &random) { return (random.next() % 2) == 1; });

	DovraRandom even(evenState);
	EXPECT_EQ(chooseEntry(6, 4, tables, even), 8);
	DovraRandom odd(oddState);
	EXPECT_EQ(chooseEntry(6, 4, tables, odd), 9);
	EXPECT_EQ(odd.getState(), stateAfter(oddState, 1));

	// A level found once, or never, or a row outside the table: no entry and no draw.
	tables.enemyEncounterTableIndices[6][3] = 200; // Level 1 is left at index 2 only.
	for (const std::pair<int, int> &rowLevel : { std::pair { 6, 1 }, std::pair { 6, 90 }, std::pair { 14, 0 }, std::pair { -1, 0 } })
	{
		DovraRandom random(oddState);
		int entry = 0;
		const std::string log = TestKit::captureStderr([&]() { entry = chooseEntry(rowLevel.first, rowLevel.second, tables, random); });
		EXPECT_EQ(entry, -1) << rowLevel.first << " " << rowLevel.second;
		EXPECT_EQ(random.getState(), oddState);
		EXPECT_THAT(log, testing::HasSubstr("Error: ")) << log;
	}
}

TEST(DovraEncounterUtilsTest, AnEncounterRollsItsChanceThenItsLevelAndEntry)
{
	const ExeDataEntities tables = makeEncounterTables();

	// City by day: chance 10. A roll of 10 or more stops after the one draw, as does a chance of 0.
	const uint32_t missState = TestKit::findDovraState([](DovraRandom &random) { return (random.next() % 100) == 10; });
	DovraRandom miss(missState);
	EXPECT_FALSE(rollEncounter(ZONE_CITY, 0, 12, false, 5, tables, miss).has_value());
	EXPECT_EQ(miss.getState(), stateAfter(missState, 1));

	const uint32_t zeroState = TestKit::findDovraState([](DovraRandom &random) { return (random.next() % 100) == 0; });
	DovraRandom zero(zeroState);
	EXPECT_FALSE(rollEncounter(ZONE_CITY_INTERIOR, 4, 22, false, 5, tables, zero).has_value());
	EXPECT_EQ(zero.getState(), stateAfter(zeroState, 1));

	const uint32_t hitState = TestKit::findDovraState([](DovraRandom &random) { return (random.next() % 100) == 9; });
	DovraRandom hit(hitState);
	const std::optional<EncounterRoll> roll = rollEncounter(ZONE_CITY, 0, 12, false, 5, tables, hit);
	ASSERT_TRUE(roll.has_value());

	DovraRandom expected(hitState);
	expected.next();
	const int level = rollLevel(5, expected);
	const int entry = chooseEntry(6, level, tables, expected);
	EXPECT_EQ(roll->spawnID, entry);
	EXPECT_EQ(roll->count, (entry % 3) + 1);
	EXPECT_EQ(roll->humanLevel, 100 + entry);
	EXPECT_EQ(hit.getState(), expected.getState());
}

TEST(DovraEncounterUtilsTest, GuardsComeByChanceAndStrength)
{
	ExeData exeData;
	exeData.entities.guardTypeChances = { 49, 79, 99 };
	exeData.entities.guardLevelMinimums = { 5, 3, 1 };
	exeData.thieving.thievingEntranceNoGuardsChance = 30;

	struct Case
	{
		bool isViolence;
		int playerLevel, roll;
		bool spawns;
	};

	// Violence: below 100 - 10 x level, never below 50; theft: below 100 - the no-guards chance.
	const Case cases[] = {
		{ true, 3, 69, true }, { true, 3, 70, false }, { true, 5, 49, true },  { true, 5, 50, false },
		{ true, 9, 49, true }, { true, 9, 50, false }, { false, 9, 69, true }, { false, 1, 70, false },
	};

	for (const Case &c : cases)
	{
		const uint32_t state = TestKit::findDovraState([&](DovraRandom &random) { return (random.next() % 100) == c.roll; });
		DovraRandom random(state);
		std::optional<GuardRoll> guards;
		const std::string log = TestKit::captureStderr([&]() { guards = rollGuards(c.isViolence, c.playerLevel, 1, exeData, random); });
		EXPECT_EQ(guards.has_value(), c.spawns) << c.playerLevel << " " << c.roll;
		if (c.spawns)
		{
			EXPECT_EQ(random.getState(), stateAfter(state, 4));
			EXPECT_GE(guards->count, 1);
			EXPECT_LE(guards->count, 3);
		}
		else
		{
			EXPECT_EQ(random.getState(), stateAfter(state, 1));
			EXPECT_THAT(log, testing::HasSubstr(c.isViolence ? "] Not spawning guards for violence because of random chance.\n"
			                                                 : "] Not spawning guards for theft because of random chance.\n"));
		}
	}

	// Tier 1 (a roll of 50 to 79), level 1 + 2 + the town's 3, three guards.
	const uint32_t state = TestKit::findDovraState(
	    [](DovraRandom &random)
	    {
		    const int chance = random.next() % 100;
		    const int tier = random.next() % 100;
		    const int level = random.next() % 3;
		    const int count = random.next() % 3;
		    return (chance < 50) && (tier >= 50) && (tier <= 79) && (level == 2) && (count == 2);
	    });
	DovraRandom random(state);
	const std::optional<GuardRoll> guards = rollGuards(true, 1, 1, exeData, random);
	ASSERT_TRUE(guards.has_value());
	EXPECT_EQ(guards->tier, 1);
	EXPECT_EQ(guards->level, 6);
	EXPECT_EQ(guards->count, 3);
}

TEST(DovraEncounterUtilsTest, GuardsOutsideACityOrBeyondTheTablesDontCome)
{
	ExeData exeData;
	exeData.entities.guardTypeChances = { 10, 20, 30 };
	const uint32_t state = TestKit::findDovraState(
	    [](DovraRandom &random)
	    {
		    const int chance = random.next() % 100;
		    return (chance < 50) && ((random.next() % 100) > 30);
	    });

	struct Case
	{
		std::optional<int> cityType;
		const char *error;
		int steps;
	};

	const Case cases[] = {
		{ std::nullopt, "Error: Guards were called outside a city; none come.", 1 },
		{ 0, "Error: The guard tier roll", 2 },
	};

	for (const Case &c : cases)
	{
		DovraRandom random(state);
		std::optional<GuardRoll> guards;
		const std::string log = TestKit::captureStderr([&]() { guards = rollGuards(true, 1, c.cityType, exeData, random); });
		EXPECT_FALSE(guards.has_value());
		EXPECT_THAT(log, testing::HasSubstr(c.error));
		EXPECT_EQ(random.getState(), stateAfter(state, c.steps));
	}

	exeData.entities.guardTypeChances = { 99, 99, 99 };
	DovraRandom random(state);
	std::optional<GuardRoll> guards;
	const std::string log = TestKit::captureStderr([&]() { guards = rollGuards(true, 1, 3, exeData, random); });
	EXPECT_FALSE(guards.has_value());
	EXPECT_THAT(log, testing::HasSubstr("Error: City type 3 has no guard level; no guards come."));
}

TEST(DovraEncounterUtilsTest, TheOriginalPositionFoldsIntoTheWilderness)
{
	EXPECT_EQ(getOriginalPosition(100.0, 2.0, true), Int2(4608, 8448));
	EXPECT_EQ(getOriginalPosition(100.0, 2.0, false), Int2(12800, 256));
	EXPECT_EQ(getOriginalPosition(-1.0, 0.999, true), Int2(8064, 8319));

	// The tile's centre, in whole voxels from the player's.
	const Int2 origin = getOriginalPosition(100.25, 50.5, false);
	EXPECT_EQ(getTileVoxel(100.25, 50.5, origin, Int2(13000, 6400)), Int2(101, 50));
	EXPECT_EQ(getTileVoxel(100.25, 50.5, origin, Int2(12500, 6000)), Int2(98, 46));
}
