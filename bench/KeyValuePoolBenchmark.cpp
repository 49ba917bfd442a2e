#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

#include "benchmark/benchmark.h"

#include "utilities/KeyValuePool.h"

// A pool of 100k live keys under a random mix of alloc, free and get, against the same mix on a hash map
// with the caller handing out keys. The live count stays near 100k: every free is followed by an alloc.
namespace
{
	constexpr int LIVE_KEY_COUNT = 100000;
	constexpr int OPERATION_BATCH = 4096;

	struct Value
	{
		double position[3] = { 0.0, 0.0, 0.0 };
		int64_t flags = 0;
	};

	// Precomputed choices so that the random generator stays out of the measured loop.
	struct OperationMix
	{
		std::vector<uint8_t> kinds; // 0: get, 1: free then alloc.
		std::vector<uint32_t> picks; // Index into the caller's list of live keys.

		OperationMix()
		{
			std::mt19937 random(42);
			for (int i = 0; i < OPERATION_BATCH; i++)
			{
				this->kinds.emplace_back(((random() % 4) == 0) ? 1 : 0);
				this->picks.emplace_back(static_cast<uint32_t>(random() % LIVE_KEY_COUNT));
			}
		}
	};

	const OperationMix &getMix()
	{
		static const OperationMix mix;
		return mix;
	}

	void KeyValuePoolMixed(benchmark::State &state)
	{
		const OperationMix &mix = getMix();
		KeyValuePool<int, Value> pool;
		std::vector<int> liveKeys;
		for (int i = 0; i < LIVE_KEY_COUNT; i++)
		{
			liveKeys.emplace_back(pool.alloc());
		}

		for (auto _ : state)
		{
			for (int i = 0; i < OPERATION_BATCH; i++)
			{
				int &key = liveKeys[mix.picks[i]];
				if (mix.kinds[i] == 0)
				{
					Value &value = pool.get(key);
					value.flags++;
					benchmark::DoNotOptimize(value);
				}
				else
				{
					pool.free(key);
					key = pool.alloc();
				}
			}
		}

		state.SetItemsProcessed(state.iterations() * OPERATION_BATCH);
	}

	void UnorderedMapMixed(benchmark::State &state)
	{
		const OperationMix &mix = getMix();
		std::unordered_map<int, Value> map;
		std::vector<int> liveKeys;
		int nextKey = 0;
		for (int i = 0; i < LIVE_KEY_COUNT; i++)
		{
			map.emplace(nextKey, Value());
			liveKeys.emplace_back(nextKey);
			nextKey++;
		}

		for (auto _ : state)
		{
			for (int i = 0; i < OPERATION_BATCH; i++)
			{
				int &key = liveKeys[mix.picks[i]];
				if (mix.kinds[i] == 0)
				{
					Value &value = map.find(key)->second;
					value.flags++;
					benchmark::DoNotOptimize(value);
				}
				else
				{
					map.erase(key);
					key = nextKey;
					map.emplace(nextKey, Value());
					nextKey++;
				}
			}
		}

		state.SetItemsProcessed(state.iterations() * OPERATION_BATCH);
	}

	// The per-frame pass the packing exists for: touching every live value once.
	void KeyValuePoolIterate(benchmark::State &state)
	{
		KeyValuePool<int, Value> pool;
		for (int i = 0; i < LIVE_KEY_COUNT; i++)
		{
			pool.alloc();
		}

		for (auto _ : state)
		{
			for (Value &value : pool)
			{
				value.flags++;
			}

			benchmark::ClobberMemory();
		}

		state.SetItemsProcessed(state.iterations() * LIVE_KEY_COUNT);
	}

	void UnorderedMapIterate(benchmark::State &state)
	{
		std::unordered_map<int, Value> map;
		for (int i = 0; i < LIVE_KEY_COUNT; i++)
		{
			map.emplace(i, Value());
		}

		for (auto _ : state)
		{
			for (auto &pair : map)
			{
				pair.second.flags++;
			}

			benchmark::ClobberMemory();
		}

		state.SetItemsProcessed(state.iterations() * LIVE_KEY_COUNT);
	}
}

BENCHMARK(KeyValuePoolMixed);
BENCHMARK(UnorderedMapMixed);
BENCHMARK(KeyValuePoolIterate);
BENCHMARK(UnorderedMapIterate);
