#include <string>
#include <vector>

#include "benchmark/benchmark.h"

#include "AllocationCounter.h"
#include "Assets/TextureManager.h"
#include "kit/GameFolder.h"
#include "kit/ImgWriter.h"
#include "kit/RawTileWriter.h"

namespace
{
	constexpr int FILE_COUNT = 500;

	// Cached lookups of 500 loaded files, by name as callers pass it (a C string). Reports the
	// allocations per lookup, which must be 0.
	void BM_TextureManagerHit(benchmark::State &state)
	{
		TestKit::GameFolder folder;
		TextureManager manager;
		std::vector<std::string> names;
		for (int i = 0; i < FILE_COUNT; i++)
		{
			names.emplace_back("WALLTEXTURE" + std::to_string(i) + ".SET");
			folder.writeFile(names.back(), TestKit::RawTileWriter::writeSet({ std::vector<uint8_t>(4096, static_cast<uint8_t>(i)) }));
			manager.tryGetTextureBuilderIDs(names.back().c_str());
		}

		size_t index = 0;
		const uint64_t allocationsBefore = AllocationCounter::getCount();
		for (auto _ : state)
		{
			const auto ids = manager.tryGetTextureBuilderIDs(names[index].c_str());
			benchmark::DoNotOptimize(ids);
			index = (index + 1 == names.size()) ? 0 : (index + 1);
		}

		const uint64_t allocations = AllocationCounter::getCount() - allocationsBefore;
		state.counters["allocations_per_lookup"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
		state.SetItemsProcessed(state.iterations());
	}
}

BENCHMARK(BM_TextureManagerHit);
