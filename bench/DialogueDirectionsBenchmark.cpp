#include <string>
#include <vector>

#include "benchmark/benchmark.h"

#include "Interface/DialogueDirections.h"
#include "Voxels/VoxelChunkManager.h"
#include "kit/WhereIsCity.h"

namespace
{
	// The kit's where-is city with its 3 x 3 chunks loaded, as around a player in the middle of it.
	struct WhereIsBenchCity
	{
		TestKit::WhereIsCity city;
		VoxelChunkManager chunks;
		bool built = false;

		WhereIsBenchCity()
		{
			this->built = this->city.build();
			if (this->built)
			{
				const int last = TestKit::WhereIsCity::CHUNKS_PER_SIDE - 1;
				this->city.loadChunks(this->chunks, Int2(0, 0), Int2(last, last));
			}
		}
	};

	// A where-is option without a sub-list: every building of the kind in the 9 chunks, then the nearest one.
	// Taverns are among the commonest blocks, the palace is one door among them.
	void BM_WhereIsBuildingSearch(benchmark::State &state)
	{
		const WhereIsBenchCity world;
		if (!world.built)
		{
			state.SkipWithError("The where-is city could not be built.");
			return;
		}

		const DovraMenuType menuType = static_cast<DovraMenuType>(state.range(0));
		const Int3 playerVoxel(96, 1, 96);
		int transitionCount = 0;
		for (int i = 0; i < world.chunks.getChunkCount(); i++)
		{
			transitionCount += static_cast<int>(world.chunks.getChunkAtIndex(i).getTransitionDefPositions().size());
		}

		for (auto _ : state)
		{
			const std::vector<DialogueDirectionsDetailEntry> entries =
			    DialogueDirections::GetDirectionsDetailEntries(menuType, world.chunks);
			const int nearest = DialogueDirections::GetNearestDirectionsDetailEntryIndex(
			    Span<const DialogueDirectionsDetailEntry>(entries.data(), static_cast<int>(entries.size())), playerVoxel, world.chunks);
			benchmark::DoNotOptimize(nearest);
		}

		state.counters["transitions"] = transitionCount;
		state.SetItemsProcessed(state.iterations() * transitionCount);
	}

	BENCHMARK(BM_WhereIsBuildingSearch)
	    ->ArgName("menuType")
	    ->Arg(static_cast<int>(DovraMenuType::Tavern))
	    ->Arg(static_cast<int>(DovraMenuType::Palace))
	    ->Unit(benchmark::kMicrosecond);
} // namespace
