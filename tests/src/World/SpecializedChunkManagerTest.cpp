#include <algorithm>
#include <random>
#include <vector>

#include "gtest/gtest.h"

#include "WorldTestUtils.h"

#include "World/SpecializedChunkManager.h"

using WorldTest::captureStderr;
using WorldTest::countOccurrences;
using WorldTest::escapeRegex;

namespace
{
	// A chunk with one ID per voxel column: the voxel's x + z * 64 plus 1000 times the chunk's x.
	class TestChunk : public Chunk
	{
	public:
		std::vector<int> ids;

		void init(const Int2 &position, int height)
		{
			Chunk::init(position, height);
			this->ids.resize(Chunk::WIDTH * Chunk::DEPTH);
			for (int i = 0; i < static_cast<int>(this->ids.size()); i++)
			{
				this->ids[i] = i + (1000 * position.x);
			}
		}

		// For managers whose chunks take more than a position and a height.
		void init(const Int2 &position, int height, int idOffset)
		{
			this->init(position, height);
			for (int &id : this->ids)
			{
				id += idOffset;
			}
		}

		void clear()
		{
			Chunk::clear();
			this->ids.clear();
		}

		int getId(const Int3 &voxel) const
		{
			return this->ids[voxel.x + (voxel.z * Chunk::WIDTH)];
		}
	};

	class TestChunkManager : public SpecializedChunkManager<TestChunk>
	{
	public:
		using SpecializedChunkManager<TestChunk>::clearChunkPool;
		using SpecializedChunkManager<TestChunk>::recycleAndSpawnChunks;

		int spawnAt(const Int2 &position, int height = 3)
		{
			const int index = this->spawnChunk();
			this->getChunkAtIndex(index).init(position, height);
			return index;
		}

		void getAdjacentIds(const CoordInt3 &coord, int outChunkIndices[4], int outIds[4]) const
		{
			this->getAdjacentVoxelIDsInternal<int>(coord,
				[](const TestChunk &chunk, const Int3 &voxel) { return chunk.getId(voxel); }, -7, outChunkIndices, outIds);
		}
	};

	int referenceIndex(const TestChunkManager &manager, const Int2 &position)
	{
		for (int i = 0; i < manager.getChunkCount(); i++)
		{
			// A spawned chunk has no position until its init.
			const TestChunk &chunk = manager.getChunkAtIndex(i);
			if (chunk.isInitialized() && (chunk.getPosition() == position))
			{
				return i;
			}
		}

		return -1;
	}
}

TEST(SpecializedChunkManager, RecycleClosesTheGapAndSpawnReusesLastInFirstOut)
{
	TestChunkManager manager;
	manager.spawnAt(Int2(0, 0));
	manager.spawnAt(Int2(1, 0));
	manager.spawnAt(Int2(2, 0));
	const TestChunk *first = &manager.getChunkAtIndex(0);
	const TestChunk *second = &manager.getChunkAtIndex(1);

	manager.recycleChunk(0);
	ASSERT_EQ(manager.getChunkCount(), 2);
	EXPECT_EQ(manager.getChunkAtIndex(0).getPosition(), Int2(1, 0));
	EXPECT_EQ(manager.getChunkAtIndex(1).getPosition(), Int2(2, 0));
	EXPECT_EQ(manager.getChunkIndex(Int2(2, 0)), 1);
	EXPECT_EQ(first->getHeight(), 0);
	EXPECT_TRUE(first->ids.empty());

	manager.recycleChunk(0);
	EXPECT_EQ(manager.getPooledChunkCount(), 2);
	EXPECT_EQ(&manager.getChunkAtIndex(manager.spawnChunk()), second);
	EXPECT_EQ(&manager.getChunkAtIndex(manager.spawnChunk()), first);
	EXPECT_EQ(manager.getPooledChunkCount(), 0);

	manager.recycleChunk(2);
	manager.clearChunkPool();
	EXPECT_EQ(manager.getPooledChunkCount(), 0);
	EXPECT_EQ(manager.getChunkCount(), 2);
}

TEST(SpecializedChunkManager, RecycleAndSpawnFollowsTheChunkListsWithTheSourceHeights)
{
	TestChunkManager source;
	source.spawnAt(Int2(0, 0), 3);
	source.spawnAt(Int2(1, 0), 5);
	source.spawnAt(Int2(2, 0), 7);

	TestChunkManager manager;
	const std::vector<Int2> firstNew = { Int2(1, 0), Int2(0, 0) };
	manager.recycleAndSpawnChunks(Span<const Int2>(), makeSpan(firstNew), source);
	ASSERT_EQ(manager.getChunkCount(), 2);
	EXPECT_EQ(manager.getChunkAtIndex(0).getPosition(), Int2(1, 0));
	EXPECT_EQ(manager.getChunkAtIndex(0).getHeight(), 5);
	EXPECT_EQ(manager.getChunkAtIndex(1).getHeight(), 3);
	const TestChunk *freedObject = &manager.getChunkAtPosition(Int2(1, 0));

	// Freed chunks go before new ones spawn, so a freed object serves a new position in the same call,
	// and extra arguments reach the chunk's init.
	const std::vector<Int2> freed = { Int2(1, 0) };
	const std::vector<Int2> secondNew = { Int2(2, 0) };
	manager.recycleAndSpawnChunks(makeSpan(freed), makeSpan(secondNew), source, 40);
	ASSERT_EQ(manager.getChunkCount(), 2);
	EXPECT_EQ(manager.getPooledChunkCount(), 0);
	EXPECT_EQ(manager.tryGetChunkIndex(Int2(1, 0)), -1);
	EXPECT_EQ(manager.getChunkAtIndex(0).getPosition(), Int2(0, 0));
	EXPECT_EQ(&manager.getChunkAtIndex(1), freedObject);
	EXPECT_EQ(freedObject->getPosition(), Int2(2, 0));
	EXPECT_EQ(freedObject->getHeight(), 7);
	EXPECT_EQ(freedObject->getId(Int3(1, 0, 0)), 2041);
}

TEST(SpecializedChunkManager, AbsentPositionIsLoggedOnceAndGivesMinusOne)
{
	TestChunkManager manager;
	manager.spawnAt(Int2(0, 0));
	int index = 0;
	const std::string log = captureStderr([&]() { index = manager.getChunkIndex(Int2(5, -6)); });
	EXPECT_EQ(index, -1);
	EXPECT_EQ(countOccurrences(log, "Error: Chunk (5, -6) not found.\n"), 1);
	EXPECT_EQ(countOccurrences(log, "\n"), 1);

	const std::string quietLog = captureStderr([&]() { index = manager.tryGetChunkIndex(Int2(5, -6)); });
	EXPECT_EQ(index, -1);
	EXPECT_EQ(quietLog, "");
}

// The position index must give what a front-to-back search gives, whatever the order of spawns,
// inits, lookups and recycles.
TEST(SpecializedChunkManager, LookupsMatchAFrontToBackSearch)
{
	std::mt19937 random(99);
	std::uniform_int_distribution<int> coordinate(-4, 4);
	std::uniform_int_distribution<int> action(0, 9);

	TestChunkManager manager;
	for (int step = 0; step < 3000; step++)
	{
		const int roll = action(random);
		const Int2 position(coordinate(random), coordinate(random));
		if (roll <= 2)
		{
			// Spawn, look something up before the init, then init (possibly a duplicate position).
			const int index = manager.spawnChunk();
			const Int2 probe(coordinate(random), coordinate(random));
			ASSERT_EQ(manager.tryGetChunkIndex(probe), referenceIndex(manager, probe));
			manager.getChunkAtIndex(index).init(position, 2);
		}
		else if ((roll <= 4) && (manager.getChunkCount() > 0))
		{
			std::uniform_int_distribution<int> indexRoll(0, manager.getChunkCount() - 1);
			manager.recycleChunk(indexRoll(random));
		}
		else if (roll == 5)
		{
			manager.clearChunkPool();
		}

		ASSERT_EQ(manager.tryGetChunkIndex(position), referenceIndex(manager, position)) << "step " << step;
	}
}

TEST(SpecializedChunkManager, AdjacentVoxelsAcrossChunkBorders)
{
	TestChunkManager manager;
	manager.spawnAt(Int2(2, 7));
	manager.spawnAt(Int2(1, 7));
	manager.spawnAt(Int2(0, 0));
	manager.spawnAt(Int2(1, 0));
	manager.spawnAt(Int2(0, 1));

	struct Case
	{
		CoordInt3 coord;
		int expectedChunkIndices[4];
		int expectedIds[4];
	};

	// Neighbour order: (x - 1, z), (x, z - 1), (x + 1, z), (x, z + 1). Absent chunks give -1 and -7.
	const Case cases[] =
	{
		{ CoordInt3(Int2(2, 7), Int3(0, 1, 5)), { 1, 0, 0, 0 },
			{ 1000 + 63 + (5 * 64), 2000 + 0 + (4 * 64), 2000 + 1 + (5 * 64), 2000 + 0 + (6 * 64) } },
		{ CoordInt3(Int2(0, 0), Int3(63, 2, 63)), { 2, 2, 3, 4 },
			{ 62 + (63 * 64), 63 + (62 * 64), 1000 + 0 + (63 * 64), 63 + (0 * 64) } },
		{ CoordInt3(Int2(0, 0), Int3(0, 0, 0)), { -1, -1, 2, 2 },
			{ -7, -7, 1 + (0 * 64), 0 + (1 * 64) } }
	};

	for (const Case &testCase : cases)
	{
		int chunkIndices[4];
		int ids[4];
		manager.getAdjacentIds(testCase.coord, chunkIndices, ids);
		for (int i = 0; i < 4; i++)
		{
			EXPECT_EQ(chunkIndices[i], testCase.expectedChunkIndices[i]) << "neighbour " << i;
			EXPECT_EQ(ids[i], testCase.expectedIds[i]) << "neighbour " << i;
		}
	}
}

TEST(SpecializedChunkManagerDeathTest, BadIndicesAreFatal)
{
	Debug::setMessageBoxEnabled(false);
	EXPECT_EXIT(
		{
			TestChunkManager manager;
			manager.spawnAt(Int2(0, 0));
			manager.getChunkAtIndex(1);
		}, testing::ExitedWithCode(1), escapeRegex("Index '1' out of bounds.\n"));

	EXPECT_EXIT(
		{
			TestChunkManager manager;
			manager.getChunkAtPosition(Int2(3, 3));
		}, testing::ExitedWithCode(1), escapeRegex("Error: Chunk (3, 3) not found.\n") + ".*" + escapeRegex("Index '-1' out of bounds.\n"));

	EXPECT_EXIT(
		{
			TestChunkManager manager;
			manager.recycleChunk(0);
		}, testing::ExitedWithCode(1), escapeRegex("Index '0' out of bounds.\n"));
}
