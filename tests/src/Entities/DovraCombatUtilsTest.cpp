#include <functional>
#include <set>
#include <vector>

#include "gtest/gtest.h"

#include "Assets/ExeData.h"
#include "Entities/CreatureDefinition.h"
#include "Entities/DovraCombatUtils.h"
#include "Math/DovraRandom.h"
#include "Math/Random.h"
#include "kit/RandomSearch.h"

namespace
{
	using DovraCombatUtils::AfflictionType;

	constexpr int CREATURE_22_INDEX = 21;
	constexpr int CREATURE_9_INDEX = 8;
	constexpr int CREATURE_5_INDEX = 4;
	constexpr int DISEASE_IMMUNE_CLASS_ID = 15;

	// Creatures 22 and 5 give diseases {4, 7} and {2}; 7 heals at a random time. Creature 22's own chance is 0
	// in the table, creature 9's and 5's 100.
	class DovraCombatUtilsAfflictionTest : public testing::Test
	{
	protected:
		ExeData exeData;

		void SetUp() override
		{
			ExeDataEntities &entities = this->exeData.entities;
			entities.creatureDiseaseChances.fill(0);
			entities.creatureDiseaseChances[CREATURE_9_INDEX] = 100;
			entities.creatureDiseaseChances[CREATURE_5_INDEX] = 100;
			entities.diseaseGivingCreatureIDs = { 22, 5, 0, 0 };
			entities.creatureDiseaseLists = { std::vector<uint8_t> { 4, 7 }, std::vector<uint8_t> { 2 }, {}, {} };
			entities.randomHealingTimeDiseaseIDs = { 7, 30, 31 };
		}

		DovraCombatUtils::Affliction roll(int creatureIndex, int raceID, int classID, uint32_t state)
		{
			DovraRandom random(state);
			return DovraCombatUtils::rollCreatureAffliction(creatureIndex, raceID, classID, this->exeData, random);
		}
	};

	bool passesChance(DovraRandom &random, int chance)
	{
		return ((random.next() % 100) <= chance) && ((random.next() % 100) < 90);
	}
} // namespace

TEST(DovraCombatUtilsTest, ToHitLimitsOfEitherSide)
{
	struct Case
	{
		const char *name;
		int limit;
		int expected;
	};

	const Case cases[] = {
		// t = 128 and f = 53: a random byte below 128 hits.
		{ "level 1 player against level 1 enemy", DovraCombatUtils::getPlayerToHitLimit(1, 0, 0, 1, -1), 128 },
		{ "the hit and race bonuses", DovraCombatUtils::getPlayerToHitLimit(10, 1, 3, 10, -1), 3 + 25 + 128 },
		// (103 / 32) x 4 = 12 is below f = 53.
		{ "human of class 12 raises the floor", DovraCombatUtils::getPlayerToHitLimit(1, 0, 0, 3, 12), 53 },
		// (100 + 128) / 32 x 11 = 77 passes f = 76.
		{ "human of class 9 at its level", DovraCombatUtils::getPlayerToHitLimit(10, 0, 100, 10, 9), 77 },
		// (8 x 1280 / 100 - 0 + 128) / 32 x 3 = 21, below f = 25 + 51.
		{ "class 12 player of level 2 against level 10", DovraCombatUtils::getEnemyToHitLimit(10, 2, 0, 12), 76 },
		{ "class 0 player of level 2 against level 10", DovraCombatUtils::getEnemyToHitLimit(10, 2, 0, 0), 230 },
		{ "defence bonus", DovraCombatUtils::getEnemyToHitLimit(1, 1, 4, 0), 124 },
		{ "level 1 enemy on a level 1 player", DovraCombatUtils::getEnemyToHitLimit(1, 1, 0, 0), 128 },
	};

	for (const Case &c : cases)
	{
		EXPECT_EQ(c.limit, c.expected) << c.name;
	}

	// The low byte of the draw decides.
	DovraRandom below(TestKit::findDovraState([](DovraRandom &random) { return (random.next() & 0xFF) == 127; }));
	DovraRandom at(TestKit::findDovraState([](DovraRandom &random) { return (random.next() & 0xFF) == 128; }));
	EXPECT_TRUE(DovraCombatUtils::rollToHit(128, below));
	EXPECT_FALSE(DovraCombatUtils::rollToHit(128, at));
}

TEST(DovraCombatUtilsTest, DamagePerSourceStaysInItsRange)
{
	struct Range
	{
		const char *name;
		std::function<int(Random &)> roll;
		int minimum, maximum;
	};

	const Range ranges[] = {
		{ "weapon 3 to 9", [](Random &random) { return DovraCombatUtils::rollDamage(3, 9, random); }, 3, 9 },
		{ "fists with gauntlets of 4", [](Random &random) { return DovraCombatUtils::rollBareHandedDamage(4, random); }, 5, 6 },
		{ "arrow", [](Random &random) { return DovraCombatUtils::rollArrowDamage(random); }, 3, 10 },
		{ "spell", [](Random &random) { return DovraCombatUtils::rollSpellDamage(random); }, 10, 49 },
	};

	Random random(5);
	for (const Range &range : ranges)
	{
		std::set<int> seen;
		for (int i = 0; i < 2000; i++)
		{
			seen.insert(range.roll(random));
		}

		EXPECT_EQ(*seen.begin(), range.minimum) << range.name;
		EXPECT_EQ(*seen.rbegin(), range.maximum) << range.name;
		EXPECT_EQ(static_cast<int>(seen.size()), range.maximum - range.minimum + 1) << range.name;
	}

	// A range whose maximum is below its minimum gives the minimum, without a draw.
	Random fixed(9);
	const uint32_t state = fixed.getEngine().getState();
	EXPECT_EQ(DovraCombatUtils::rollDamage(7, 2, fixed), 7);
	EXPECT_EQ(fixed.getEngine().getState(), state);
}

TEST(DovraCombatUtilsTest, FullStrengthAgainstLock20BreaksOnlyOnARollOf0)
{
	Random zero(TestKit::findRandomSeed([](Random &random) { return random.next(100) == 0; }));
	Random one(TestKit::findRandomSeed([](Random &random) { return random.next(100) == 1; }));
	EXPECT_TRUE(DovraCombatUtils::rollDoorBash(100, 20, zero));
	EXPECT_FALSE(DovraCombatUtils::rollDoorBash(100, 20, one));

	// Strength 50: 128 x 100 / 256 = 50, so lock 0 breaks on 50 and below.
	Random fifty(TestKit::findRandomSeed([](Random &random) { return random.next(100) == 50; }));
	Random fiftyOne(TestKit::findRandomSeed([](Random &random) { return random.next(100) == 51; }));
	EXPECT_TRUE(DovraCombatUtils::rollDoorBash(50, 0, fifty));
	EXPECT_FALSE(DovraCombatUtils::rollDoorBash(50, 0, fiftyOne));

	Random hurts(TestKit::findRandomSeed([](Random &random) { return random.next(100) == 20; }));
	Random spared(TestKit::findRandomSeed([](Random &random) { return random.next(100) == 19; }));
	EXPECT_TRUE(DovraCombatUtils::rollBareHandedBashHurts(hurts));
	EXPECT_FALSE(DovraCombatUtils::rollBareHandedBashHurts(spared));
}

TEST(DovraCombatUtilsTest, ExperiencePerKindAndCitizenGold)
{
	ExeData exeData;
	exeData.entities.humanEnemyExperienceMultipliers = { 3, 5, 7 };
	EXPECT_EQ(DovraCombatUtils::getHumanEnemyExperience(4, 2, exeData), 4 * 4 * 7);
	EXPECT_EQ(DovraCombatUtils::getHumanEnemyExperience(1, 0, exeData), 3);
	EXPECT_DEATH(DovraCombatUtils::getHumanEnemyExperience(1, 3, exeData), "Index '3' out of bounds.");

	CreatureDefinition creatureDef;
	creatureDef.baseExp = 40;
	creatureDef.expMultiplier = 3;
	creatureDef.hitPoints = { 10, 25 };
	EXPECT_EQ(DovraCombatUtils::getCreatureExperience(creatureDef), 40 + 75);

	Random random(3);
	std::set<int> gold;
	for (int i = 0; i < 200; i++)
	{
		gold.insert(DovraCombatUtils::rollCitizenCorpseGold(random));
	}

	EXPECT_EQ(gold, (std::set<int> { 1, 2, 3, 4 }));
}

TEST_F(DovraCombatUtilsAfflictionTest, AChanceBelowOneDrawsNothingAndCreature22AlwaysHasFive)
{
	DovraRandom random(1234);
	EXPECT_EQ(DovraCombatUtils::rollCreatureAffliction(0, 0, 0, this->exeData, random).type, AfflictionType::None);
	EXPECT_EQ(random.getState(), 1234u);

	// Creature 22's table chance is 0 but its own is 5: a first draw of 5 passes, 6 doesn't.
	const uint32_t passing =
	    TestKit::findDovraState([](DovraRandom &r) { return ((r.next() % 100) == 5) && ((r.next() % 100) < 90) && ((r.next() % 2) == 0); });
	const uint32_t failing = TestKit::findDovraState([](DovraRandom &r) { return (r.next() % 100) == 6; });
	const DovraCombatUtils::Affliction affliction = this->roll(CREATURE_22_INDEX, 0, 0, passing);
	EXPECT_EQ(affliction.type, AfflictionType::Disease);
	EXPECT_EQ(affliction.diseaseID, 4);
	EXPECT_EQ(affliction.seconds, DovraCombatUtils::DISEASE_SECONDS);
	EXPECT_EQ(this->roll(CREATURE_22_INDEX, 0, 0, failing).type, AfflictionType::None);

	// A second draw of 90 or more gives nothing.
	const uint32_t late = TestKit::findDovraState([](DovraRandom &r) { return ((r.next() % 100) <= 5) && ((r.next() % 100) == 90); });
	EXPECT_EQ(this->roll(CREATURE_22_INDEX, 0, 0, late).type, AfflictionType::None);
}

TEST_F(DovraCombatUtilsAfflictionTest, ParalysisForCreatures3And9UnlessRaceOrClassResists)
{
	const uint32_t state = TestKit::findDovraState([](DovraRandom &r) { return passesChance(r, 100) && ((r.next() % 6) == 2); });
	const DovraCombatUtils::Affliction paralysis = this->roll(CREATURE_9_INDEX, 0, 0, state);
	EXPECT_EQ(paralysis.type, AfflictionType::Paralysis);
	EXPECT_DOUBLE_EQ(paralysis.seconds, 3.0 * DovraCombatUtils::PARALYSIS_SECONDS_PER_STEP);

	// Resisting paralysis leads to the disease rule, and creature 9 gives no disease.
	EXPECT_EQ(this->roll(CREATURE_9_INDEX, 4, 0, state).type, AfflictionType::None);
	EXPECT_EQ(this->roll(CREATURE_9_INDEX, 0, 17, state).type, AfflictionType::None);
}

TEST_F(DovraCombatUtilsAfflictionTest, DiseasePicksFromTheCreatureListWithItsHealingTime)
{
	// Disease 7 heals after (d4 mod 15) days plus three.
	const uint32_t randomTime =
	    TestKit::findDovraState([](DovraRandom &r) { return passesChance(r, 5) && ((r.next() % 2) == 1) && ((r.next() % 15) == 4); });
	const DovraCombatUtils::Affliction disease = this->roll(CREATURE_22_INDEX, 0, 0, randomTime);
	EXPECT_EQ(disease.type, AfflictionType::Disease);
	EXPECT_EQ(disease.diseaseID, 7);
	EXPECT_EQ(disease.seconds, (4.0 * 86400.0) + 259200.0);

	// Class 15 is immune; an empty list or a creature the lists don't name gives nothing.
	EXPECT_EQ(this->roll(CREATURE_22_INDEX, 0, DISEASE_IMMUNE_CLASS_ID, randomTime).type, AfflictionType::None);
	const uint32_t sure = TestKit::findDovraState([](DovraRandom &r) { return passesChance(r, 100); });
	EXPECT_EQ(this->roll(CREATURE_5_INDEX, 0, 0, sure).diseaseID, 2);
	this->exeData.entities.creatureDiseaseLists[1].clear();
	EXPECT_EQ(this->roll(CREATURE_5_INDEX, 0, 0, sure).type, AfflictionType::None);
	this->exeData.entities.creatureDiseaseChances[0] = 100;
	EXPECT_EQ(this->roll(0, 0, 0, sure).type, AfflictionType::None);
}
