#include <algorithm>
#include <vector>

#include "benchmark/benchmark.h"

#include "Entities/EntityChunkManager.h"
#include "Rendering/RenderCamera.h"
#include "Rendering/RenderLight.h"
#include "Rendering/RenderLightManager.h"
#include "kit/EntityRig.h"

// The light manager's frame with 300 lights in view beside sorting as many lights alone. The rig opens a
// window: run with SDL_VIDEODRIVER=dummy where there is no display.
namespace
{
	constexpr int RENDER_LIGHT_BENCH_COUNT = 300;

	void RenderLightUpdate(benchmark::State &state)
	{
		TestKit::EntityRig rig { 2 * RENDER_LIGHT_BENCH_COUNT };
		if (!rig.init())
		{
			state.SkipWithError("No renderer.");
			return;
		}

		EntityDefinition def;
		def.initDecoration(0, 1.0, false, false, false, false, false, 2, TestKit::makeEntityAnimation({ { "Idle", 1, 1, 0.5, 1.0 } }));
		const int defID = rig.addDefinition(std::move(def));
		rig.addChunk(Int2(0, 0));
		for (int i = 0; i < RENDER_LIGHT_BENCH_COUNT; i++)
		{
			EntityInitInfo initInfo;
			initInfo.defID = defID;
			initInfo.position = Double3(2.0 + ((i % 20) * 3.0), 0.0, 4.0 + ((i / 20) * 3.5));
			initInfo.initialAnimStateIndex = 0;
			rig.create(initInfo);
		}

		RenderCamera camera;
		camera.init(Double3(32.0, 1.0, 1.0), 0.0, 0.0, 90.0, 1.6, 1.2);
		RenderLightManager manager;
		if (!manager.init(*rig.renderer))
		{
			state.SkipWithError("No lights buffer.");
			return;
		}

		for (auto _ : state)
		{
			manager.update(camera, true, false, true, *rig.entities, *rig.renderer);
			benchmark::DoNotOptimize(manager.getVisibleLightCount());
		}

		state.counters["visible"] = manager.getVisibleLightCount();
		manager.shutdown(*rig.renderer);
	}

	BENCHMARK(RenderLightUpdate)->Unit(benchmark::kMicrosecond);

	void RenderLightSortOnly(benchmark::State &state)
	{
		std::vector<RenderLight> source(RENDER_LIGHT_BENCH_COUNT);
		for (int i = 0; i < RENDER_LIGHT_BENCH_COUNT; i++)
		{
			source[i].position = Double3(((i * 37) % 64) * 1.0, 0.5, ((i * 11) % 64) * 1.0);
		}

		const Double3 eye(32.0, 1.0, 1.0);
		std::vector<RenderLight> lights;
		for (auto _ : state)
		{
			lights = source;
			std::sort(lights.begin(), lights.end(),
			          [&eye](const RenderLight &a, const RenderLight &b)
			          { return (a.position - eye).lengthSquared() < (b.position - eye).lengthSquared(); });
			benchmark::DoNotOptimize(lights.data());
		}
	}

	BENCHMARK(RenderLightSortOnly)->Unit(benchmark::kMicrosecond);
} // namespace
