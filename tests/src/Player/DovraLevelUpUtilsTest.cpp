#include <climits>
#include <optional>
#include <string>

#include "gmock/gmock.h"
#include "gtest/gtest.h"

#include "kit/TestPatterns.h"

#include "Math/Random.h"
#include "Player/DovraLevelUpUtils.h"

using namespace DovraLevelUpUtils;

TEST(DovraLevelUpUtilsTest, ThresholdsGrowByFlooredFactors)
{
	const int expected[] = { 0, 900, 1687, 3163, 5930, 11118, 20846, 39086, 73286, 109929 };
	for (int level = 0; level < static_cast<int>(std::size(expected)); level++)
	{
		EXPECT_EQ(getExperienceThreshold(level, 900), expected[level]) << level;
	}

	EXPECT_EQ(getExperienceThreshold(-4, 900), 0);
}

TEST(DovraLevelUpUtilsTest, ABaseThatWouldNeverEndTheLoopRaisesNoLevel)
{
	for (const int base : { 1, 0, -5 })
	{
		int level = 1;
		int gained = -1;
		const std::string log = TestKit::captureStderr([&]() { gained = raiseLevels(1000, base, &level); });
		EXPECT_EQ(gained, 0) << base;
		EXPECT_EQ(level, 1) << base;
		EXPECT_THAT(log, testing::HasSubstr("Error: Base experience " + std::to_string(base)));
	}

	// Thresholds past the int range: the experience can't reach them.
	std::optional<int64_t> threshold;
	std::string log = TestKit::captureStderr([&]() { threshold = getExperienceThreshold(3, INT_MAX / 2); });
	EXPECT_FALSE(threshold.has_value());
	EXPECT_THAT(log, testing::HasSubstr("Error: The experience of level 3 lies beyond the int range; no further level."));

	int level = 1;
	int gained = 0;
	log = TestKit::captureStderr([&]() { gained = raiseLevels(INT_MAX, 2, &level); });
	EXPECT_GT(gained, 10);
	EXPECT_EQ(level, 1 + gained);
	EXPECT_THAT(log, testing::HasSubstr("lies beyond the int range"));
}

TEST(DovraLevelUpUtilsTest, ExperienceRaisesEveryLevelItReaches)
{
	int level = 1;
	EXPECT_EQ(raiseLevels(899, 900, &level), 0);
	EXPECT_EQ(level, 1);
	EXPECT_EQ(raiseLevels(1687, 900, &level), 2);
	EXPECT_EQ(level, 3);
	EXPECT_EQ(raiseLevels(1687, 900, &level), 0);
}

TEST(DovraLevelUpUtilsTest, GainsRollPointsAndHealthPerLevel)
{
	// Endurance bonus: ((trunc(E * 2.56) - 116) / 25) * 100 / 256, rounded.
	const std::pair<int, int> bonuses[] = { { 0, -2 }, { 40, 0 }, { 50, 0 }, { 75, 1 }, { 100, 2 } };
	for (const auto &[endurance, bonus] : bonuses)
	{
		EXPECT_EQ(getEnduranceHealthBonus(endurance), bonus) << endurance;
	}

	Random random(7);
	Random expected(7);
	const Gains gains = rollGains(2, 8, 100, random);
	int points = 0, health = 0;
	for (int i = 0; i < 2; i++)
	{
		points += (expected.next() % 3) + 4;
		health += (expected.next() % 8) + 2 + 1;
	}

	EXPECT_EQ(gains.attributePoints, points);
	EXPECT_EQ(gains.healthGain, health);

	// A die below 1 rolls as a die of 1: always 0.
	Gains dieless;
	const std::string log = TestKit::captureStderr([&]() { dieless = rollGains(3, 0, 100, random); });
	EXPECT_EQ(dieless.healthGain, 3 * (2 + 1));
	EXPECT_GE(dieless.attributePoints, 12);
	EXPECT_LE(dieless.attributePoints, 18);
	EXPECT_THAT(log, testing::HasSubstr("Error: Health die 0 of the player's class counts as 1."));
}
