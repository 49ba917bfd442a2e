#include <cstdint>
#include <cstdlib>
#include <string>

#include "benchmark/benchmark.h"

#include "AllocationCounter.h"
#include "Assets/BinaryAssetLibrary.h"
#include "Interface/CharacterEquipmentUiState.h"
#include "Interface/CharacterUiState.h"
#include "kit/BootedGame.h"
#include "kit/CharacterSheetKit.h"

namespace
{
	// The equipment page of a player wearing one item of every kind the doll shows: helmet, chest piece,
	// shield and weapon, with the rest of the inventory listed.
	bool openCharacterEquipment(TestKit::BootedGame &booted)
	{
		setenv("SDL_VIDEODRIVER", "dummy", 0);
		std::string error;
		if (!booted.boot(false, &error))
		{
			return false;
		}

		Game &game = *booted.game;
		Player &player = game.player;
		const TestKit::CharacterSheetKit::EveryItemSlots slots =
		    TestKit::CharacterSheetKit::setUpSheetPlayer(player, BinaryAssetLibrary::getInstance().getExeData());
		for (const int slot : { slots.leatherHelmet, slots.chainChest, slots.shield, slots.oneHandedWeapon })
		{
			player.inventory.getSlot(slot).isEquipped = true;
		}

		game.setNextContext(CharacterEquipmentUI::ContextName);
		game.handleContextChanges();
		return CharacterEquipmentUI::state.contextInstID >= 0;
	}

	// The page's per-frame update: the highlight placed and the paper doll refreshed against the inventory. The
	// target is under 20 us with no allocation.
	void BM_CharacterEquipmentUpdate(benchmark::State &state)
	{
		TestKit::BootedGame booted;
		if (!openCharacterEquipment(booted))
		{
			state.SkipWithError("Couldn't open the equipment page.");
			return;
		}

		CharacterEquipmentUI::update(1.0 / 60.0);
		const uint64_t allocationsBefore = AllocationCounter::getCount();
		for (auto _ : state)
		{
			CharacterEquipmentUI::update(1.0 / 60.0);
		}

		const uint64_t allocations = AllocationCounter::getCount() - allocationsBefore;
		state.counters["allocations_per_update"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
	}

	BENCHMARK(BM_CharacterEquipmentUpdate)->Unit(benchmark::kMicrosecond);

	// Beside it, the sheet's first page, whose update has nothing to do: the cost of the call alone.
	void BM_CharacterSheetEmptyUpdate(benchmark::State &state)
	{
		for (auto _ : state)
		{
			CharacterUI::update(1.0 / 60.0);
			benchmark::ClobberMemory();
		}
	}

	BENCHMARK(BM_CharacterSheetEmptyUpdate)->Unit(benchmark::kMicrosecond);
} // namespace
