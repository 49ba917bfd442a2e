#include <benchmark/benchmark.h>

#include "World/Chunk.h"
#include "World/ChunkManager.h"
#include "World/SpecializedChunkManager.h"

// One frame of the chunk life cycle at a chunk distance: the position lists are updated for the
// player's chunk, a chunk manager recycles the freed chunks, spawns the new ones, drops its pool,
// finds every active chunk by position (as each manager's per-chunk update does), and the frame
// ends. Standing still measures the steady per-frame cost, walking one chunk per frame the worst
// case of churn.
namespace
{
	class BenchChunkManager : public SpecializedChunkManager<Chunk>
	{
	public:
		using SpecializedChunkManager<Chunk>::clearChunkPool;

		// A plain search through the active chunks, as the baseline for the position index.
		int linearChunkIndex(const Int2 &position) const
		{
			for (int i = 0; i < this->getChunkCount(); i++)
			{
				if (this->getChunkAtIndex(i).getPosition() == position)
				{
					return i;
				}
			}

			return -1;
		}
	};

	template<bool UseLinearSearch>
	void runFrame(ChunkManager &chunkManager, BenchChunkManager &manager, const Int2 &center, int distance)
	{
		chunkManager.update(center, distance);
		for (const Int2 &position : chunkManager.getFreedChunkPositions())
		{
			const int index = UseLinearSearch ? manager.linearChunkIndex(position) : manager.getChunkIndex(position);
			manager.recycleChunk(index);
		}

		for (const Int2 &position : chunkManager.getNewChunkPositions())
		{
			const int index = manager.spawnChunk();
			manager.getChunkAtIndex(index).init(position, 5);
		}

		manager.clearChunkPool();

		int sum = 0;
		for (const Int2 &position : chunkManager.getActiveChunkPositions())
		{
			sum += UseLinearSearch ? manager.linearChunkIndex(position) : manager.getChunkIndex(position);
		}

		benchmark::DoNotOptimize(sum);
		chunkManager.cleanUp();
	}

	template<bool Walking, bool UseLinearSearch>
	void BM_ChunkFrame(benchmark::State &state)
	{
		const int distance = static_cast<int>(state.range(0));
		ChunkManager chunkManager;
		BenchChunkManager manager;
		Int2 center(0, 0);
		runFrame<UseLinearSearch>(chunkManager, manager, center, distance);
		for (auto _ : state)
		{
			if (Walking)
			{
				center.x++;
			}

			runFrame<UseLinearSearch>(chunkManager, manager, center, distance);
		}

		state.counters["chunks"] = static_cast<double>(manager.getChunkCount());
	}
}

BENCHMARK(BM_ChunkFrame<false, false>)->Name("ChunkFrame/Standing")->Arg(1)->Arg(8)->Arg(32);
BENCHMARK(BM_ChunkFrame<true, false>)->Name("ChunkFrame/Walking")->Arg(1)->Arg(8)->Arg(32);
BENCHMARK(BM_ChunkFrame<false, true>)->Name("ChunkFrame/Standing/LinearSearch")->Arg(1)->Arg(8)->Arg(32);
BENCHMARK(BM_ChunkFrame<true, true>)->Name("ChunkFrame/Walking/LinearSearch")->Arg(1)->Arg(8)->Arg(32);
