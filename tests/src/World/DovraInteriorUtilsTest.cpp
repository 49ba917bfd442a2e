#include <optional>
#include <string>

#include "gtest/gtest.h"

#include "World/DovraInteriorUtils.h"
#include "WorldTestUtils.h"

using WorldTest::captureStderr;

TEST(DovraInteriorUtilsTest, GoldenDungeonPlans)
{
	struct GoldenCase
	{
		uint32_t seed;
		bool isArtifactDungeon;
		const char *expectedText;
	};

	// Seed 1: t = 7143469 has bit 16 set, so two levels; seed 100 as an artifact dungeon has four.
	const GoldenCase cases[] = { { 1, false,
		                           "levels 2\n"
		                           "level 0: stair tile 0, block set 16, blocks 16 18 / 16 23\n"
		                           "level 1: stair tile 10, block set 24, blocks 26 26 / 27 24\n"
		                           "start point 10.5, 10.5 on level 0\n" },
		                         { 100, true,
		                           "levels 4\n"
		                           "level 0: stair tile 1, block set 0, blocks 3 7 / 1 3\n"
		                           "level 1: stair tile 11, block set 8, blocks 13 15 / 11 12\n"
		                           "level 2: stair tile 10, block set 16, blocks 23 23 / 22 20\n"
		                           "level 3: stair tile 1, block set 24, blocks 25 24 / 24 29\n"
		                           "start point 10.5, 42.5 on level 0\n" } };

	for (const GoldenCase &testCase : cases)
	{
		SCOPED_TRACE(testCase.seed);
		const std::optional<DovraDungeonPlan> plan = DovraInteriorUtils::makeDungeonPlan(testCase.seed, 2, 2, testCase.isArtifactDungeon);
		ASSERT_TRUE(plan.has_value());
		EXPECT_EQ(testCase.expectedText, DovraInteriorUtils::makeDungeonPlanText(*plan));
	}

	// The first tile 1 is block row 0, column 1; the level's X runs along the file's y, so the start is transposed.
	const std::optional<DovraDungeonPlan> plan = DovraInteriorUtils::makeDungeonPlan(100, 2, 2, true);
	ASSERT_TRUE(plan.has_value());
	EXPECT_EQ(42, DovraInteriorUtils::getStairTileX(1));
	EXPECT_EQ(10, DovraInteriorUtils::getStairTileY(1));
	EXPECT_EQ(Double2(10.5, 42.5), plan->startPoint);
}

TEST(DovraInteriorUtilsTest, LevelCountAndStairTiles)
{
	// Seed 0 steps to t = 0 with bit 16 clear: one level, so no down stair.
	const std::optional<DovraDungeonPlan> singleLevel = DovraInteriorUtils::makeDungeonPlan(0, 2, 2, false);
	ASSERT_TRUE(singleLevel.has_value());
	EXPECT_EQ(1, singleLevel->getLevelCount());
	EXPECT_EQ(4U, singleLevel->blocks.size());

	// Consecutive levels never share a stair tile; in a 2 x 1 dungeon the stairs therefore alternate.
	for (uint32_t seed = 1; seed <= 200; seed++)
	{
		SCOPED_TRACE(seed);
		const std::optional<DovraDungeonPlan> plan = DovraInteriorUtils::makeDungeonPlan(seed * 7919, 2, 1, true);
		ASSERT_TRUE(plan.has_value());
		ASSERT_EQ(4, plan->getLevelCount());
		for (int i = 1; i < 4; i++)
		{
			EXPECT_EQ(1 - plan->stairTiles[i - 1], plan->stairTiles[i]);
		}
	}
}

TEST(DovraInteriorUtilsTest, StuckGeneratorStillGivesDistinctStairs)
{
	// States 0 and 2^31 never change under the multiplier (every draw gives 0 or 32768); the plan still
	// finishes with stairs apart, moving along the row, or down the column of a one-block-wide dungeon.
	struct StuckCase
	{
		uint32_t seed;
		int widthBlocks, heightBlocks;
		int expectedTiles[4];
	};

	const StuckCase cases[] = { { 0, 2, 2, { 0, 1, 0, 1 } }, { 0x80000000, 3, 2, { 2, 0, 2, 0 } }, { 0, 1, 3, { 0, 10, 0, 10 } } };

	for (const StuckCase &testCase : cases)
	{
		SCOPED_TRACE(testCase.seed);
		std::optional<DovraDungeonPlan> plan;
		const std::string log = captureStderr(
		    [&]() { plan = DovraInteriorUtils::makeDungeonPlan(testCase.seed, testCase.widthBlocks, testCase.heightBlocks, true); });
		ASSERT_TRUE(plan.has_value());
		ASSERT_EQ(4, plan->getLevelCount());
		for (int i = 0; i < 4; i++)
		{
			EXPECT_EQ(testCase.expectedTiles[i], plan->stairTiles[i]);
		}

		// One warning names the seed, so that a degenerate map can be traced. Levels 1 and 3 fall back; level 2's
		// first draw already differs from level 1's moved stair.
		const std::string warning = "Warning: Dungeon plan from seed " + std::to_string(testCase.seed) +
		                            ": 2 of the stairs drew the level above's tile 256 times and took the next tile.";
		EXPECT_EQ(1, WorldTest::countOccurrences(log, "Warning: ")) << log;
		EXPECT_NE(std::string::npos, log.find(warning)) << log;
	}

	// A seed whose draws move on says nothing.
	std::optional<DovraDungeonPlan> plan;
	const std::string log = captureStderr([&]() { plan = DovraInteriorUtils::makeDungeonPlan(7919, 2, 1, true); });
	ASSERT_TRUE(plan.has_value());
	EXPECT_EQ(4, plan->getLevelCount());
	EXPECT_EQ("", log);
}

TEST(DovraInteriorUtilsTest, SizesTheStairsAndRecordsCannotHoldAreRefused)
{
	struct SizeCase
	{
		int widthBlocks, heightBlocks;
		bool valid;
	};

	const SizeCase cases[] = { { 2, 1, true },  { 1, 2, true },  { 8, 8, true },  { 2, 2, true },  { 1, 1, false },
		                       { 0, 2, false }, { 2, 0, false }, { 9, 1, false }, { 1, 9, false }, { -2, -1, false } };

	for (const SizeCase &testCase : cases)
	{
		SCOPED_TRACE(std::to_string(testCase.widthBlocks) + " x " + std::to_string(testCase.heightBlocks));
		EXPECT_EQ(testCase.valid, DovraInteriorUtils::isValidDungeonSize(testCase.widthBlocks, testCase.heightBlocks));

		std::optional<DovraDungeonPlan> plan;
		const std::string log =
		    captureStderr([&]() { plan = DovraInteriorUtils::makeDungeonPlan(7, testCase.widthBlocks, testCase.heightBlocks, true); });

		EXPECT_EQ(testCase.valid, plan.has_value());
		EXPECT_EQ(testCase.valid, log.find("Error: Can't make a dungeon of") == std::string::npos) << log;
	}
}
