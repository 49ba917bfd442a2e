#include <cstdint>
#include <string>

#include "gtest/gtest.h"

#include "Assets/ExeData.h"
#include "Entities/DovraEntityUtils.h"
#include "Math/DovraRandom.h"
#include "kit/TestPatterns.h"

namespace
{
	uint16_t getTileKey(int x, int z)
	{
		return static_cast<uint16_t>(((x << 1) & 0xFF00) + ((z >> 7) << 1));
	}

	// The candidate of one try from a state: z from one step ahead, x from two, as signed numbers shifted down.
	void getCandidate(uint32_t state, int shift, int originX, int originZ, int *outX, int *outZ)
	{
		*outZ = originZ + (static_cast<int32_t>(state * 7143469u) >> shift);
		*outX = originX + (static_cast<int32_t>(state * 642910185u) >> shift);
	}
} // namespace

TEST(DovraEntityUtilsEncounterTest, SpawnTilesLeaveThePlayersTile)
{
	// A state whose first try lands in the player's tile and whose second doesn't: the second is taken, four steps on.
	const int originX = 64 * 128 + 64, originZ = 40 * 128 + 64;
	const uint16_t originKey = getTileKey(originX, originZ);
	uint32_t state = 1;
	int x = 0, z = 0;
	for (;; state++)
	{
		getCandidate(state, 22, originX, originZ, &x, &z);
		if (getTileKey(x, z) != originKey)
		{
			continue;
		}

		getCandidate(state * 642910185u, 22, originX, originZ, &x, &z);
		if (getTileKey(x, z) != originKey)
		{
			break;
		}
	}

	DovraRandom random(state);
	int outX = 0, outZ = 0;
	ASSERT_TRUE(DovraEntityUtils::pickEncounterSpawnTile(originX, originZ, random, &outX, &outZ));
	EXPECT_EQ(outX, x);
	EXPECT_EQ(outZ, z);
	DovraRandom fourSteps(state);
	for (int i = 0; i < 4; i++)
	{
		fourSteps.next();
	}

	EXPECT_EQ(random.getState(), fourSteps.getState());

	// Offsets are signed: a state of 0x80000000 gives the most negative ones.
	DovraRandom negative(0x80000000u);
	ASSERT_TRUE(DovraEntityUtils::pickEncounterSpawnTile(originX, originZ, negative, &outX, &outZ));
	EXPECT_EQ(outZ, originZ - 512);
	EXPECT_EQ(outX, originX - 512);
}

TEST(DovraEntityUtilsEncounterTest, AStuckGeneratorFindsNoTile)
{
	// Every offset of state 0 is 0: all 120 tries land in the player's tile.
	DovraRandom random(0);
	int x = -1, z = -1;
	EXPECT_FALSE(DovraEntityUtils::pickEncounterSpawnTile(1000, 2000, random, &x, &z));
	EXPECT_EQ(x, -1);
	EXPECT_EQ(z, -1);
}

TEST(DovraEntityUtilsEncounterTest, GuardTiersByCumulativeChance)
{
	Debug::setMessageBoxEnabled(false);
	ExeData exeData;
	exeData.entities.guardTypeChances = { 49, 79, 99 };

	// The first state whose draw gives each roll.
	const auto findState = [](int roll)
	{
		uint32_t state = 1;
		while ((DovraRandom(state).next() % 100) != roll)
		{
			state++;
		}

		return state;
	};

	const int rolls[] = { 0, 49, 50, 79, 80, 99 };
	const int tiers[] = { 0, 0, 1, 1, 2, 2 };
	for (int i = 0; i < 6; i++)
	{
		DovraRandom random(findState(rolls[i]));
		EXPECT_EQ(DovraEntityUtils::pickGuardTier(exeData, random), tiers[i]) << rolls[i];
	}

	exeData.entities.guardTypeChances = { 10, 20, 30 };
	DovraRandom above(findState(31));
	int tier = 0;
	const std::string log = TestKit::captureStderr([&]() { tier = DovraEntityUtils::pickGuardTier(exeData, above); });
	EXPECT_EQ(tier, -1);
	EXPECT_EQ(TestKit::countOccurrences(log, "Error: "), 1) << log;
}
