#include <algorithm>
#include <random>
#include <vector>

#include "gtest/gtest.h"

#include "WorldTestUtils.h"

#include "World/ChunkManager.h"

using WorldTest::assertionPattern;

namespace
{
	std::vector<Int2> toVector(Span<const Int2> span)
	{
		return std::vector<Int2>(span.begin(), span.end());
	}

	std::vector<Int2> makeSquare(const Int2 &center, int distance)
	{
		std::vector<Int2> positions;
		for (int z = center.y - distance; z <= center.y + distance; z++)
		{
			for (int x = center.x - distance; x <= center.x + distance; x++)
			{
				positions.emplace_back(x, z);
			}
		}

		return positions;
	}

	// The lists written straight from their definitions, with searches instead of range tests.
	struct ReferenceUpdate
	{
		std::vector<Int2> active, newPositions, freed;
	};

	ReferenceUpdate referenceUpdate(const std::vector<Int2> &oldActive, const Int2 &center, int distance)
	{
		ReferenceUpdate result;
		result.active = makeSquare(center, distance);
		for (auto iter = oldActive.rbegin(); iter != oldActive.rend(); ++iter)
		{
			if (std::find(result.active.begin(), result.active.end(), *iter) == result.active.end())
			{
				result.freed.emplace_back(*iter);
			}
		}

		for (const Int2 &position : result.active)
		{
			if (std::find(oldActive.begin(), oldActive.end(), position) == oldActive.end())
			{
				result.newPositions.emplace_back(position);
			}
		}

		return result;
	}
}

TEST(ChunkManager, FirstUpdateMakesTheWholeSquareNewWithThePlayerInTheMiddle)
{
	for (const int distance : { 1, 2, 5, 32 })
	{
		ChunkManager manager;
		EXPECT_EQ(manager.getCenterChunkIndex(), -1);
		const Int2 center(-3, 7);
		manager.update(center, distance);

		const std::vector<Int2> square = makeSquare(center, distance);
		EXPECT_EQ(toVector(manager.getActiveChunkPositions()), square);
		EXPECT_EQ(toVector(manager.getNewChunkPositions()), square);
		EXPECT_EQ(manager.getFreedChunkPositions().getCount(), 0);
		EXPECT_EQ(manager.getCenterChunkIndex(), 2 * distance * (distance + 1));
		EXPECT_EQ(manager.getActiveChunkPositions()[manager.getCenterChunkIndex()], center);
	}
}

TEST(ChunkManager, MovesAndDistanceChanges)
{
	struct Case
	{
		const char *name;
		Int2 fromCenter;
		int fromDistance;
		Int2 toCenter;
		int toDistance;
		std::vector<Int2> expectedFreed;
		std::vector<Int2> expectedNew;
	};

	const Case cases[] =
	{
		{ "one chunk along +X", Int2(0, 0), 1, Int2(1, 0), 1,
			{ Int2(-1, 1), Int2(-1, 0), Int2(-1, -1) },
			{ Int2(2, -1), Int2(2, 0), Int2(2, 1) } },
		{ "one chunk along -Z", Int2(4, 4), 1, Int2(4, 3), 1,
			{ Int2(5, 5), Int2(4, 5), Int2(3, 5) },
			{ Int2(3, 2), Int2(4, 2), Int2(5, 2) } },
		{ "distance 1 to 2 in place", Int2(0, 0), 1, Int2(0, 0), 2,
			{ },
			{ Int2(-2, -2), Int2(-1, -2), Int2(0, -2), Int2(1, -2), Int2(2, -2), Int2(-2, -1), Int2(2, -1), Int2(-2, 0),
			  Int2(2, 0), Int2(-2, 1), Int2(2, 1), Int2(-2, 2), Int2(-1, 2), Int2(0, 2), Int2(1, 2), Int2(2, 2) } },
		{ "distance 2 to 1 in place", Int2(0, 0), 2, Int2(0, 0), 1,
			{ Int2(2, 2), Int2(1, 2), Int2(0, 2), Int2(-1, 2), Int2(-2, 2), Int2(2, 1), Int2(-2, 1), Int2(2, 0),
			  Int2(-2, 0), Int2(2, -1), Int2(-2, -1), Int2(2, -2), Int2(1, -2), Int2(0, -2), Int2(-1, -2), Int2(-2, -2) },
			{ } },
		{ "far jump", Int2(0, 0), 1, Int2(100, -100), 1,
			{ Int2(1, 1), Int2(0, 1), Int2(-1, 1), Int2(1, 0), Int2(0, 0), Int2(-1, 0), Int2(1, -1), Int2(0, -1), Int2(-1, -1) },
			makeSquare(Int2(100, -100), 1) },
		{ "diagonal step", Int2(0, 0), 1, Int2(1, 1), 1,
			{ Int2(-1, 1), Int2(-1, 0), Int2(1, -1), Int2(0, -1), Int2(-1, -1) },
			{ Int2(2, 0), Int2(2, 1), Int2(0, 2), Int2(1, 2), Int2(2, 2) } }
	};

	for (const Case &testCase : cases)
	{
		SCOPED_TRACE(testCase.name);
		ChunkManager manager;
		manager.update(testCase.fromCenter, testCase.fromDistance);
		manager.cleanUp();
		manager.update(testCase.toCenter, testCase.toDistance);

		EXPECT_EQ(toVector(manager.getFreedChunkPositions()), testCase.expectedFreed);
		EXPECT_EQ(toVector(manager.getNewChunkPositions()), testCase.expectedNew);
		EXPECT_EQ(toVector(manager.getActiveChunkPositions()), makeSquare(testCase.toCenter, testCase.toDistance));
		EXPECT_EQ(manager.getCenterChunkIndex(), 2 * testCase.toDistance * (testCase.toDistance + 1));
	}
}

TEST(ChunkManager, RandomWalkMatchesTheDefinitions)
{
	std::mt19937 random(12345);
	std::uniform_int_distribution<int> step(-2, 2);
	std::uniform_int_distribution<int> distanceRoll(1, 6);
	std::uniform_int_distribution<int> jumpRoll(0, 19);

	ChunkManager manager;
	Int2 center(0, 0);
	int distance = 3;
	for (int frame = 0; frame < 300; frame++)
	{
		if (jumpRoll(random) == 0)
		{
			center = Int2(center.x + (step(random) * 40), center.y + (step(random) * 40));
		}
		else
		{
			center = Int2(center.x + step(random), center.y + step(random));
		}

		if (jumpRoll(random) == 1)
		{
			distance = distanceRoll(random);
		}

		const std::vector<Int2> oldActive = toVector(manager.getActiveChunkPositions());
		manager.update(center, distance);
		const ReferenceUpdate expected = referenceUpdate(oldActive, center, distance);
		ASSERT_EQ(toVector(manager.getActiveChunkPositions()), expected.active) << "frame " << frame;
		ASSERT_EQ(toVector(manager.getNewChunkPositions()), expected.newPositions) << "frame " << frame;
		ASSERT_EQ(toVector(manager.getFreedChunkPositions()), expected.freed) << "frame " << frame;
		manager.cleanUp();
	}
}

TEST(ChunkManager, SameCenterAfterCleanUpChangesNothing)
{
	ChunkManager manager;
	manager.update(Int2(2, 3), 2);
	manager.cleanUp();
	manager.update(Int2(2, 3), 2);
	EXPECT_EQ(manager.getNewChunkPositions().getCount(), 0);
	EXPECT_EQ(manager.getFreedChunkPositions().getCount(), 0);
	EXPECT_EQ(manager.getActiveChunkPositions().getCount(), 25);

	// Same centre without a clean-up in between is fine as long as nothing changes.
	manager.update(Int2(2, 3), 2);
	EXPECT_EQ(manager.getNewChunkPositions().getCount(), 0);
}

TEST(ChunkManager, SceneChangeMakesEveryPositionNewAgain)
{
	ChunkManager manager;
	manager.update(Int2(0, 0), 1);
	manager.cleanUp();
	manager.clear();
	EXPECT_EQ(manager.getCenterChunkIndex(), -1);
	manager.update(Int2(0, 0), 1);
	EXPECT_EQ(manager.getNewChunkPositions().getCount(), 9);
	EXPECT_EQ(manager.getFreedChunkPositions().getCount(), 0);
}

TEST(ChunkManagerDeathTest, RefusesBadDistanceAndUnconsumedLists)
{
	Debug::setMessageBoxEnabled(false);
	EXPECT_EXIT(
		{
			ChunkManager manager;
			manager.update(Int2(0, 0), 0);
		}, testing::ExitedWithCode(1), assertionPattern("chunkDistance > 0"));

	EXPECT_EXIT(
		{
			ChunkManager manager;
			manager.update(Int2(0, 0), 1);
			manager.update(Int2(1, 0), 1);
		}, testing::ExitedWithCode(1), assertionPattern("this->newChunkPositions.empty()"));

	EXPECT_EXIT(
		{
			ChunkManager manager;
			manager.update(Int2(0, 0), 2);
			manager.cleanUp();
			manager.update(Int2(0, 0), 1);
			manager.update(Int2(0, 0), 2);
		}, testing::ExitedWithCode(1), assertionPattern("this->freedChunkPositions.empty()"));
}
