#include <climits>
#include <cstdint>
#include <random>

#include "gtest/gtest.h"

#include "debug/Debug.h"
#include "kit/TestPatterns.h"

#include "Math/Random.h"

TEST(Random, EngineMatchesTheMinimalStandardGenerator)
{
	Random::Engine fromZero(0);
	EXPECT_EQ(fromZero.getState(), 1u);
	EXPECT_EQ(fromZero(), 48271u);
	EXPECT_EQ(fromZero(), 182605794u);
	EXPECT_EQ(fromZero(), 1291394886u);

	// Seeds that wrap, land on zero or sit at the top of the range, plus ordinary ones.
	const uint32_t seeds[] = { 0, 1, 12345, 2147483646, 2147483647, 2147483648u, UINT32_MAX };
	for (const uint32_t seed : seeds)
	{
		Random::Engine engine(seed);
		std::minstd_rand reference(seed);
		for (int i = 0; i < 10000; i++)
		{
			const uint32_t draw = engine();
			ASSERT_EQ(draw, reference()) << "seed " << seed << ", draw " << i;
			ASSERT_GE(draw, Random::Engine::min());
			ASSERT_LE(draw, Random::Engine::max());
		}
	}

	static_assert(Random::Engine::min() == std::minstd_rand::min());
	static_assert(Random::Engine::max() == std::minstd_rand::max());
}

TEST(Random, NextUsesTheStandardIntegerDistribution)
{
	for (const uint32_t seed : { 0u, 99u, 4000000000u })
	{
		Random random(seed);
		Random modulo(seed);
		std::minstd_rand reference(seed);
		std::uniform_int_distribution<int> distribution(0, INT_MAX);
		for (int i = 0; i < 1000; i++)
		{
			const int value = random.next();
			ASSERT_EQ(value, distribution(reference)) << "seed " << seed << ", draw " << i;
			ASSERT_EQ(modulo.next(1000), value % 1000);
		}
	}

	Random random(7);
	for (int i = 0; i < 100; i++)
	{
		ASSERT_EQ(random.next(1), 0);
	}
}

TEST(Random, NextRealTakesTwoDraws)
{
	EXPECT_EQ(Random::makeReal(1, 1), 0.0);
	EXPECT_LT(Random::makeReal(2147483646, 2147483646), 1.0);
	EXPECT_EQ(Random::makeReal(2147483646, 2147483646), std::nextafter(1.0, 0.0));
	EXPECT_EQ(Random::makeReal(2, 1), 1.0 / (2147483646.0 * 2147483646.0));
	EXPECT_EQ(Random::makeReal(1, 2), 2147483646.0 / (2147483646.0 * 2147483646.0));

	// The second draw carries the weight: it decides the value to within one part in 2^31.
	EXPECT_NEAR(Random::makeReal(1, 1073741824), 0.5, 1e-9);

	// Seed 2024 draws 97700504, 226939772, then 295650865, 1334070100, then 305674511, 2001665591. Worked in double
	// arithmetic in the order written: the sum rounds before the division, which puts the second value one unit in the
	// last place above the exact quotient.
	Random random(2024);
	EXPECT_EQ(random.nextReal(), 0.10567706602478841);
	EXPECT_EQ(random.nextReal(), 0.621224800301773);
	EXPECT_EQ(random.nextReal(), 0.9320981763333721);
	EXPECT_EQ(random.getEngine().getState(), 2001665591u);
	for (int i = 0; i < 1000; i++)
	{
		const double value = random.nextReal();
		ASSERT_GE(value, 0.0);
		ASSERT_LT(value, 1.0);
	}
}

TEST(Random, ClockSeed)
{
	struct Case
	{
		int64_t nanoseconds;
		uint32_t state;
	};

	const Case cases[] =
	{
		{ 0, 1 },
		{ 999, 1 },
		{ 5000999, 5000 },
		{ 2147483647LL * 1000, 1 },
		{ 2147483647LL * 1000 * 3 + 999, 1 },
		{ 2147483646LL * 1000, 2147483646 },
		{ 2147483649LL * 1000, 2 },
		{ INT64_MAX, 639950126 }, // 9223372036854775 microseconds modulo 2147483647.
		{ -1000, 2147483646 },
	};

	for (const Case &c : cases)
	{
		EXPECT_EQ(Random::getClockSeed(c.nanoseconds), c.state) << c.nanoseconds;
	}

	const Random fromClock;
	EXPECT_GE(fromClock.getEngine().getState(), 1u);
	EXPECT_LE(fromClock.getEngine().getState(), 2147483646u);
}

using RandomDeathTest = testing::Test;

TEST_F(RandomDeathTest, ExclusiveMaxMustBePositive)
{
	Debug::setMessageBoxEnabled(false);
	Random random(1);
	EXPECT_EXIT(random.next(0), testing::ExitedWithCode(1), TestKit::assertionPattern("exclusiveMax > 0"));
	EXPECT_EXIT(random.next(-5), testing::ExitedWithCode(1), TestKit::assertionPattern("exclusiveMax > 0"));
}
