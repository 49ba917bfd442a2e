#include <functional>
#include <string>

#include "gmock/gmock.h"
#include "gtest/gtest.h"

#include "Assets/ExeData.h"
#include "Math/DovraRandom.h"
#include "Math/Random.h"
#include "Player/DovraPlayerUtils.h"
#include "Stats/CharacterClassLibrary.h"
#include "Stats/PrimaryAttributes.h"
#include "kit/GameTables.h"
#include "kit/RandomSearch.h"
#include "kit/TestPatterns.h"

namespace
{
	PrimaryAttributes makeAttributes(int value)
	{
		PrimaryAttributes attributes;
		for (int i = 0; i < PrimaryAttributes::COUNT; i++)
		{
			attributes.get(i).maxValue = value;
		}

		return attributes;
	}

	PrimaryAttributes makeAttributes(int index, int value)
	{
		PrimaryAttributes attributes = makeAttributes(50);
		attributes.get(index).maxValue = value;
		return attributes;
	}

	// Thieving values of a chance of 50 against a village's difficulty 2 at level 1.
	constexpr int HALF_CHANCE_DIVISOR = 2;
	const PrimaryAttributes HALF_CHANCE_ATTRIBUTES = makeAttributes(50);
} // namespace

TEST(DovraPlayerUtilsTest, DerivedBonusesFollowTheAttributeSteps)
{
	struct Row
	{
		int attributeIndex;
		int value;
		int DovraPlayerUtils::DerivedBonuses::*bonus;
		int expected;
	};

	using Bonuses = DovraPlayerUtils::DerivedBonuses;
	const Row rows[] = {
		// (44 - 48) / 5 truncates to 0, as 47 does; 43 is below the first step.
		{ PrimaryAttributes::STRENGTH, 43, &Bonuses::bonusDamage, 0 },
		{ PrimaryAttributes::STRENGTH, 44, &Bonuses::bonusDamage, 0 },
		{ PrimaryAttributes::STRENGTH, 47, &Bonuses::bonusDamage, 0 },
		{ PrimaryAttributes::STRENGTH, 53, &Bonuses::bonusDamage, 1 },
		{ PrimaryAttributes::STRENGTH, 53, &Bonuses::maxWeight, 106 },
		{ PrimaryAttributes::WILLPOWER, 38, &Bonuses::magicDefense, -2 },
		{ PrimaryAttributes::WILLPOWER, 41, &Bonuses::magicDefense, -1 },
		{ PrimaryAttributes::WILLPOWER, 46, &Bonuses::magicDefense, 0 },
		{ PrimaryAttributes::WILLPOWER, 64, &Bonuses::magicDefense, 2 },
		{ PrimaryAttributes::AGILITY, 45, &Bonuses::bonusToHit, -1 },
		{ PrimaryAttributes::AGILITY, 46, &Bonuses::bonusToHit, 0 },
		{ PrimaryAttributes::AGILITY, 55, &Bonuses::bonusToHit, 1 },
		{ PrimaryAttributes::AGILITY, 55, &Bonuses::bonusToDefend, 1 },
		// Endurance: ((E x 256 / 100 - 116) / 25) x 100 / 256, rounded half away from zero.
		{ PrimaryAttributes::ENDURANCE, 50, &Bonuses::bonusToHealth, 0 },
		{ PrimaryAttributes::ENDURANCE, 100, &Bonuses::bonusToHealth, 2 },
		{ PrimaryAttributes::ENDURANCE, 100, &Bonuses::healMod, 2 },
		{ PrimaryAttributes::ENDURANCE, 0, &Bonuses::bonusToHealth, -2 },
		{ PrimaryAttributes::PERSONALITY, 45, &Bonuses::bonusToCharisma, -1 },
		{ PrimaryAttributes::PERSONALITY, 60, &Bonuses::bonusToCharisma, 2 },
	};

	for (const Row &row : rows)
	{
		const Bonuses bonuses = DovraPlayerUtils::calculateTotalDerivedBonuses(makeAttributes(row.attributeIndex, row.value));
		EXPECT_EQ(bonuses.*row.bonus, row.expected) << "attribute " << row.attributeIndex << " = " << row.value;
	}
}

TEST(DovraPlayerUtilsTest, MaxHealthAddsADrawOnTheClassDieAndADieBelowOneCountsAsOne)
{
	ExeData exeData;
	TestKit::readImageExeData(exeData);
	TestKit::plantGameTables(exeData);
	exeData.characterClasses.healthDice[0] = 8;
	exeData.characterClasses.healthDice[1] = 0;
	CharacterClassLibrary::getInstance().init(exeData);

	Random random(77);
	Random replay(77);
	EXPECT_EQ(DovraPlayerUtils::calculateMaxHealthPoints(0, random), 26 + (replay.next() % 8));
	for (int i = 0; i < 20; i++)
	{
		EXPECT_EQ(DovraPlayerUtils::calculateMaxHealthPoints(1, random), 26);
	}

	CharacterClassLibrary::getInstance().init(TestKit::getGameExeData());
}

TEST(DovraPlayerUtilsTest, ThievingSucceedsAlwaysAtChance100AndAtChance0OnlyOnAMultipleOf100)
{
	const PrimaryAttributes skilled = makeAttributes(PrimaryAttributes::INTELLIGENCE, 100);
	const PrimaryAttributes clumsy = makeAttributes(0);
	ASSERT_EQ(DovraPlayerUtils::calculateThievingChance(1, 1, 1, makeAttributes(100)), 100);
	ASSERT_EQ(DovraPlayerUtils::calculateThievingChance(1, 1, 1, clumsy), 0);

	for (uint32_t state = 1; state < 300; state++)
	{
		DovraRandom random(state);
		EXPECT_TRUE(DovraPlayerUtils::attemptThieving(1, 1, 1, makeAttributes(100), random)) << state;
		EXPECT_EQ(random.getState(), state * DovraRandom::MULTIPLIER);
	}

	const uint32_t zeroState = TestKit::findDovraState([](DovraRandom &random) { return (random.next() % 100) == 0; });
	const uint32_t oneState = TestKit::findDovraState([](DovraRandom &random) { return (random.next() % 100) == 1; });
	DovraRandom zeroRandom(zeroState);
	DovraRandom oneRandom(oneState);
	EXPECT_TRUE(DovraPlayerUtils::attemptThieving(1, 1, 1, clumsy, zeroRandom));
	EXPECT_FALSE(DovraPlayerUtils::attemptThieving(1, 1, 1, clumsy, oneRandom));

	// q = (100 + 50) / 3 = 50; (50 + 50 x 2) / 5 = 30.
	EXPECT_EQ(DovraPlayerUtils::calculateThievingChance(5, 3, 2, skilled), 30);
}

TEST(DovraPlayerUtilsTest, ThievingWithADivisorBelowOneFailsWithAnErrorLine)
{
	DovraRandom random(1234);
	const uint32_t state = random.getState();
	ExeData exeData;
	int entryID = -7;
	int gold = -1;
	bool caught = true;
	const std::string log = TestKit::captureStderr(
	    [&]()
	    {
		    EXPECT_FALSE(DovraPlayerUtils::attemptThieving(1, 0, 5, makeAttributes(100), random));
		    EXPECT_FALSE(DovraPlayerUtils::attemptPickpocket(DovraCityType::Village, -3, 5, makeAttributes(100), random, exeData, &entryID,
		                                                     &gold, &caught));
	    });

	EXPECT_EQ(random.getState(), state);
	EXPECT_EQ(gold, 0);
	EXPECT_FALSE(caught);
	EXPECT_EQ(entryID, -7);
	EXPECT_THAT(log, testing::HasSubstr("Thieving divisor 0 can't divide"));
	EXPECT_THAT(log, testing::HasSubstr("Thieving divisor -3 can't divide"));
}

TEST(DovraPlayerUtilsTest, PickpocketOutcomesFollowTheTwoOrThreeDraws)
{
	ExeData exeData;
	exeData.thieving.thievingPickpocketJunkThreshold = 40000;
	exeData.thieving.thievingPickpocketMaxGold = 5;
	ASSERT_EQ(DovraPlayerUtils::calculateThievingChance(2, HALF_CHANCE_DIVISOR, 1, HALF_CHANCE_ATTRIBUTES), 50);

	struct Case
	{
		const char *name;
		std::function<bool(DovraRandom &)> draws;
		bool success;
		bool caught;
		bool gold;
	};

	const Case cases[] = {
		{ "caught", [](DovraRandom &r) { return ((r.next() % 100) > 50) && ((r.next() % 100) < 50); }, false, true, false },
		{ "unseen failure", [](DovraRandom &r) { return ((r.next() % 100) > 50) && ((r.next() % 100) >= 50); }, false, false, false },
		{ "gold", [](DovraRandom &r) { return ((r.next() % 100) <= 50) && (r.next() < 40000) && ((r.next() % 5) == 3); }, true, false,
		  true },
		{ "junk", [](DovraRandom &r) { return ((r.next() % 100) <= 50) && (r.next() >= 40000); }, true, false, false },
	};

	for (const Case &c : cases)
	{
		DovraRandom random(TestKit::findDovraState(c.draws));
		int entryID = -1;
		int gold = -1;
		bool caught = !c.caught;
		EXPECT_EQ(DovraPlayerUtils::attemptPickpocket(DovraCityType::Village, HALF_CHANCE_DIVISOR, 1, HALF_CHANCE_ATTRIBUTES, random,
		                                              exeData, &entryID, &gold, &caught),
		          c.success)
		    << c.name;
		EXPECT_EQ(caught, c.caught) << c.name;
		EXPECT_EQ(gold, c.gold ? 4 : 0) << c.name;
		const int expectedEntryID =
		    !c.success ? -1
		               : (c.gold ? (DovraPlayerUtils::PICKPOCKET_GOLD_FIRST_ENTRY_ID + 3) : DovraPlayerUtils::PICKPOCKET_JUNK_ENTRY_ID);
		EXPECT_EQ(entryID, expectedEntryID) << c.name;
	}

	// A purse of at most 0 gold can't take a remainder: it is junk.
	exeData.thieving.thievingPickpocketMaxGold = 0;
	DovraRandom random(TestKit::findDovraState(cases[2].draws));
	int entryID = -1;
	int gold = -1;
	bool caught = true;
	const std::string log = TestKit::captureStderr(
	    [&]()
	    {
		    EXPECT_TRUE(DovraPlayerUtils::attemptPickpocket(DovraCityType::Village, HALF_CHANCE_DIVISOR, 1, HALF_CHANCE_ATTRIBUTES, random,
		                                                    exeData, &entryID, &gold, &caught));
	    });
	EXPECT_EQ(entryID, DovraPlayerUtils::PICKPOCKET_JUNK_ENTRY_ID);
	EXPECT_EQ(gold, 0);
	EXPECT_THAT(log, testing::HasSubstr("maximum gold is 0"));
}

TEST(DovraPlayerUtilsTest, LockDifficultyMessageRisesWithTheChanceAndAMagicallyHeldLockDrawsNothing)
{
	ExeData exeData;
	exeData.thieving.thievingMagicallyHeldLockDifficultyThreshold = 20;

	struct Case
	{
		int lockLevel;
		int chance;
		int expected;
	};

	// Intelligence and Agility 50 with divisor 1 and level 0: the chance is 100 / lock level.
	const Case cases[] = {
		{ 20, -1, DovraPlayerUtils::MAGICALLY_HELD_LOCK_MESSAGE_INDEX },
		{ 25, -1, DovraPlayerUtils::MAGICALLY_HELD_LOCK_MESSAGE_INDEX },
		{ 4, 25, 0 },
		{ 3, 33, 0 },  // 33 x 103 >> 9 = 6.
		{ 2, 50, 4 },  // 50 x 103 >> 9 = 10.
		{ 1, 100, 12 } // 100 x 103 >> 9 = 20, at most 18.
	};

	for (const Case &c : cases)
	{
		if (c.chance >= 0)
		{
			EXPECT_EQ(DovraPlayerUtils::calculateThievingChance(c.lockLevel, 1, 0, HALF_CHANCE_ATTRIBUTES), c.chance);
		}

		DovraRandom random(99);
		EXPECT_EQ(DovraPlayerUtils::getLockDifficultyMessageIndex(c.lockLevel, 1, 0, HALF_CHANCE_ATTRIBUTES, exeData, random), c.expected)
		    << c.lockLevel;
		const bool drew = c.chance >= 0;
		EXPECT_EQ(random.getState(), drew ? (99u * DovraRandom::MULTIPLIER) : 99u) << c.lockLevel;
	}
}
