#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "benchmark/benchmark.h"

#include "LevelScene.h"
#include "kit/RasterizerScene.h"
#include "kit/SoftwareRendererScene.h"

#include "Rendering/RenderCamera.h"
#include "Rendering/RenderDrawCall.h"
#include "Rendering/RenderDrawCommandList.h"
#include "Rendering/RenderFrameSettings.h"
#include "Rendering/SoftwareRenderer.h"

namespace
{
	const int SIZES[][2] = { { 640, 400 }, { 1920, 1080 } };

	// Where a frame's time goes, summed over the timed frames: the draw-call and rasterization phases from the
	// director's start of each to its last worker's end, and the workers' busy and wake-up time in them.
	struct StageTimes
	{
		double frameMs = 0.0;
		double geometryPhaseMs = 0.0, rasterizePhaseMs = 0.0;
		double geometryBusyMs = 0.0, rasterizeBusyMs = 0.0, wakeMs = 0.0; // Summed over the workers.
		double geometrySlowestMs = 0.0, rasterizeSlowestMs = 0.0; // Each frame's busiest worker.
		int batchCount = 0;

		void add(const RasterizerWorkerPool &pool, double frameTimeMs)
		{
			this->frameMs += frameTimeMs;
			this->geometryPhaseMs += pool.getGeometryPhaseSeconds() * 1000.0;
			this->rasterizePhaseMs += pool.getRasterizePhaseSeconds() * 1000.0;
			double geometrySlowestSeconds = 0.0, rasterizeSlowestSeconds = 0.0;
			for (int i = 0; i < pool.getWorkerCount(); i++)
			{
				const RasterizerWorker &worker = pool.getWorker(i);
				this->geometryBusyMs += worker.geometrySeconds * 1000.0;
				this->rasterizeBusyMs += worker.rasterizeSeconds * 1000.0;
				this->wakeMs += worker.wakeSeconds * 1000.0;
				geometrySlowestSeconds = std::max(geometrySlowestSeconds, worker.geometrySeconds);
				rasterizeSlowestSeconds = std::max(rasterizeSlowestSeconds, worker.rasterizeSeconds);
			}

			this->geometrySlowestMs += geometrySlowestSeconds * 1000.0;
			this->rasterizeSlowestMs += rasterizeSlowestSeconds * 1000.0;
			this->batchCount += pool.getBatchCount();
		}

		// Per frame: the director's own share (draw-call caches, hand-out, waking the workers) and each phase;
		// a balance of 1 means every worker was busy for the whole phase. wake_us is a worker's mean time per frame
		// from the phases' release to its start on them.
		void setCounters(benchmark::State &state, int workerCount, int frameCount) const
		{
			const double frames = static_cast<double>(frameCount);
			state.counters["director_ms"] = (this->frameMs - this->geometryPhaseMs - this->rasterizePhaseMs) / frames;
			state.counters["geometry_ms"] = this->geometryPhaseMs / frames;
			state.counters["rasterize_ms"] = this->rasterizePhaseMs / frames;
			state.counters["geometry_balance"] = this->geometryBusyMs / (this->geometryPhaseMs * workerCount);
			state.counters["rasterize_balance"] = this->rasterizeBusyMs / (this->rasterizePhaseMs * workerCount);
			state.counters["geometry_slowest_ms"] = this->geometrySlowestMs / frames;
			state.counters["rasterize_slowest_ms"] = this->rasterizeSlowestMs / frames;
			state.counters["wake_us"] = (this->wakeMs * 1000.0) / (workerCount * frames);
			state.counters["batches"] = this->batchCount / frames;
		}
	};

	// Frame times of a scene in ms, sorted, with their stage times.
	template<typename Scene>
	std::vector<double> timeFrames(benchmark::State &state, Scene &scene, const SoftwareRenderer &renderer)
	{
		std::vector<double> frameTimes;
		StageTimes stageTimes;
		for (auto _ : state)
		{
			const auto start = std::chrono::steady_clock::now();
			scene.draw();
			benchmark::DoNotOptimize(scene.colors.data());
			frameTimes.emplace_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
			stageTimes.add(renderer.workerPool, frameTimes.back());
		}

		stageTimes.setCounters(state, renderer.workerPool.getWorkerCount(), static_cast<int>(frameTimes.size()));
		std::sort(frameTimes.begin(), frameTimes.end());
		return frameTimes;
	}

	// The last frame's counters per frame pixel, with the depth tests that the depth bounds left to run.
	void setFrameCounters(benchmark::State &state, const SoftwareRenderer &renderer, int width, int height)
	{
		const RasterizerFrame &frame = renderer.rasterizerFrame;
		const double pixelCount = static_cast<double>(width) * height;
		state.counters["triangles"] = frame.totalPresentedTriangleCount.load();
		state.counters["overdraw"] = static_cast<double>(frame.totalColorWrites.load()) / pixelCount;
		state.counters["coverage_tests_per_pixel"] = static_cast<double>(frame.totalCoverageTests.load()) / pixelCount;
		state.counters["depth_tests_per_pixel"] = static_cast<double>(frame.totalDepthTests.load()) / pixelCount;
		state.counters["depth_tests_run_per_pixel"] = static_cast<double>(frame.totalDepthTestsRun.load()) / pixelCount;
	}

	// Median frame times of one-worker runs, for the speed-up of the runs with more workers that follow them.
	std::map<std::string, double> oneWorkerMedians;

	void setSpeedUp(benchmark::State &state, const std::string &sceneKey, int threadCount, double medianMs)
	{
		if (threadCount == 1)
		{
			oneWorkerMedians[sceneKey] = medianMs;
		}

		const auto found = oneWorkerMedians.find(sceneKey);
		if (found != oneWorkerMedians.end())
		{
			state.counters["speed_up"] = found->second / medianMs;
		}
	}

	// Whole frames of the level scene lit per mesh or per pixel; besides the mean, the median and 99th
	// percentile frame times in ms, the scene's counters per frame pixel and the speed-up over one worker.
	void SoftwareRendererLevelFrame(benchmark::State &state)
	{
		const int width = SIZES[state.range(0)][0];
		const int height = SIZES[state.range(0)][1];
		const int threadCount = static_cast<int>(state.range(1));
		const bool isPerPixel = state.range(2) != 0;
		LevelScene scene(width, height, threadCount, isPerPixel ? RenderLightingType::PerPixel : RenderLightingType::PerMesh);
		scene.draw();

		const std::vector<double> frameTimes = timeFrames(state, scene, scene.renderer);
		const size_t count = frameTimes.size();
		state.counters["median_ms"] = frameTimes[count / 2];
		state.counters["p99_ms"] = frameTimes[std::min(count - 1, (count * 99) / 100)];
		state.counters["draw_calls"] = static_cast<double>(scene.drawCalls.size());
		setFrameCounters(state, scene.renderer, width, height);
		const std::string sceneKey = std::to_string(width) + "x" + std::to_string(height) + (isPerPixel ? ", per pixel" : ", per mesh");
		setSpeedUp(state, sceneKey, threadCount, frameTimes[count / 2]);
		state.SetLabel(std::to_string(width) + "x" + std::to_string(height) + ", " + std::to_string(threadCount) + " threads, " +
			(isPerPixel ? "per pixel" : "per mesh"));
	}

	// The level scene with 300 or 30,000 draw calls at 640x400 lit per mesh: the cost that grows with the draw
	// calls rather than the pixels.
	void SoftwareRendererDrawCalls(benchmark::State &state)
	{
		const int drawCallCount = static_cast<int>(state.range(0));
		const int threadCount = static_cast<int>(state.range(1));
		LevelScene scene(SIZES[0][0], SIZES[0][1], threadCount, RenderLightingType::PerMesh, drawCallCount);
		scene.draw();

		const std::vector<double> frameTimes = timeFrames(state, scene, scene.renderer);
		state.counters["median_ms"] = frameTimes[frameTimes.size() / 2];
		state.counters["us_per_draw_call"] = (frameTimes[frameTimes.size() / 2] * 1000.0) / static_cast<double>(scene.drawCalls.size());
		setFrameCounters(state, scene.renderer, SIZES[0][0], SIZES[0][1]);
		setSpeedUp(state, std::to_string(drawCallCount) + " draw calls", threadCount, frameTimes[frameTimes.size() / 2]);
		state.SetLabel(std::to_string(scene.drawCalls.size()) + " draw calls, " + std::to_string(threadCount) + " threads");
	}

	// One full-screen textured quad with depth read and write through the whole frame submission, beside a
	// memset of the same colour buffer timed in the same run (x_memset: the fill's median over memset's).
	class FillScene
	{
	public:
		TestKit::RasterizerScene source;
		TestKit::SoftwareRendererScene scene;
		std::vector<uint32_t> &colors;
		int threadCount;

		FillScene(int width, int height, int threadCount)
			: source(width, height), scene(addQuad(source)), colors(scene.colors), threadCount(threadCount) { }

		static TestKit::RasterizerScene &addQuad(TestKit::RasterizerScene &source)
		{
			std::vector<uint8_t> texels(64 * 64);
			for (int i = 0; i < (64 * 64); i++)
			{
				texels[i] = static_cast<uint8_t>((i * 7) + 1);
			}

			TestKit::SceneDrawSettings settings;
			settings.textureID = source.addTexture(64, 64, texels);
			source.addDrawCall({ -1.0, 1.0, 0.5, 1.0, 1.0, 0.5, 1.0, -1.0, 0.5, -1.0, -1.0, 0.5 }, { 0.0, 0.0, 4.0, 0.0, 4.0, 4.0, 0.0, 4.0 },
				{ 0, 2, 1, 0, 3, 2 }, settings);
			return source;
		}

		void draw()
		{
			this->scene.draw(Matrix4d::identity(), this->threadCount);
		}
	};

	void SoftwareRendererFullScreenFill(benchmark::State &state)
	{
		const int width = SIZES[state.range(0)][0];
		const int height = SIZES[state.range(0)][1];
		const int threadCount = static_cast<int>(state.range(1));
		FillScene fill(width, height, threadCount);
		fill.draw();

		const std::vector<double> frameTimes = timeFrames(state, fill, fill.scene.renderer);
		std::vector<double> memsetTimes;
		for (int i = 0; i < 21; i++)
		{
			const auto start = std::chrono::steady_clock::now();
			std::memset(fill.colors.data(), i, fill.colors.size() * sizeof(uint32_t));
			benchmark::DoNotOptimize(fill.colors.data());
			benchmark::ClobberMemory();
			memsetTimes.emplace_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
		}

		std::sort(memsetTimes.begin(), memsetTimes.end());
		const double medianMs = frameTimes[frameTimes.size() / 2];
		state.counters["median_ms"] = medianMs;
		state.counters["memset_ms"] = memsetTimes[memsetTimes.size() / 2];
		state.counters["x_memset"] = medianMs / memsetTimes[memsetTimes.size() / 2];
		setSpeedUp(state, "fill " + std::to_string(width) + "x" + std::to_string(height), threadCount, medianMs);
		state.SetLabel(std::to_string(width) + "x" + std::to_string(height) + ", " + std::to_string(threadCount) + " threads");
	}

	// The cost of handing a frame's phases to the workers and waiting for them: a 64x64 frame whose one quad
	// leaves them next to nothing to do, so that the frame time is mostly the hand-overs.
	void SoftwareRendererHandOff(benchmark::State &state)
	{
		const int threadCount = static_cast<int>(state.range(0));
		FillScene fill(64, 64, threadCount);
		fill.draw();

		const std::vector<double> frameTimes = timeFrames(state, fill, fill.scene.renderer);
		state.counters["median_ms"] = frameTimes[frameTimes.size() / 2];
		state.SetLabel(std::to_string(threadCount) + " threads");
	}
}

// Steady percentiles need a few hundred frames: run with --benchmark_min_time=2. No minimum is set here, so the
// CI's smoke pass (minimum time 0) draws each case once. Speed-ups need the one-worker case in the same run.
BENCHMARK(SoftwareRendererLevelFrame)->ArgsProduct({ { 0, 1 }, { 1, 2, 4, 8 }, { 0, 1 } })->Unit(benchmark::kMillisecond)->UseRealTime();
// The 3,000-draw-call scene is SoftwareRendererLevelFrame at 640x400 lit per mesh.
BENCHMARK(SoftwareRendererDrawCalls)->ArgsProduct({ { 300, 30000 }, { 1, 8 } })->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SoftwareRendererFullScreenFill)->ArgsProduct({ { 0, 1 }, { 1, 8 } })->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SoftwareRendererHandOff)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond)->UseRealTime();
