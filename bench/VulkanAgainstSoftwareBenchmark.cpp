#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "benchmark/benchmark.h"

#include "../tools/ShaderShowcaseScene.h"
#include "../tools/VulkanSceneCopy.h"
#include "LevelScene.h"
#include "kit/VulkanRig.h"

#include "Rendering/RenderCamera.h"
#include "Rendering/RenderContextSettings.h"
#include "Rendering/RenderDrawCall.h"
#include "Rendering/RenderDrawCommandList.h"
#include "Rendering/RenderFrameSettings.h"
#include "Rendering/RenderInitSettings.h"
#include "Rendering/SoftwareRenderer.h"
#include "Rendering/VulkanRenderBackend/VulkanRenderBackend.h"
#include "UI/RenderElement2D.h"
#include "UI/UiDrawCommandList.h"

// The software renderer beside the Vulkan backend on lavapipe, with as many render threads as lavapipe has:
// LP_NUM_THREADS, which lavapipe reads once when its device is made, so each thread count is a process of its
// own, e.g. LP_NUM_THREADS=4 greyvault_bench --benchmark_filter=SoftwareAgainstLavapipe. The Vulkan backend
// draws at 640 x 400 into a 1280 x 800 window, and its frame times cover the GPU's work, the conversion into
// the window, the screenshot copy and the present, since every frame waits for the present queue. The software
// frame is the 3D scene into its 640 x 400 colour buffer. Also the Vulkan backend's UI-only frame, 100 texture
// uploads and frees a frame, and its start-up.
namespace
{
	constexpr int VS_WINDOW_WIDTH = 1280;
	constexpr int VS_WINDOW_HEIGHT = 800;
	constexpr int VS_INTERNAL_WIDTH = 640;
	constexpr int VS_INTERNAL_HEIGHT = 400;

	using VsClock = std::chrono::steady_clock;

	double getMillisecondsSince(VsClock::time_point start)
	{
		return std::chrono::duration<double, std::milli>(VsClock::now() - start).count();
	}

	// Median and 99th percentile of frame times in ms.
	struct VsFrameTimes
	{
		std::vector<double> times;

		double getPercentile(int percent)
		{
			std::sort(this->times.begin(), this->times.end());
			const size_t index = std::min(this->times.size() - 1, (this->times.size() * static_cast<size_t>(percent)) / 100);
			return this->times[index];
		}
	};

	// A Vulkan backend on lavapipe in the benchmarks' window, without validation.
	struct VsVulkanSetup
	{
		TestKit::VulkanRig rig;
		VulkanRenderBackend backend;
		bool isReady;

		VsVulkanSetup()
		{
			this->isReady = this->rig.start(VS_WINDOW_WIDTH, VS_WINDOW_HEIGHT) &&
			                this->rig.initBackend(this->backend, false, VS_INTERNAL_WIDTH, VS_INTERNAL_HEIGHT);
		}

		VsVulkanSetup(const VsVulkanSetup &) = delete;

		~VsVulkanSetup() { this->backend.shutdown(); }

		VsVulkanSetup &operator=(const VsVulkanSetup &) = delete;
	};

	// Software and Vulkan frames of one scene taken in turns, so that both see the same conditions. The software
	// renderer's scene is copied into the Vulkan backend; drawSoftware draws it with the thread count.
	void timeSoftwareAgainstLavapipe(benchmark::State &state, const SoftwareRenderer &renderer,
	                                 const std::vector<RenderDrawCall> &drawCalls, const RenderCamera &camera,
	                                 const RenderFrameSettings &frameSettings, const std::function<void()> &drawSoftware)
	{
		VsVulkanSetup vulkan;
		VulkanSceneCopy copy;
		if (!vulkan.isReady || !copy.tryCopy(renderer, vulkan.backend, drawCalls, frameSettings))
		{
			state.SkipWithError("The Vulkan backend didn't start on lavapipe or couldn't take the scene.");
			copy.free(vulkan.backend);
			return;
		}

		std::vector<RenderDrawCall> vulkanDrawCalls;
		for (const RenderDrawCall &drawCall : drawCalls)
		{
			vulkanDrawCalls.emplace_back(copy.translate(drawCall));
		}

		RenderDrawCommandList vulkanCommandList;
		vulkanCommandList.addDrawCalls(Span<const RenderDrawCall>(vulkanDrawCalls.data(), static_cast<int>(vulkanDrawCalls.size())));
		const RenderFrameSettings vulkanFrameSettings = copy.translate(frameSettings);
		const UiDrawCommandList uiCommandList;

		// The first frames make the uploads and the software renderer's caches.
		drawSoftware();
		vulkan.backend.submitFrame(vulkanCommandList, uiCommandList, camera, vulkanFrameSettings);

		VsFrameTimes softwareTimes, vulkanTimes;
		for (auto _ : state)
		{
			const VsClock::time_point softwareStart = VsClock::now();
			drawSoftware();
			softwareTimes.times.emplace_back(getMillisecondsSince(softwareStart));

			const VsClock::time_point vulkanStart = VsClock::now();
			vulkan.backend.submitFrame(vulkanCommandList, uiCommandList, camera, vulkanFrameSettings);
			vulkanTimes.times.emplace_back(getMillisecondsSince(vulkanStart));
		}

		const double softwareMedian = softwareTimes.getPercentile(50);
		const double vulkanMedian = vulkanTimes.getPercentile(50);
		state.counters["software_median_ms"] = softwareMedian;
		state.counters["software_p99_ms"] = softwareTimes.getPercentile(99);
		state.counters["lavapipe_median_ms"] = vulkanMedian;
		state.counters["lavapipe_p99_ms"] = vulkanTimes.getPercentile(99);
		state.counters["software_over_lavapipe"] = softwareMedian / vulkanMedian;
		state.counters["draw_calls"] = vulkan.backend.getProfilerData3D().drawCallCount;
		state.counters["software_triangles"] = renderer.rasterizerFrame.totalPresentedTriangleCount.load();
		state.SetLabel(std::to_string(TestKit::VulkanRig::getLavapipeThreadCount()) + " threads");
		copy.free(vulkan.backend);
	}

	// The level-sized scene: 3,000 draw calls lit per pixel by 64 lights.
	void SoftwareAgainstLavapipeLevelFrame(benchmark::State &state)
	{
		LevelScene scene(VS_INTERNAL_WIDTH, VS_INTERNAL_HEIGHT, TestKit::VulkanRig::getLavapipeThreadCount(), RenderLightingType::PerPixel,
		                 3000, true);
		timeSoftwareAgainstLavapipe(state, scene.renderer, scene.drawCalls, scene.camera, scene.settings, [&scene]() { scene.draw(); });
	}

	// The shader showcase lit per pixel: every fragment shader kind, the mirror's two passes and a ghost's span.
	void SoftwareAgainstLavapipeShowcaseFrame(benchmark::State &state)
	{
		ShaderShowcaseScene scene(VS_INTERNAL_WIDTH, VS_INTERNAL_HEIGHT, RenderLightingType::PerPixel);
		scene.renderer.hardwareThreadCount = TestKit::VulkanRig::getLavapipeThreadCount();
		constexpr int ALL_HARDWARE_THREADS_MODE = 5;
		timeSoftwareAgainstLavapipe(state, scene.renderer, scene.drawCalls, scene.camera, scene.frameSettings,
		                            [&scene]() { scene.draw(ALL_HARDWARE_THREADS_MODE); });
	}

	// A UI texture of the classic screen's size, filled with one colour.
	int makeVsUiTexture(VulkanRenderBackend &backend, int width, int height)
	{
		const int id = backend.createUiTexture(width, height);
		const LockedTexture locked = backend.lockUiTexture(id);
		std::fill(locked.texels.begin(), locked.texels.end(), std::byte { 0x80 });
		backend.unlockUiTexture(id);
		return id;
	}

	// A frame without a scene: no UI at all, or the classic screen stretched over the window with 31 icons on it.
	void VulkanUiOnlyFrame(benchmark::State &state)
	{
		VsVulkanSetup vulkan;
		if (!vulkan.isReady)
		{
			state.SkipWithError("The Vulkan backend didn't start on lavapipe.");
			return;
		}

		const int elementCount = static_cast<int>(state.range(0));
		const int screenTextureID = makeVsUiTexture(vulkan.backend, 320, 200);
		const int iconTextureID = makeVsUiTexture(vulkan.backend, 32, 32);
		std::vector<RenderElement2D> elements;
		for (int i = 0; i < elementCount; i++)
		{
			const Rect rect = (i == 0) ? Rect(0, 0, VS_WINDOW_WIDTH, VS_WINDOW_HEIGHT) : Rect(40 * i, 700, 32, 32);
			elements.emplace_back((i == 0) ? screenTextureID : iconTextureID, rect, Rect());
		}

		UiDrawCommandList uiCommandList;
		uiCommandList.addElements(Span<const RenderElement2D>(elements.data(), static_cast<int>(elements.size())));
		const RenderDrawCommandList drawCommandList;
		const RenderCamera camera;
		const RenderFrameSettings frameSettings;
		vulkan.backend.submitFrame(drawCommandList, uiCommandList, camera, frameSettings);

		VsFrameTimes times;
		for (auto _ : state)
		{
			const VsClock::time_point start = VsClock::now();
			vulkan.backend.submitFrame(drawCommandList, uiCommandList, camera, frameSettings);
			times.times.emplace_back(getMillisecondsSince(start));
		}

		state.counters["median_ms"] = times.getPercentile(50);
		state.counters["p99_ms"] = times.getPercentile(99);
		state.SetLabel(std::to_string(elementCount) + " UI elements");
		vulkan.backend.freeUiTexture(screenTextureID);
		vulkan.backend.freeUiTexture(iconTextureID);
	}

	// Empty frames, each after creating, filling and freeing that many 64 x 64 palette-index textures (a
	// level's chasm and sky sheets changing): the uploads are recorded by the frame and the frees run at its end.
	void VulkanTextureUploadsAndFreesFrame(benchmark::State &state)
	{
		VsVulkanSetup vulkan;
		if (!vulkan.isReady)
		{
			state.SkipWithError("The Vulkan backend didn't start on lavapipe.");
			return;
		}

		const int textureCount = static_cast<int>(state.range(0));
		const RenderDrawCommandList drawCommandList;
		const UiDrawCommandList uiCommandList;
		const RenderCamera camera;
		const RenderFrameSettings frameSettings;
		std::vector<int> textureIDs(static_cast<size_t>(textureCount));
		for (auto _ : state)
		{
			for (int i = 0; i < textureCount; i++)
			{
				const int id = vulkan.backend.createObjectTexture(64, 64, 1);
				const LockedTexture locked = vulkan.backend.lockObjectTexture(id);
				std::fill(locked.texels.begin(), locked.texels.end(), static_cast<std::byte>(i + 1));
				vulkan.backend.unlockObjectTexture(id);
				textureIDs[static_cast<size_t>(i)] = id;
			}

			for (const int id : textureIDs)
			{
				vulkan.backend.freeObjectTexture(id);
			}

			vulkan.backend.submitFrame(drawCommandList, uiCommandList, camera, frameSettings);
		}

		state.SetItemsProcessed(state.iterations() * textureCount);
		state.SetLabel(std::to_string(textureCount) + " textures a frame");
	}

	// From the instance to the last stage of initRendering, most of it compiling the 19 graphics pipelines, the
	// light-binning and the conversion pipeline; beside the instance and context alone.
	void VulkanStartUp(benchmark::State &state)
	{
		const bool isWhole = state.range(0) != 0;
		TestKit::VulkanRig rig;
		if (!rig.start(VS_WINDOW_WIDTH, VS_WINDOW_HEIGHT))
		{
			state.SkipWithError(rig.getError().c_str());
			return;
		}

		for (auto _ : state)
		{
			VulkanRenderBackend backend;
			RenderContextSettings contextSettings;
			contextSettings.init(&rig.getWindow(), false);
			bool success = backend.initContext(contextSettings);
			if (success && isWhole)
			{
				RenderInitSettings initSettings;
				initSettings.init(&rig.getWindow(), TestKit::VulkanRig::BUILT_DATA_FOLDER_PATH, VS_INTERNAL_WIDTH, VS_INTERNAL_HEIGHT, 0,
				                  DitheringMode::None);
				success = backend.initRendering(initSettings);
			}

			state.PauseTiming();
			backend.shutdown();
			state.ResumeTiming();
			if (!success)
			{
				state.SkipWithError("The Vulkan backend didn't start on lavapipe.");
				break;
			}
		}

		state.SetLabel(isWhole ? "whole start-up" : "instance only");
	}
} // namespace

// Steady percentiles need a few hundred frames: run with --benchmark_min_time=2, pinned, one process per
// LP_NUM_THREADS of 1, 2, 4 and 8.
BENCHMARK(SoftwareAgainstLavapipeLevelFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SoftwareAgainstLavapipeShowcaseFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(VulkanUiOnlyFrame)->Arg(0)->Arg(32)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(VulkanTextureUploadsAndFreesFrame)->Arg(0)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(VulkanStartUp)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
