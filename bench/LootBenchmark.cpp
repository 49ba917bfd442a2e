#include <cstdint>

#include "benchmark/benchmark.h"

#include "Assets/ExeData.h"
#include "Entities/DovraEntityUtils.h"
#include "Items/ItemInventory.h"
#include "Math/DovraRandom.h"
#include "Stats/CharacterClassLibrary.h"
#include "kit/GameTables.h"

// Human-enemy loot as entity creation fills it: for 1,000 entities of every class and levels 1 to 20, a fresh
// inventory with gold, armour, a weapon and a shield by the rules. Beside it, the same 1,000 fresh
// inventories with seven fixed items inserted (gold, four armour pieces, a weapon and a shield), the work the
// rules add to. The target is under 5 us per entity.
namespace
{
	constexpr int ENTITY_COUNT = 1000;
	constexpr int FIXED_ITEM_IDS[] = { 66, 67, 68, 69, 233, 97 }; // Plate pieces 0 to 3, weapon 5, shield 8.
	constexpr int GOLD_ID = 246;

	void HumanEnemyLoot(benchmark::State &state)
	{
		TestKit::fillGameLibraries();
		const ExeData &exeData = TestKit::getGameExeData();
		for (auto _ : state)
		{
			for (int i = 0; i < ENTITY_COUNT; i++)
			{
				DovraRandom random((static_cast<uint32_t>(i) * 2654435761u) + 1);
				ItemInventory inventory;
				DovraEntityUtils::addHumanEnemyLoot(i % CharacterClassLibrary::CLASS_COUNT, 1 + (i % 20), exeData, random, inventory);
				benchmark::DoNotOptimize(inventory);
			}
		}

		state.SetItemsProcessed(state.iterations() * ENTITY_COUNT);
	}

	void FixedItemInserts(benchmark::State &state)
	{
		TestKit::fillGameLibraries();
		for (auto _ : state)
		{
			for (int i = 0; i < ENTITY_COUNT; i++)
			{
				ItemInventory inventory;
				inventory.insert(GOLD_ID, 1 + (i % 50));
				for (const int defID : FIXED_ITEM_IDS)
				{
					inventory.insert(defID, 1);
				}

				benchmark::DoNotOptimize(inventory);
			}
		}

		state.SetItemsProcessed(state.iterations() * ENTITY_COUNT);
	}
} // namespace

BENCHMARK(HumanEnemyLoot)->Unit(benchmark::kMicrosecond);
BENCHMARK(FixedItemInserts)->Unit(benchmark::kMicrosecond);
