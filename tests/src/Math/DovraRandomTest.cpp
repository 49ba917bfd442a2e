#include <cstdint>

#include "gtest/gtest.h"

#include "Math/DovraRandom.h"

TEST(DovraRandom, SequenceFromTheDefaultSeed)
{
	struct Step
	{
		uint32_t state;
		int value;
	};

	const Step steps[] =
	{
		{ 2286778885u, 34893 },
		{ 3921638113u, 59839 },
		{ 7614861u, 116 },
		{ 762688969u, 11637 },
		{ 1682306133u, 25669 },
		{ 2826760945u, 43132 },
		{ 244560989u, 3731 },
		{ 1536144473u, 23439 },
	};

	DovraRandom random;
	EXPECT_EQ(random.getState(), 12345u);
	for (const Step &step : steps)
	{
		EXPECT_EQ(random.next(), step.value);
		EXPECT_EQ(random.getState(), step.state);
	}
}

TEST(DovraRandom, CombinedStepsMultiplyByPowers)
{
	// The original combines several steps into one multiply by a power of the multiplier.
	const uint32_t powers[] = { 7143469u, 642910185u, 446718965u, 1031967249u };
	for (const uint32_t seed : { 12345u, 1u, 0x80000000u, 0xFFFFFFFFu, 987654321u })
	{
		DovraRandom random(seed);
		for (int steps = 1; steps <= 4; steps++)
		{
			random.next();
			const uint32_t combined = static_cast<uint32_t>(seed * powers[steps - 1]);
			EXPECT_EQ(random.getState(), combined) << "seed " << seed << ", " << steps << " steps";
		}
	}
}

TEST(DovraRandom, ValueRangeAndSavedState)
{
	DovraRandom random(0xFFFFFFFFu);
	EXPECT_EQ(random.next(), 65426);
	EXPECT_EQ(random.getState(), 4287823827u);
	for (int i = 0; i < 100000; i++)
	{
		const int value = random.next();
		ASSERT_GE(value, 0);
		ASSERT_LE(value, 65535);
	}

	DovraRandom zero(0);
	for (int i = 0; i < 3; i++)
	{
		EXPECT_EQ(zero.next(), 0);
		EXPECT_EQ(zero.getState(), 0u);
	}

	// Save, roll from a seed of one's own, restore: the game's sequence continues as if untouched.
	DovraRandom game;
	DovraRandom untouched;
	game.next();
	untouched.next();
	const uint32_t saved = game.getState();
	game.setState(12345);
	EXPECT_EQ(game.next(), 34893);
	game.setState(saved);
	for (int i = 0; i < 5; i++)
	{
		EXPECT_EQ(game.next(), untouched.next());
	}
}
