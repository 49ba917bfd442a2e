#include <random>

#include "benchmark/benchmark.h"

#include "Entities/EntityChunkManager.h"
#include "Time/Clock.h"
#include "Time/ClockLibrary.h"
#include "World/MapLogic.h"
#include "kit/EntityRig.h"

// The street-light switch at the lamppost times over a city's 2,000 entities in 3 x 3 chunks, one in five a
// street light, beside a clock step that crosses no switch time. Target: under 0.1 ms. The rig opens a window:
// run with SDL_VIDEODRIVER=dummy where there is no display.
namespace
{
	constexpr int CHUNKS_PER_SIDE = 3;
	constexpr int ENTITY_COUNT = 2000;
	constexpr int STREETLIGHT_EVERY = 5;

	Clock makeStreetlightClock(int hours, int minutes)
	{
		Clock clock;
		clock.init(hours, minutes, 0);
		return clock;
	}

	struct StreetlightScene
	{
		TestKit::EntityRig rig { ENTITY_COUNT + 100 };
		ClockLibrary clockLibrary;
		bool ready = false;

		StreetlightScene()
		{
			if (!this->rig.init() ||
			    !this->clockLibrary.initFromText("[Clocks]\nLamppostActivate = 17,45,0\nLamppostDeactivate = 6,15,0\n", "Clocks.txt"))
			{
				return;
			}

			const auto addDecoration = [this](bool isStreetlight)
			{
				EntityDefinition def;
				def.initDecoration(0, 1.0, false, false, false, isStreetlight, false, 0,
				                   TestKit::makeEntityAnimation({ { "Idle" }, { "Activated" } }));
				return this->rig.addDefinition(std::move(def));
			};

			const int lampDefID = addDecoration(true);
			const int plainDefID = addDecoration(false);
			for (int z = 0; z < CHUNKS_PER_SIDE; z++)
			{
				for (int x = 0; x < CHUNKS_PER_SIDE; x++)
				{
					this->rig.addChunk(Int2(x, z));
				}
			}

			std::mt19937 random(2000);
			std::uniform_real_distribution<double> coordinate(0.0, 64.0 * CHUNKS_PER_SIDE);
			EntityInitInfo initInfo;
			initInfo.initialAnimStateIndex = 0;
			for (int i = 0; i < ENTITY_COUNT; i++)
			{
				initInfo.defID = ((i % STREETLIGHT_EVERY) == 0) ? lampDefID : plainDefID;
				initInfo.position = Double3(coordinate(random), 0.0, coordinate(random));
				this->rig.create(initInfo);
			}

			this->ready = this->rig.entities->getEntityCount() == ENTITY_COUNT;
		}
	};

	void runStreetlights(benchmark::State &state, bool crossesSwitchTimes)
	{
		StreetlightScene scene;
		if (!scene.ready)
		{
			state.SkipWithError("The scene couldn't be made.");
			return;
		}

		EntityChunkManager &entities = *scene.rig.entities;
		const Clock evening[] = { makeStreetlightClock(17, 44), makeStreetlightClock(17, 46) };
		const Clock morning[] = { makeStreetlightClock(6, 14), makeStreetlightClock(6, 16) };
		const Clock noon[] = { makeStreetlightClock(12, 0), makeStreetlightClock(12, 1) };
		bool on = false;
		for (auto _ : state)
		{
			const Clock *step = crossesSwitchTimes ? (on ? morning : evening) : noon;
			MapLogic::setStreetlightsActive(entities, step[0], step[1], scene.clockLibrary);
			on = !on;
		}

		state.SetItemsProcessed(state.iterations() * ENTITY_COUNT);
	}

	void StreetlightSwitch(benchmark::State &state)
	{
		runStreetlights(state, true);
	}

	void StreetlightNoSwitchTime(benchmark::State &state)
	{
		runStreetlights(state, false);
	}
} // namespace

BENCHMARK(StreetlightSwitch)->Unit(benchmark::kMicrosecond);
BENCHMARK(StreetlightNoSwitchTime)->Unit(benchmark::kMicrosecond);
