#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "benchmark/benchmark.h"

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

	template<typename T>
	void upload(LockedBuffer locked, const std::vector<T> &values)
	{
		std::memcpy(locked.bytes.begin(), values.data(), values.size() * sizeof(T));
	}

	int makeTexture(SoftwareRenderer &renderer, int width, int height, int seed)
	{
		const int id = renderer.createObjectTexture(width, height, 1);
		LockedTexture locked = renderer.lockObjectTexture(id);
		for (int i = 0; i < (width * height); i++)
		{
			locked.texels.begin()[i] = static_cast<std::byte>(((i * 7) + seed) % 255 + 1);
		}

		return id;
	}

	struct Mesh
	{
		int positionID, texCoordID, indexID;
	};

	Mesh makeMesh(SoftwareRenderer &renderer, const std::vector<double> &positions, const std::vector<double> &texCoords,
		const std::vector<int32_t> &indices)
	{
		Mesh mesh;
		const int vertexCount = static_cast<int>(positions.size() / 3);
		mesh.positionID = renderer.createVertexPositionBuffer(vertexCount, 3, sizeof(double));
		upload(renderer.lockVertexPositionBuffer(mesh.positionID), positions);
		mesh.texCoordID = renderer.createVertexAttributeBuffer(vertexCount, 2, sizeof(double));
		upload(renderer.lockVertexAttributeBuffer(mesh.texCoordID), texCoords);
		mesh.indexID = renderer.createIndexBuffer(static_cast<int>(indices.size()), sizeof(int32_t));
		upload(renderer.lockIndexBuffer(mesh.indexID), indices);
		return mesh;
	}

	int makeMaterial(SoftwareRenderer &renderer, VertexShaderType vertexShader, int textureID, RenderLightingType lightingType,
		bool backFaceCulling)
	{
		RenderMaterialKey key;
		key.init(vertexShader, FragmentShaderType::Opaque, Span<const int>(&textureID, 1), lightingType, backFaceCulling, true, true);
		return renderer.createMaterial(key);
	}

	// A level-sized view: a 30 x 30 floor of tiles, 944 wall blocks of a maze (472 cells, two high) and
	// billboards in the open cells, each its own draw call (3,000 in all), with materials lit per mesh or per
	// pixel by 64 lights; the eye stands at one end of a corridor, looking down it. Other draw-call counts
	// scale the grid's side with the count's square root and fill up with billboards.
	class LevelScene
	{
	public:
		SoftwareRenderer renderer;
		std::vector<RenderDrawCall> drawCalls;
		RenderCamera camera;
		RenderFrameSettings settings;
		std::vector<uint32_t> colors;

		LevelScene(int width, int height, int threadCount, RenderLightingType lightingType, int drawCallCount = 3000)
			: colors(static_cast<size_t>(width) * height)
		{
			this->renderer.hardwareThreadCount = threadCount;
			this->renderer.init(width, height, 5);
			this->renderer.resize(width, height);

			const int paletteID = this->renderer.createObjectTexture(256, 1, 4);
			LockedTexture palette = this->renderer.lockObjectTexture(paletteID);
			for (int i = 0; i < 256; i++)
			{
				const uint32_t color = 0xFF000000u | (static_cast<uint32_t>(i) * 0x010101u);
				std::memcpy(palette.texels.begin() + (i * 4), &color, sizeof(color));
			}

			const int lightTableID = this->renderer.createObjectTexture(256, 13, 1);
			LockedTexture lightTable = this->renderer.lockObjectTexture(lightTableID);
			for (int i = 0; i < (256 * 13); i++)
			{
				lightTable.texels.begin()[i] = static_cast<std::byte>((i % 256) * (13 - (i / 256)) / 13);
			}

			const Mesh floor = makeMesh(this->renderer, { 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 1.0, 0.0, 1.0, 0.0, 0.0, 1.0 },
				{ 0.0, 0.0, 1.0, 0.0, 1.0, 1.0, 0.0, 1.0 }, { 0, 2, 1, 0, 3, 2 });
			std::vector<double> wallPositions, wallTexCoords;
			std::vector<int32_t> wallIndices;
			const double corners[4][2] = { { 0.0, 0.0 }, { 1.0, 0.0 }, { 1.0, 1.0 }, { 0.0, 1.0 } };
			for (int side = 0; side < 4; side++)
			{
				const double *a = corners[side];
				const double *b = corners[(side + 1) % 4];
				const int base = static_cast<int>(wallPositions.size() / 3);
				wallPositions.insert(wallPositions.end(), { a[0], 0.0, a[1], b[0], 0.0, b[1], b[0], 1.0, b[1], a[0], 1.0, a[1] });
				wallTexCoords.insert(wallTexCoords.end(), { 0.0, 1.0, 1.0, 1.0, 1.0, 0.0, 0.0, 0.0 });
				wallIndices.insert(wallIndices.end(), { base, base + 1, base + 2, base, base + 2, base + 3 });
			}

			const Mesh wall = makeMesh(this->renderer, wallPositions, wallTexCoords, wallIndices);
			const Mesh billboard = makeMesh(this->renderer, { -0.3, 0.0, 0.0, 0.3, 0.0, 0.0, 0.3, 0.8, 0.0, -0.3, 0.8, 0.0 },
				{ 0.0, 1.0, 1.0, 1.0, 1.0, 0.0, 0.0, 0.0 }, { 0, 1, 2, 0, 2, 3 });

			const int floorMaterial = makeMaterial(this->renderer, VertexShaderType::Basic, makeTexture(this->renderer, 64, 64, 3), lightingType,
				true);
			const int wallMaterial = makeMaterial(this->renderer, VertexShaderType::Basic, makeTexture(this->renderer, 64, 64, 91), lightingType,
				false);
			const int billboardMaterial = makeMaterial(this->renderer, VertexShaderType::Entity, makeTexture(this->renderer, 32, 64, 40),
				lightingType, false);

			std::vector<Matrix4d> models;
			auto add = [&](const Mesh &mesh, int materialID, const Matrix4d &model)
			{
				RenderDrawCall drawCall;
				drawCall.transformIndex = static_cast<int>(models.size());
				drawCall.positionBufferID = mesh.positionID;
				drawCall.texCoordBufferID = mesh.texCoordID;
				drawCall.indexBufferID = mesh.indexID;
				drawCall.materialID = materialID;
				this->drawCalls.emplace_back(drawCall);
				models.emplace_back(model);
			};

			const int GRID = std::max(4, static_cast<int>(std::lround(30.0 * std::sqrt(drawCallCount / 3000.0))));
			const int corridorX = GRID / 2;
			for (int z = 0; z < GRID; z++)
			{
				for (int x = 0; x < GRID; x++)
				{
					add(floor, floorMaterial, Matrix4d::translation(x, 0.0, z));
				}
			}

			// A maze of wall blocks, stacked two high; the middle column is kept open as the corridor the eye looks
			// down.
			auto isWall = [corridorX](int x, int z)
			{
				return (x != corridorX) && ((((x * 7) + (z * 13)) % 5) < 4) && (((x % 2) == 0) || ((z % 3) == 0));
			};
			for (int z = 0; z < GRID; z++)
			{
				for (int x = 0; x < GRID; x++)
				{
					if (isWall(x, z))
					{
						add(wall, wallMaterial, Matrix4d::translation(x, 0.0, z));
						add(wall, wallMaterial, Matrix4d::translation(x, 1.0, z));
					}
				}
			}

			// Billboards stand in the open cells beyond the first rows, a few per cell.
			for (int i = 0; static_cast<int>(models.size()) < drawCallCount; i++)
			{
				const int cell = (i * 389) % (GRID * GRID);
				const int x = cell % GRID;
				const int z = cell / GRID;
				if ((z < 3) || isWall(x, z))
				{
					continue;
				}

				const double offset = ((i % 3) - 1) * 0.25;
				add(billboard, billboardMaterial, Matrix4d::translation(x + 0.5 + offset, 0.0, z + 0.5 - offset));
			}

			const int transformID = this->renderer.createUniformBuffer(static_cast<int>(models.size()), sizeof(Matrix4d), alignof(Matrix4d));
			upload(this->renderer.lockUniformBuffer(transformID), models);
			for (RenderDrawCall &drawCall : this->drawCalls)
			{
				drawCall.transformBufferID = transformID;
			}

			constexpr int LIGHT_COUNT = 64;
			const int lightsID = this->renderer.createUniformBuffer(LIGHT_COUNT, 5 * sizeof(double), alignof(double));
			std::vector<double> lights;
			for (int i = 0; i < LIGHT_COUNT; i++)
			{
				lights.insert(lights.end(), { corridorX + 0.5 + ((i % 4) - 2), 1.5, 1.0 + (i * 0.45), 1.0, 3.0 });
			}

			upload(this->renderer.lockUniformBuffer(lightsID), lights);

			this->camera.init(Double3(corridorX + 0.5, 0.6, 1.0), 0.0, 0.0, 60.0, static_cast<double>(width) / height, RenderCamera::TALL_PIXEL_RATIO);
			this->settings.ambientPercent = 0.4;
			this->settings.visibleLightsBufferID = lightsID;
			this->settings.visibleLightCount = LIGHT_COUNT;
			this->settings.paletteTextureID = paletteID;
			this->settings.lightTableTextureID = lightTableID;
			this->settings.renderThreadsMode = 5;
		}

		void draw()
		{
			RenderDrawCommandList list;
			list.addDrawCalls(Span<const RenderDrawCall>(this->drawCalls.data(), static_cast<int>(this->drawCalls.size())));
			this->renderer.submitFrame(list, this->camera, this->settings, this->colors.data());
		}
	};

	// Where a frame's time goes, summed over the timed frames: the draw-call and rasterization phases from the
	// director's start of each to its last worker's end, and the workers' busy time in them.
	struct StageTimes
	{
		double frameMs = 0.0;
		double geometryPhaseMs = 0.0, rasterizePhaseMs = 0.0;
		double geometryBusyMs = 0.0, rasterizeBusyMs = 0.0; // Summed over the workers.

		void add(const RasterizerWorkerPool &pool, double frameTimeMs)
		{
			this->frameMs += frameTimeMs;
			this->geometryPhaseMs += pool.getGeometryPhaseSeconds() * 1000.0;
			this->rasterizePhaseMs += pool.getRasterizePhaseSeconds() * 1000.0;
			for (int i = 0; i < pool.getWorkerCount(); i++)
			{
				this->geometryBusyMs += pool.getWorker(i).geometrySeconds * 1000.0;
				this->rasterizeBusyMs += pool.getWorker(i).rasterizeSeconds * 1000.0;
			}
		}

		// Per frame: the director's own share (draw-call caches, hand-out, waking the workers) and each phase;
		// a balance of 1 means every worker was busy for the whole phase.
		void setCounters(benchmark::State &state, int workerCount, int frameCount) const
		{
			const double frames = static_cast<double>(frameCount);
			state.counters["director_ms"] = (this->frameMs - this->geometryPhaseMs - this->rasterizePhaseMs) / frames;
			state.counters["geometry_ms"] = this->geometryPhaseMs / frames;
			state.counters["rasterize_ms"] = this->rasterizePhaseMs / frames;
			state.counters["geometry_balance"] = this->geometryBusyMs / (this->geometryPhaseMs * workerCount);
			state.counters["rasterize_balance"] = this->rasterizeBusyMs / (this->rasterizePhaseMs * workerCount);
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
}

// Steady percentiles need a few hundred frames: run with --benchmark_min_time=2. No minimum is set here, so the
// CI's smoke pass (minimum time 0) draws each case once. Speed-ups need the one-worker case in the same run.
BENCHMARK(SoftwareRendererLevelFrame)->ArgsProduct({ { 0, 1 }, { 1, 2, 4, 8 }, { 0, 1 } })->Unit(benchmark::kMillisecond)->UseRealTime();
// The 3,000-draw-call scene is SoftwareRendererLevelFrame at 640x400 lit per mesh.
BENCHMARK(SoftwareRendererDrawCalls)->ArgsProduct({ { 300, 30000 }, { 1, 8 } })->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SoftwareRendererFullScreenFill)->ArgsProduct({ { 0, 1 }, { 1, 8 } })->Unit(benchmark::kMillisecond)->UseRealTime();
