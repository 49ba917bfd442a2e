#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>

#include "benchmark/benchmark.h"

#include "Game/FramePacer.h"
#include "Rendering/RenderCamera.h"
#include "Rendering/RenderDrawCommandList.h"
#include "Rendering/RenderFrameSettings.h"
#include "UI/UiDrawCommandList.h"
#include "kit/BootedGame.h"

namespace
{
	constexpr int TARGET_FPS = 60;
	constexpr int64_t FRAME_NANOSECONDS = FramePacer::NANOSECONDS_PER_SECOND / TARGET_FPS;
	constexpr int PACED_FRAMES = 120;

	// The debug text at its fullest, as every frame at level 3 rebuilds it: a full frame-time history and
	// a renderer that reported every figure.
	void BM_DebugInfoTextLevel3(benchmark::State &state)
	{
		setenv("SDL_VIDEODRIVER", "dummy", 0);
		TestKit::BootedGame booted;
		std::string error;
		if (!booted.boot(false, &error))
		{
			state.SkipWithError("Couldn't start the game.");
			return;
		}

		Game &game = *booted.game;
		for (int i = 0; i < Game::FRAME_TIME_HISTORY_COUNT; i++)
		{
			game.frameTimeHistory[i] = 0.016 + (i * 0.0001);
		}

		RendererProfilerData3D &data3D = booted.backend->profilerData3D;
		data3D.width = 1280;
		data3D.height = 528;
		data3D.threadCount = 7;
		data3D.drawCallCount = 1250;
		data3D.presentedTriangleCount = 45210;
		data3D.objectTextureCount = 512;
		data3D.objectTextureByteCount = 13107200;
		data3D.materialCount = 310;
		data3D.visibleLightCount = 16;
		data3D.coverageTestCount = 1029120;
		data3D.depthTestCount = 817800;
		data3D.colorWriteCount = 756950;
		booted.backend->profilerData2D.init(40, 3355443);
		game.renderer.submitFrame(RenderDrawCommandList(), UiDrawCommandList(), RenderCamera(), RenderFrameSettings());
		game.options.setMisc_ProfilerLevel(3);

		for (auto _ : state)
		{
			game.updateDebugInfoText();
		}
	}

	BENCHMARK(BM_DebugInfoTextLevel3);

	// Frames of the pacer at 60 FPS with no work between them: the real time per frame is the frame time,
	// the CPU time what waiting costs (the pacer yields for half of it), and "deviation_us" the mean
	// distance of a measured frame from 1/60 s.
	void BM_FramePacing60(benchmark::State &state)
	{
		FramePacer pacer(FrameLoopHost::makeSystem());
		int64_t deviationSum = 0;
		for (auto _ : state)
		{
			const int64_t elapsed = pacer.waitForNextFrame(TARGET_FPS);
			deviationSum += std::abs(elapsed - FRAME_NANOSECONDS);
		}

		state.counters["deviation_us"] = benchmark::Counter(static_cast<double>(deviationSum) / 1000.0, benchmark::Counter::kAvgIterations);
	}

	BENCHMARK(BM_FramePacing60)->Iterations(PACED_FRAMES);

	// The baseline: sleeping until the next frame is due, with no yielding.
	void BM_SleepUntil60(benchmark::State &state)
	{
		auto previous = std::chrono::steady_clock::now();
		int64_t deviationSum = 0;
		for (auto _ : state)
		{
			std::this_thread::sleep_until(previous + std::chrono::nanoseconds(FRAME_NANOSECONDS));
			const auto now = std::chrono::steady_clock::now();
			const int64_t elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(now - previous).count();
			previous = now;
			deviationSum += std::abs(elapsed - FRAME_NANOSECONDS);
		}

		state.counters["deviation_us"] = benchmark::Counter(static_cast<double>(deviationSum) / 1000.0, benchmark::Counter::kAvgIterations);
	}

	BENCHMARK(BM_SleepUntil60)->Iterations(PACED_FRAMES);
}
