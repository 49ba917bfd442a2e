#include <cstdint>
#include <cstdlib>
#include <string>

#include "benchmark/benchmark.h"

#include "AllocationCounter.h"
#include "Interface/ProvinceMapUiState.h"
#include "kit/BootedGame.h"
#include "kit/ProvinceMapPlaces.h"

namespace
{
	constexpr int TOWN_ID = 8;

	// The province map of a new game's first province with all 48 locations visible and a journey to its first town
	// selected, so that the destination blinks.
	bool openProvinceMap(TestKit::BootedGame &booted)
	{
		setenv("SDL_VIDEODRIVER", "dummy", 0);
		TestKit::ProvinceMapPlaces::add(booted.folders.installation);
		std::string error;
		if (!booted.boot(false, &error))
		{
			return false;
		}

		Game &game = *booted.game;
		game.gameState.init(game.dovraRandom);
		game.gameState.setCurrentLocation(0, 0);
		ProvinceInstance &provinceInst = game.gameState.getWorldMapInstance().getProvinceInstance(0);
		for (int i = 0; i < provinceInst.getLocationCount(); i++)
		{
			provinceInst.getLocationInstance(i).setVisible(true);
		}

		ProvinceMapUI::state.provinceID = 0;
		game.setNextContext(ProvinceMapUI::ContextName);
		game.handleContextChanges();
		game.gameState.setTravelData(TravelData { TOWN_ID, 0, 5 });
		return ProvinceMapUI::state.contextInstID >= 0;
	}

	// The screen's per-frame update: the hovered name placed, the 48 outlines refreshed, the blink advanced. The
	// target is under 20 us with no allocation.
	void BM_ProvinceMapUpdate(benchmark::State &state)
	{
		TestKit::BootedGame booted;
		if (!openProvinceMap(booted))
		{
			state.SkipWithError("Couldn't open the province map.");
			return;
		}

		ProvinceMapUI::update(1.0 / 60.0); // Measures the hovered name once.
		const uint64_t allocationsBefore = AllocationCounter::getCount();
		for (auto _ : state)
		{
			ProvinceMapUI::update(1.0 / 60.0);
		}

		const uint64_t allocations = AllocationCounter::getCount() - allocationsBefore;
		state.counters["allocations_per_update"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
		ProvinceMapUI::destroy();
	}

	BENCHMARK(BM_ProvinceMapUpdate)->Unit(benchmark::kMicrosecond);

	// Beside it, the mouse motion's nearest-location search over the same 48 locations, the hover staying put.
	void BM_ProvinceMapHoverSearch(benchmark::State &state)
	{
		TestKit::BootedGame booted;
		if (!openProvinceMap(booted))
		{
			state.SkipWithError("Couldn't open the province map.");
			return;
		}

		const Int2 point = TestKit::ProvinceMapPlaces::getLocationPoint(TOWN_ID);
		ProvinceMapUI::updateHoveredLocationID(point);
		for (auto _ : state)
		{
			ProvinceMapUI::updateHoveredLocationID(point);
		}

		ProvinceMapUI::destroy();
	}

	BENCHMARK(BM_ProvinceMapHoverSearch)->Unit(benchmark::kMicrosecond);
} // namespace
