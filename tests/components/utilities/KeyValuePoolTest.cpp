#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "debug/Debug.h"
#include "kit/TestPatterns.h"
#include "utilities/KeyValuePool.h"

namespace
{
	// A move-only value that counts its live instances, to show that freeing destroys and nothing leaks.
	struct Tracked
	{
		static int live;
		int value = -1;

		Tracked() { live++; }
		Tracked(const Tracked&) = delete;
		Tracked(Tracked &&other) noexcept : value(other.value) { live++; other.value = -2; }
		~Tracked() { live--; }
		Tracked &operator=(const Tracked&) = delete;
		Tracked &operator=(Tracked &&other) noexcept { this->value = other.value; other.value = -2; return *this; }
	};

	int Tracked::live = 0;

	template<typename Pool>
	std::vector<int> denseValues(const Pool &pool)
	{
		std::vector<int> values;
		for (const auto &value : pool)
		{
			values.emplace_back(value);
		}

		return values;
	}

	template<typename Pool>
	std::string captureFree(Pool &pool, int key)
	{
		return TestKit::captureStderr([&]() { pool.free(key); });
	}
}

TEST(KeyValuePool, KeysAreDenseAndReusedLastFreedFirst)
{
	KeyValuePool<int, int> pool;
	EXPECT_EQ(pool.alloc(), 0);
	EXPECT_EQ(pool.alloc(), 1);
	EXPECT_EQ(pool.alloc(), 2);
	pool.get(0) = 10;
	pool.get(1) = 11;
	pool.get(2) = 12;

	// Freeing 0 moves the last value into its place.
	pool.free(0);
	EXPECT_EQ(denseValues(pool), (std::vector<int> { 12, 11 }));
	EXPECT_EQ(pool.get(2), 12);
	EXPECT_EQ(pool.get(1), 11);
	EXPECT_EQ(pool.tryGet(0), nullptr);
	EXPECT_EQ(pool.alloc(), 0);
	EXPECT_EQ(pool.get(0), 0); // A reused key gets a fresh value.
	EXPECT_EQ(denseValues(pool), (std::vector<int> { 12, 11, 0 }));

	// Freeing the last value moves nothing.
	pool.free(0);
	EXPECT_EQ(denseValues(pool), (std::vector<int> { 12, 11 }));

	pool.free(1);
	pool.free(2);
	EXPECT_EQ(pool.getCount(), 0);
	EXPECT_EQ(pool.alloc(), 2);
	EXPECT_EQ(pool.alloc(), 1);
	EXPECT_EQ(pool.alloc(), 0);
	EXPECT_EQ(pool.alloc(), 3);

	pool.clear();
	EXPECT_EQ(pool.getCount(), 0);
	EXPECT_EQ(pool.tryGet(1), nullptr);
	EXPECT_EQ(pool.alloc(), 0);
	EXPECT_EQ(pool.alloc(), 1);
}

TEST(KeyValuePool, BadKeysToFreeAreReportedAndIgnored)
{
	KeyValuePool<int, int> pool;
	pool.alloc();
	pool.alloc();
	pool.get(0) = 5;
	pool.get(1) = 6;
	pool.free(1);

	for (const int key : { -1, 2, 1000, 1 })
	{
		const std::string output = captureFree(pool, key);
		EXPECT_NE(output.find("] Error: Invalid key " + std::to_string(key) + " to free.\n"), std::string::npos) << output;
		EXPECT_EQ(denseValues(pool), std::vector<int> { 5 }) << key;
		EXPECT_EQ(pool.tryGet(key), nullptr) << key;
	}

	// The double free didn't push key 1 twice: after reusing it, the next key is fresh.
	EXPECT_EQ(pool.alloc(), 1);
	EXPECT_EQ(pool.alloc(), 2);

	const KeyValuePool<int, int> &constPool = pool;
	EXPECT_EQ(constPool.get(0), 5);
	EXPECT_EQ(constPool.tryGet(-5), nullptr);
}

using KeyValuePoolDeathTest = testing::Test;

TEST_F(KeyValuePoolDeathTest, GetOfBadKeyIsFatal)
{
	Debug::setMessageBoxEnabled(false);
	KeyValuePool<int, int> pool;
	pool.alloc();
	pool.alloc();
	pool.free(0);

	EXPECT_EXIT(pool.get(0), testing::ExitedWithCode(1), "Error: Index '-1' out of bounds\\."); // Freed.
	EXPECT_EXIT(pool.get(2), testing::ExitedWithCode(1), "Error: Index '2' out of bounds\\."); // Never handed out.
	EXPECT_EXIT(pool.get(-1), testing::ExitedWithCode(1), "Error: Index '-1' out of bounds\\.");
}

TEST(KeyValuePool, RandomUseMatchesAMap)
{
	std::mt19937 random(1234);
	KeyValuePool<int, Tracked> pool;
	std::map<int, int> model; // Key to value.
	std::vector<int> modelFreed; // The freed-key stack the pool should follow.
	int modelNextKey = 0;
	int nextValue = 0;

	// Any key in (or just outside) the range handed out; mostly a live one, by drawing again a few times.
	auto randomKey = [&]()
	{
		const bool preferLive = (random() % 10) != 0;
		int key = -1;
		for (int attempt = 0; attempt < 8; attempt++)
		{
			key = static_cast<int>(random() % (modelNextKey + 2)) - 1;
			if (!preferLive || (model.find(key) != model.end()))
			{
				break;
			}
		}

		return key;
	};

	auto checkEverything = [&]()
	{
		ASSERT_EQ(pool.getCount(), static_cast<int>(model.size()));
		ASSERT_EQ(Tracked::live, static_cast<int>(model.size()));

		std::vector<int> poolValues;
		for (const Tracked &value : pool)
		{
			poolValues.emplace_back(value.value);
		}

		std::vector<int> modelValues;
		for (const auto &[key, value] : model)
		{
			const Tracked *stored = pool.tryGet(key);
			ASSERT_NE(stored, nullptr) << key;
			ASSERT_EQ(stored->value, value) << key;
			ASSERT_TRUE((stored >= &*pool.begin()) && (stored < (&*pool.begin() + pool.getCount()))) << key;
			modelValues.emplace_back(value);
		}

		std::sort(poolValues.begin(), poolValues.end());
		std::sort(modelValues.begin(), modelValues.end());
		ASSERT_EQ(poolValues, modelValues);

		for (const int key : modelFreed)
		{
			ASSERT_EQ(pool.tryGet(key), nullptr) << key;
		}
	};

	// Phases that lean towards growing or shrinking (what isn't an alloc is half frees, half gets), so the pool
	// passes through small and large sizes.
	const int phaseAllocPercent[] = { 70, 20, 50, 15, 60, 20 };
	const int operationCount = 100000;
	int badFreeCount = 0;
	int clearCount = 0;
	int maxLiveCount = 0;
	for (int op = 0; op < operationCount; op++)
	{
		const int allocPercent = phaseAllocPercent[(op * 6) / operationCount];
		const int roll = static_cast<int>(random() % 1000);

		if (roll < (allocPercent * 10))
		{
			int expectedKey;
			if (modelFreed.empty())
			{
				expectedKey = modelNextKey;
				modelNextKey++;
			}
			else
			{
				expectedKey = modelFreed.back();
				modelFreed.pop_back();
			}

			const int key = pool.alloc();
			ASSERT_EQ(key, expectedKey) << "op " << op;
			ASSERT_EQ(pool.get(key).value, -1) << "op " << op;
			pool.get(key).value = nextValue;
			model[key] = nextValue;
			nextValue++;
		}
		else if ((roll == 999) && ((random() % 32) == 0))
		{
			pool.clear();
			model.clear();
			modelFreed.clear();
			modelNextKey = 0;
			clearCount++;
		}
		else if ((roll % 2) == 0)
		{
			const int key = randomKey();
			if (model.find(key) != model.end())
			{
				pool.free(key);
				model.erase(key);
				modelFreed.emplace_back(key);
			}
			else
			{
				const std::string output = captureFree(pool, key);
				ASSERT_NE(output.find("Invalid key " + std::to_string(key) + " to free."), std::string::npos) << "op " << op;
				badFreeCount++;
			}

			ASSERT_EQ(pool.tryGet(key), nullptr) << "op " << op;
		}
		else
		{
			const int key = randomKey();
			const auto it = model.find(key);
			const Tracked *stored = pool.tryGet(key);
			if (it == model.end())
			{
				ASSERT_EQ(stored, nullptr) << "op " << op;
			}
			else
			{
				ASSERT_NE(stored, nullptr) << "op " << op;
				ASSERT_EQ(stored->value, it->second) << "op " << op;
				ASSERT_EQ(&pool.get(key), stored) << "op " << op;
			}
		}

		ASSERT_EQ(pool.getCount(), static_cast<int>(model.size())) << "op " << op;
		if ((op % 500) == 0)
		{
			ASSERT_NO_FATAL_FAILURE(checkEverything()) << "op " << op;
		}

		maxLiveCount = std::max(maxLiveCount, pool.getCount());
	}

	ASSERT_NO_FATAL_FAILURE(checkEverything());
	EXPECT_GT(maxLiveCount, 1000); // The run reached a sizeable pool...
	EXPECT_GT(badFreeCount, 100); // ...freed bad keys...
	EXPECT_GT(clearCount, 0); // ...and started over.
}
