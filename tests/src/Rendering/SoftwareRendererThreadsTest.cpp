#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "gtest/gtest.h"

#include "RenderingTestUtils.h"
#include "kit/RasterizerScene.h"
#include "kit/SoftwareRendererScene.h"

#include "Rendering/RasterizerLightBinning.h"
#include "Rendering/SoftwareIndexBuffer.h"

using RenderingTest::captureStderr;
using TestKit::RasterizerScene;
using TestKit::SceneDrawSettings;
using TestKit::SoftwareRendererScene;

namespace
{
	std::vector<uint8_t> makeTexels(int width, int height)
	{
		std::vector<uint8_t> texels(static_cast<size_t>(width) * height);
		for (int i = 0; i < (width * height); i++)
		{
			texels[i] = static_cast<uint8_t>((i % 251) + 1);
		}

		return texels;
	}

	void addQuad(RasterizerScene &scene, double x0, double y0, double x1, double y1, double z, const SceneDrawSettings &settings)
	{
		scene.addDrawCall({ x0, y0, z, x1, y0, z, x1, y1, z, x0, y1, z }, { 0.0, 0.0, 1.0, 0.0, 1.0, 1.0, 0.0, 1.0 }, { 0, 2, 1, 0, 3, 2 }, settings);
	}

	Matrix4d makePerspective(double aspect, double n, double f)
	{
		Matrix4d projection;
		projection.x = Double4(1.0 / aspect, 0.0, 0.0, 0.0);
		projection.y = Double4(0.0, 1.0, 0.0, 0.0);
		projection.z = Double4(0.0, 0.0, (f + n) / (n - f), -1.0);
		projection.w = Double4(0.0, 0.0, (2.0 * f * n) / (n - f), 0.0);
		return projection;
	}

	// Random triangles in perspective with every depth variant, culling, light level and texture size;
	// some cross the view volume's planes, so clipping is part of it.
	void addRandomTriangles(RasterizerScene &scene, int seed, int triangleTarget)
	{
		std::mt19937 random(seed);
		std::uniform_real_distribution<double> unit(0.0, 1.0);
		const int textureIDs[] = { scene.addTexture(8, 8, makeTexels(8, 8)), scene.addTexture(5, 7, makeTexels(5, 7)),
			scene.addTexture(64, 32, makeTexels(64, 32)) };

		int triangleCount = 0;
		while (triangleCount < triangleTarget)
		{
			SceneDrawSettings settings;
			settings.textureID = textureIDs[random() % 3];
			settings.meshLightPercent = (unit(random) * 1.4) - 0.2;
			settings.enableBackFaceCulling = (random() % 2) == 0;
			settings.enableDepthRead = (random() % 3) != 0;
			settings.enableDepthWrite = (random() % 3) != 0;
			std::vector<double> positions, texCoords;
			std::vector<int32_t> indices;
			const int count = 1 + static_cast<int>(random() % 100);
			for (int t = 0; t < count; t++)
			{
				const double size = (random() % 4 == 0) ? 6.0 : 0.3;
				const Double3 centre((unit(random) - 0.5) * 8.0, (unit(random) - 0.5) * 6.0, 1.0 - (unit(random) * 14.0));
				for (int k = 0; k < 3; k++)
				{
					const Double3 corner = centre + Double3((unit(random) - 0.5) * size, (unit(random) - 0.5) * size, (unit(random) - 0.5) * size);
					indices.emplace_back(static_cast<int32_t>(positions.size() / 3));
					positions.insert(positions.end(), { corner.x, corner.y, corner.z });
					texCoords.insert(texCoords.end(), { (unit(random) * 4.0) - 2.0, (unit(random) * 4.0) - 2.0 });
				}
			}

			triangleCount += count;
			scene.addDrawCall(positions, texCoords, indices, settings);
		}
	}

	// Many small overlapping triangles with depth off, of varying counts per draw call: with few workers the
	// tiles fill up in the middle of a batch, at different draw calls for different workers.
	void addDenseTriangles(RasterizerScene &scene, int drawCallCount)
	{
		for (int d = 0; d < drawCallCount; d++)
		{
			SceneDrawSettings settings;
			settings.textureID = scene.addTexture(1, 1, { static_cast<uint8_t>(d + 1) });
			settings.enableDepthRead = false;
			settings.enableDepthWrite = false;
			std::vector<double> positions, texCoords;
			std::vector<int32_t> indices;
			const int triangleCount = 700 + ((d * 97) % 324);
			for (int t = 0; t < triangleCount; t++)
			{
				const double x = -0.9 + (0.05 * ((t + d) % 30));
				const double y = -0.9 + (0.06 * ((t / 30) % 25));
				positions.insert(positions.end(), { x, y + 0.15, 0.0, x + 0.15, y, 0.0, x, y, 0.0 });
				texCoords.insert(texCoords.end(), { 0.0, 0.0, 0.0, 0.0, 0.0, 0.0 });
				indices.insert(indices.end(), { t * 3, (t * 3) + 1, (t * 3) + 2 });
			}

			scene.addDrawCall(positions, texCoords, indices, settings);
		}
	}

	struct FrameResult
	{
		std::vector<uint8_t> paletteIndices;
		std::vector<uint32_t> colors;
		std::vector<double> depths;
		int presentedTriangles;
		int64_t coverageTests, depthTests, colorWrites;
	};

	FrameResult getResult(const SoftwareRendererScene &scene)
	{
		const SoftwareRenderer &r = scene.renderer;
		FrameResult result;
		result.paletteIndices.assign(r.paletteIndexBuffer.begin(), r.paletteIndexBuffer.end());
		result.colors = scene.colors;
		result.depths.assign(r.depthBuffer.begin(), r.depthBuffer.end());
		result.presentedTriangles = r.rasterizerFrame.totalPresentedTriangleCount.load();
		result.coverageTests = r.rasterizerFrame.totalCoverageTests.load();
		result.depthTests = r.rasterizerFrame.totalDepthTests.load();
		result.colorWrites = r.rasterizerFrame.totalColorWrites.load();
		return result;
	}

	// What the single-threaded reference drew in its last frame.
	FrameResult getReferenceResult(const RasterizerScene &scene)
	{
		FrameResult result;
		result.paletteIndices = scene.paletteIndices;
		result.colors = scene.colors;
		result.depths = scene.depths;
		result.presentedTriangles = scene.frame.totalPresentedTriangleCount.load();
		result.coverageTests = scene.frame.totalCoverageTests.load();
		result.depthTests = scene.frame.totalDepthTests.load();
		result.colorWrites = scene.frame.totalColorWrites.load();
		return result;
	}

	void expectSameResult(const FrameResult &expected, const FrameResult &actual, const std::string &what)
	{
		EXPECT_EQ(expected.presentedTriangles, actual.presentedTriangles) << what;
		EXPECT_EQ(expected.coverageTests, actual.coverageTests) << what;
		EXPECT_EQ(expected.depthTests, actual.depthTests) << what;
		EXPECT_EQ(expected.colorWrites, actual.colorWrites) << what;
		EXPECT_TRUE(expected.paletteIndices == actual.paletteIndices) << what;
		EXPECT_TRUE(expected.colors == actual.colors) << what;
		ASSERT_EQ(expected.depths.size(), actual.depths.size()) << what;
		EXPECT_EQ(std::memcmp(expected.depths.data(), actual.depths.data(), actual.depths.size() * sizeof(double)), 0) << what;
	}
}

// The scenes drawn through the whole frame submission with 1, 2, 3 and 8 render threads give the buffers
// and counters of the single-threaded stages, bit for bit.
TEST(SoftwareRendererThreads, AnyThreadCountDrawsTheSameFrame)
{
	struct SceneCase
	{
		const char *name;
		int width, height;
		std::function<void(RasterizerScene&)> build;
		Matrix4d viewProjection;
		int minTriangles; // Above what 1 to 3 workers can bin at once, for the dense scene.
	};

	const SceneCase sceneCases[] =
	{
		{ "random triangles", 200, 136, [](RasterizerScene &s) { addRandomTriangles(s, 24, 8000); },
			makePerspective(200.0 / 136.0, 0.25, 40.0), 0 },
		{ "dense overlap", 96, 64, [](RasterizerScene &s) { addDenseTriangles(s, 60); }, Matrix4d::identity(),
			3 * RasterizerConstants::MAX_FRUSTUM_TRIANGLES },
		{ "overlapping quads", 320, 200, [](RasterizerScene &s)
			{
				for (int i = 0; i < 40; i++)
				{
					SceneDrawSettings settings;
					settings.textureID = s.addTexture(4, 4, makeTexels(4, 4));
					settings.enableDepthRead = (i % 3) != 0;
					settings.enableDepthWrite = (i % 2) == 0;
					settings.meshLightPercent = (i % 5) * 0.25;
					const double x = -1.0 + ((i % 8) * 0.2);
					const double y = 1.0 - ((i / 8) * 0.3);
					addQuad(s, x, y, x + 0.9, y - 0.8, 0.9 - (i * 0.01), settings);
				}
			}, Matrix4d::identity(), 0 },
	};

	for (const SceneCase &c : sceneCases)
	{
		RasterizerScene scene(c.width, c.height);
		c.build(scene);
		scene.draw(c.viewProjection);
		const FrameResult expected = getReferenceResult(scene);
		ASSERT_GT(expected.colorWrites, 0) << c.name;
		ASSERT_GT(expected.presentedTriangles, c.minTriangles) << c.name;

		SoftwareRendererScene rendererScene(scene);
		for (const int threadCount : { 1, 2, 3, 8 })
		{
			rendererScene.renderer.resize(c.width, c.height);
			rendererScene.draw(c.viewProjection, threadCount);
			ASSERT_EQ(rendererScene.renderer.workerPool.getWorkerCount(), threadCount);
			expectSameResult(expected, getResult(rendererScene), std::string(c.name) + " with " + std::to_string(threadCount) + " threads");
		}
	}
}

// Per-pixel lighting through the whole frame submission: the workers bin the visible lights into the light
// grid and light every pixel from its tile, and 1, 2, 3 and 8 render threads give the single-threaded
// stages' buffers and counters bit for bit in every dithering mode.
TEST(SoftwareRendererThreads, PerPixelLightingDrawsTheSameFrameOnAnyThreadCount)
{
	constexpr int WIDTH = 320, HEIGHT = 200;
	RenderCamera camera;
	camera.init(Double3(0.0, 0.0, 0.0), 180.0, 0.0, 90.0, static_cast<double>(WIDTH) / HEIGHT, 1.0); // Looking down -z.
	RasterizerScene scene(WIDTH, HEIGHT);
	scene.setLightTableRows(13);
	addRandomTriangles(scene, 11, 2000);
	for (size_t i = 0; i < scene.drawCalls.size(); i++)
	{
		scene.drawCalls[i].lightingType = RenderLightingType::PerPixel;
		scene.drawCalls[i].fragmentShaderType = ((i % 3) == 0) ? FragmentShaderType::AlphaTested : FragmentShaderType::Opaque;
	}

	std::mt19937 random(3);
	std::uniform_real_distribution<double> unit(0.0, 1.0);
	RasterizerFrame &frame = scene.frame;
	frame.ambientPercent = 0.1;
	frame.visibleLightCount = 40;
	for (int i = 0; i < frame.visibleLightCount; i++)
	{
		const Double3 position((unit(random) - 0.5) * 16.0, (unit(random) - 0.5) * 10.0, -3.0 - (unit(random) * 12.0));
		frame.visibleLights[i].init(position, 0.1 + (unit(random) * 0.4), 0.6 + unit(random));
	}

	const DitheringMode modes[] = { DitheringMode::None, DitheringMode::Classic, DitheringMode::Modern };
	int ditherTextureIDs[3];
	for (const DitheringMode mode : modes)
	{
		scene.setDithering(mode);
		ditherTextureIDs[static_cast<int>(mode)] = scene.ditherTextureID;
	}

	SoftwareRendererScene rendererScene(scene);
	for (const DitheringMode mode : modes)
	{
		scene.frame.ditheringMode = static_cast<int>(mode);
		scene.ditherTextureID = ditherTextureIDs[static_cast<int>(mode)];
		scene.clear();
		scene.draw(camera);
		int litTileCount = 0;
		for (const LightBin &lightBin : frame.lightBins)
		{
			litTileCount += (lightBin.lightIndexCount > 0) ? 1 : 0;
		}

		EXPECT_GT(litTileCount, 0);
		EXPECT_LT(litTileCount, frame.lightBins.getWidth() * frame.lightBins.getHeight());

		const FrameResult expected = getReferenceResult(scene);
		ASSERT_GT(expected.colorWrites, 0);

		rendererScene.frameSettings.ditheringMode = mode;
		rendererScene.frameSettings.ditherTextureID = scene.ditherTextureID;
		for (const int threadCount : { 1, 2, 3, 8 })
		{
			std::fill(rendererScene.colors.begin(), rendererScene.colors.end(), 0);
			rendererScene.renderer.resize(WIDTH, HEIGHT);
			rendererScene.draw(camera, threadCount);
			ASSERT_EQ(rendererScene.renderer.workerPool.getWorkerCount(), threadCount);
			expectSameResult(expected, getResult(rendererScene), "mode " + std::to_string(static_cast<int>(mode)) + " with " +
				std::to_string(threadCount) + " threads");
		}
	}
}

// A span is cut into batches of at most 8192 draw calls (20,000 make 8192 + 8192 + 3616), spans are
// batched separately, and only the frame's first batch clears the depth buffer.
TEST(SoftwareRendererThreads, BatchesAndTheirDepthClear)
{
	RasterizerScene scene(64, 64);
	constexpr int DRAW_CALL_COUNT = 20000;
	SceneDrawSettings nearSettings;
	nearSettings.textureID = scene.addTexture(1, 1, { 10 });
	addQuad(scene, -0.5, 0.5, 0.5, -0.5, 0.2, nearSettings);
	SceneDrawSettings hiddenSettings;
	hiddenSettings.textureID = nearSettings.textureID;
	for (int i = 1; i < (DRAW_CALL_COUNT - 1); i++)
	{
		// Behind the near plane: clipped away entirely.
		scene.addDrawCall({ 0.0, 0.0, -2.0, 0.1, 0.0, -2.0, 0.0, 0.1, -2.0 }, { 0.0, 0.0, 0.0, 0.0, 0.0, 0.0 }, { 0, 1, 2 }, hiddenSettings);
	}

	// The last draw call lies behind the first one: it shows only where the depth buffer was cleared since.
	SceneDrawSettings farSettings;
	farSettings.textureID = scene.addTexture(1, 1, { 20 });
	addQuad(scene, -1.0, 1.0, 1.0, -1.0, 0.5, farSettings);

	struct Case
	{
		std::vector<int> spanSizes;
		int batchCount;
	};

	const Case cases[] =
	{
		{ { DRAW_CALL_COUNT }, 3 },
		{ { 5, DRAW_CALL_COUNT - 5 }, 4 },
		{ { 8192, 8192, DRAW_CALL_COUNT - 16384 }, 3 },
	};

	SoftwareRendererScene rendererScene(scene);
	for (const Case &c : cases)
	{
		for (const int threadCount : { 1, 3 })
		{
			// A stale depth nearer than everything: the first batch must clear it.
			SoftwareRenderer &renderer = rendererScene.renderer;
			renderer.depthBuffer.fill(-1.0);
			rendererScene.draw(Matrix4d::identity(), threadCount, c.spanSizes);
			EXPECT_EQ(renderer.workerPool.getBatchCount(), c.batchCount) << c.spanSizes.size() << " spans, " << threadCount << " threads";
			EXPECT_EQ(renderer.paletteIndexBuffer.get(32, 32), 10) << threadCount;
			// Every worker cleared its rows, so the far quad shows everywhere outside the near one.
			int farPixelCount = 0;
			for (int y = 0; y < 64; y++)
			{
				for (int x = 0; x < 64; x++)
				{
					farPixelCount += (renderer.paletteIndexBuffer.get(x, y) == 20) ? 1 : 0;
				}
			}

			EXPECT_EQ(farPixelCount, (64 * 64) - (32 * 32)) << threadCount;
			EXPECT_EQ(renderer.depthBuffer.get(32, 32), 0.2) << threadCount;
			EXPECT_EQ(renderer.rasterizerFrame.totalDrawCallCount, DRAW_CALL_COUNT);
			EXPECT_EQ(renderer.rasterizerFrame.totalPresentedTriangleCount.load(), 4);
		}
	}
}

// Each tile clears its own depths right before it is drawn, edge tiles that reach past the frame buffer
// included (4 and 8 pixels of them inside), whether the batch is set up by the director (one quad) or by the
// workers (with 20 more quads clipped away): a far quad over a stale depth nearer than everything shows
// everywhere, at its depth, and every depth bound is its block's largest depth.
TEST(SoftwareRendererThreads, EveryTileClearsItsDepthsBeforeDrawingThem)
{
	struct Size
	{
		int width, height;
	};

	for (const Size size : { Size { 200, 136 }, Size { 324, 196 } })
	{
		for (const int clippedQuadCount : { 0, 20 })
		{
			RasterizerScene scene(size.width, size.height);
			SceneDrawSettings settings;
			settings.textureID = scene.addTexture(1, 1, { 20 });
			addQuad(scene, -1.0, 1.0, 1.0, -1.0, 0.5, settings);
			for (int i = 0; i < clippedQuadCount; i++)
			{
				addQuad(scene, -0.5, 0.5, 0.5, -0.5, -2.0, settings);
			}

			SoftwareRendererScene rendererScene(scene);
			SoftwareRenderer &renderer = rendererScene.renderer;
			for (const int threadCount : { 1, 8 })
			{
				const std::string what = std::to_string(size.width) + "x" + std::to_string(size.height) + ", " +
				                         std::to_string(clippedQuadCount) + " clipped quads, " + std::to_string(threadCount) + " threads";
				renderer.depthBuffer.fill(-1.0);
				renderer.paletteIndexBuffer.fill(0);
				rendererScene.draw(Matrix4d::identity(), threadCount);
				const int64_t pixelCount = static_cast<int64_t>(size.width) * size.height;
				EXPECT_EQ(std::count(renderer.paletteIndexBuffer.begin(), renderer.paletteIndexBuffer.end(), 20), pixelCount) << what;
				auto isQuadDepth = [](double depth) { return std::fabs(depth - 0.5) < 1.0e-9; };
				EXPECT_EQ(std::count_if(renderer.depthBuffer.begin(), renderer.depthBuffer.end(), isQuadDepth), pixelCount) << what;
				EXPECT_EQ(renderer.rasterizerFrame.totalColorWrites.load(), pixelCount) << what;

				const Buffer<double> &bounds = renderer.rasterizerFrame.depthBounds;
				ASSERT_EQ(bounds.getCount(), pixelCount / 4) << what;
				int wrongBoundCount = 0;
				for (int i = 0; i < bounds.getCount(); i++)
				{
					const double *depths = renderer.depthBuffer.begin() + (static_cast<size_t>(i) * 4);
					wrongBoundCount += (bounds.get(i) != *std::max_element(depths, depths + 4)) ? 1 : 0;
				}

				EXPECT_EQ(wrongBoundCount, 0) << what;
			}
		}
	}
}

// A batch of a few triangles in a frame without lights is set up by the director as worker 0's run, without a
// draw-call phase for the workers; with a visible light, or with more triangles, the workers set it up. The
// frame is the single-threaded stages' either way.
TEST(SoftwareRendererThreads, SmallBatchesAreSetUpByTheDirector)
{
	struct Case
	{
		int quadCount;
		bool hasLight;
		bool isDirector;
	};

	const Case cases[] = {
		{ 1, false, true },
		{ 16, false, true }, // 16 quads weigh 64: two triangles and two for the transform each.
		{ 17, false, false },
		{ 1, true, false },
	};

	for (const Case &c : cases)
	{
		RasterizerScene scene(128, 96);
		for (int i = 0; i < c.quadCount; i++)
		{
			SceneDrawSettings settings;
			settings.textureID = scene.addTexture(4, 4, makeTexels(4, 4));
			const double x = -1.0 + ((i % 4) * 0.45);
			const double y = 1.0 - ((i / 4) * 0.45);
			addQuad(scene, x, y, x + 0.6, y - 0.6, 0.9 - (i * 0.01), settings);
		}

		if (c.hasLight)
		{
			scene.frame.visibleLights[0].init(Double3(0.0, 0.0, 0.5), 0.5, 1.0);
			scene.frame.visibleLightCount = 1;
		}

		scene.draw(Matrix4d::identity());
		const FrameResult expected = getReferenceResult(scene);

		SoftwareRendererScene rendererScene(scene);
		rendererScene.draw(Matrix4d::identity(), 8);
		const std::string what = std::to_string(c.quadCount) + " quads" + (c.hasLight ? " with a light" : "");
		expectSameResult(expected, getResult(rendererScene), what);

		const RasterizerWorkerPool &pool = rendererScene.renderer.workerPool;
		ASSERT_EQ(pool.getWorkerCount(), 8);
		EXPECT_EQ(pool.getWorker(0).drawCallCount == c.quadCount, c.isDirector) << what;
		for (int w = 1; w < pool.getWorkerCount(); w++)
		{
			// Only a draw-call phase wakes the other workers before they draw tiles.
			const RasterizerWorker &worker = pool.getWorker(w);
			EXPECT_EQ(worker.geometrySeconds == 0.0, c.isDirector) << what << ", worker " << w;
		}
	}
}

// A run of draw calls that read other tiles (the mirror's second pass) is a batch of its own, closed before
// and after, so it sees the earlier draw calls finished and no later one started.
TEST(SoftwareRendererThreads, DrawCallsReadingOtherTilesGetTheirOwnBatches)
{
	RasterizerScene scene(64, 64);
	const FragmentShaderType MIRROR = FragmentShaderType::AlphaTestedWithHorizonMirrorSecondPass;
	const FragmentShaderType kinds[] = { FragmentShaderType::Opaque, FragmentShaderType::Opaque, MIRROR, MIRROR, FragmentShaderType::Opaque,
		MIRROR, FragmentShaderType::Opaque };
	for (int i = 0; i < static_cast<int>(std::size(kinds)); i++)
	{
		SceneDrawSettings settings;
		settings.textureID = scene.addTexture(1, 1, { static_cast<uint8_t>(i + 1) });
		settings.enableDepthRead = false;
		addQuad(scene, -0.5, 0.5, 0.5, -0.5, 0.5, settings);
		scene.drawCalls.back().fragmentShaderType = kinds[i];
	}

	const int skyID = scene.addTexture(1, 1, { 9 }); // The mirror's second pass needs a sky.
	SoftwareRendererScene rendererScene(scene);
	rendererScene.frameSettings.skyBgTextureID = skyID;
	for (const int threadCount : { 1, 4 })
	{
		rendererScene.draw(Matrix4d::identity(), threadCount);
		EXPECT_EQ(rendererScene.renderer.workerPool.getBatchCount(), 5) << threadCount;
		EXPECT_EQ(rendererScene.renderer.paletteIndexBuffer.get(32, 32), 7) << threadCount;
	}
}

// A change of the thread count stops and joins the old workers and starts new ones whose tiles fit the
// current frame buffer; the work items deal every tile out once, round-robin.
TEST(SoftwareRendererThreads, ThreadCountChangesAndTileDealing)
{
	RasterizerScene scene(320, 200);
	SceneDrawSettings settings;
	settings.textureID = scene.addTexture(4, 4, makeTexels(4, 4));
	addQuad(scene, -0.9, 0.9, 0.9, -0.9, 0.5, settings);
	SoftwareRendererScene rendererScene(scene);
	SoftwareRenderer &renderer = rendererScene.renderer;

	std::vector<int> startedThreads;
	renderer.workerPool.beforeThreadStart = [&](int index) { startedThreads.emplace_back(index); };

	struct Step
	{
		int threadCount;
		int width, height;
		std::vector<int> started;
	};

	const Step steps[] =
	{
		{ 2, 320, 200, { 0, 1 } },
		{ 2, 320, 200, {} },
		{ 5, 640, 400, { 0, 1, 2, 3, 4 } },
		{ 3, 640, 400, { 0, 1, 2 } },
		{ 3, 320, 200, {} },
		{ 1, 1280, 720, { 0 } },
	};

	for (const Step &step : steps)
	{
		startedThreads.clear();
		rendererScene.colors.assign(static_cast<size_t>(step.width) * step.height, 0);
		renderer.resize(step.width, step.height);
		rendererScene.draw(Matrix4d::identity(), step.threadCount);
		EXPECT_EQ(startedThreads, step.started) << step.threadCount;
		ASSERT_EQ(renderer.workerPool.getWorkerCount(), step.threadCount);

		const RasterizerInputCache &firstCache = renderer.workerPool.getWorker(0).rasterizerInputCache;
		const int binCount = firstCache.binCountX * firstCache.binCountY;
		EXPECT_EQ(firstCache.binCountX, (step.width + firstCache.binWidth - 1) / firstCache.binWidth);
		EXPECT_EQ(firstCache.binCountY, (step.height + firstCache.binHeight - 1) / firstCache.binHeight);
		std::vector<int> owners(binCount, -1);
		for (int w = 0; w < step.threadCount; w++)
		{
			const RasterizerWorker &worker = renderer.workerPool.getWorker(w);
			EXPECT_EQ(worker.rasterizerInputCache.binCountX, firstCache.binCountX);
			EXPECT_EQ(worker.rasterizerInputCache.binCountY, firstCache.binCountY);
			for (const RasterizerWorkItem &item : worker.rasterizerWorkItems)
			{
				ASSERT_EQ(item.binIndex, item.binX + (item.binY * firstCache.binCountX));
				EXPECT_EQ(item.binIndex % step.threadCount, w);
				EXPECT_EQ(owners[item.binIndex], -1) << "tile dealt twice";
				owners[item.binIndex] = w;
			}
		}

		EXPECT_EQ(std::count(owners.begin(), owners.end(), -1), 0);

		// The quad covers the middle of the frame at any size.
		EXPECT_NE(renderer.paletteIndexBuffer.get(step.width / 2, step.height / 2), 0) << step.width;
	}
}

// Draw calls are handed out in contiguous runs, in order, that hold about equal shares of the triangles: 30
// quads followed by two meshes of 60 triangles gave the last worker of four both meshes when runs were even
// in draw calls.
TEST(SoftwareRendererThreads, DrawCallRunsAreEvenInTriangles)
{
	RasterizerScene scene(64, 64);
	SceneDrawSettings settings;
	settings.textureID = scene.addTexture(1, 1, { 7 });
	for (int i = 0; i < 30; i++)
	{
		addQuad(scene, -0.5, 0.5, 0.5, -0.5, 0.5, settings);
	}

	for (int i = 0; i < 2; i++)
	{
		std::vector<double> positions, texCoords;
		std::vector<int32_t> indices;
		for (int t = 0; t < 60; t++)
		{
			positions.insert(positions.end(), { -0.5, -0.5, 0.5, 0.5, -0.5, 0.5, 0.0, 0.5, 0.5 });
			texCoords.insert(texCoords.end(), { 0.0, 0.0, 1.0, 0.0, 0.5, 1.0 });
			indices.insert(indices.end(), { t * 3, (t * 3) + 1, (t * 3) + 2 });
		}

		scene.addDrawCall(positions, texCoords, indices, settings);
	}

	SoftwareRendererScene rendererScene(scene);
	rendererScene.draw(Matrix4d::identity(), 4);
	const RasterizerWorkerPool &pool = rendererScene.renderer.workerPool;
	ASSERT_EQ(pool.getWorkerCount(), 4);

	// A draw call weighs its triangles and two more; a run may miss its share by half the heaviest one.
	constexpr int TOTAL_WEIGHT = (30 * 4) + (2 * 62);
	int nextStart = 0;
	for (int w = 0; w < pool.getWorkerCount(); w++)
	{
		const RasterizerWorker &worker = pool.getWorker(w);
		EXPECT_EQ(worker.drawCallStartIndex, nextStart) << w;
		nextStart += worker.drawCallCount;
		int weight = 0;
		for (int k = 0; k < worker.drawCallCount; k++)
		{
			weight += worker.drawCallCaches.get(k).indexBuffer->triangleCount + 2;
		}

		EXPECT_LE(std::abs(weight - (TOTAL_WEIGHT / 4)), 31) << w;
	}

	EXPECT_EQ(nextStart, 32);
}

// A thread that can't start: the started ones are stopped and joined, the failure is reported, and the
// frame draws nothing; once threads start again, frames are drawn.
TEST(SoftwareRendererThreads, ThreadThatCannotStart)
{
	RasterizerScene scene(64, 64);
	SceneDrawSettings settings;
	settings.textureID = scene.addTexture(1, 1, { 7 });
	addQuad(scene, -0.5, 0.5, 0.5, -0.5, 0.5, settings);
	SoftwareRendererScene rendererScene(scene);
	SoftwareRenderer &renderer = rendererScene.renderer;
	for (const int failingIndex : { 0, 2, 3 })
	{
		renderer.workerPool.beforeThreadStart = [failingIndex](int index)
		{
			if (index == failingIndex)
			{
				throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again), "thread constructor failed");
			}
		};

		renderer.resize(64, 64);
		const std::string log = captureStderr([&]() { rendererScene.draw(Matrix4d::identity(), 4); });
		const std::string expected = "Couldn't start render thread " + std::to_string(failingIndex + 1) + " of 4";
		EXPECT_NE(log.find(expected), std::string::npos) << log;
		EXPECT_NE(log.find("Can't draw the scene without render threads."), std::string::npos) << log;
		EXPECT_EQ(renderer.workerPool.getWorkerCount(), 0);
		EXPECT_EQ(renderer.paletteIndexBuffer.get(32, 32), 0);
	}

	renderer.workerPool.beforeThreadStart = nullptr;
	rendererScene.draw(Matrix4d::identity(), 4);
	EXPECT_EQ(renderer.workerPool.getWorkerCount(), 4);
	EXPECT_EQ(renderer.paletteIndexBuffer.get(32, 32), 7);

	// Start-up through init reports the failure as well.
	SoftwareRenderer other;
	other.hardwareThreadCount = 2;
	other.workerPool.beforeThreadStart = [](int index)
	{
		if (index == 1)
		{
			throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again), "thread constructor failed");
		}
	};

	bool success = true;
	captureStderr([&]() { success = other.init(16, 16, 5); });
	EXPECT_FALSE(success);
	EXPECT_EQ(other.workerPool.getWorkerCount(), 0);
}

// Per-pixel-lit draw calls without lights are lit at the frame's ambient level, whatever the mesh light; a
// lighting type without members is binned but never drawn.
TEST(SoftwareRendererThreads, LightingTypeDispatch)
{
	struct Case
	{
		RenderLightingType lightingType;
		double meshLightPercent;
		double ambientPercent;
		int expectedIndex; // Of texel 5; row r of the scene's light table adds 64 * r.
	};

	const Case cases[] =
	{
		{ RenderLightingType::PerMesh, 1.0, 0.0, 5 },
		{ RenderLightingType::PerMesh, 0.0, 1.0, 5 + (64 * 3) },
		{ RenderLightingType::PerPixel, 1.0, 0.0, 5 + (64 * 3) },
		{ RenderLightingType::PerPixel, 0.0, 1.0, 5 },
		{ RenderLightingType::PerPixel, 0.0, 0.5, 5 + (64 * 1) },
		{ static_cast<RenderLightingType>(2), 1.0, 1.0, 0 },
	};

	for (const Case &c : cases)
	{
		RasterizerScene scene(64, 64);
		SceneDrawSettings settings;
		settings.textureID = scene.addTexture(1, 1, { 5 });
		settings.lightingType = c.lightingType;
		settings.meshLightPercent = c.meshLightPercent;
		addQuad(scene, -0.5, 0.5, 0.5, -0.5, 0.5, settings);
		SoftwareRendererScene rendererScene(scene);
		rendererScene.frameSettings.ambientPercent = c.ambientPercent;
		rendererScene.draw(Matrix4d::identity(), 2);
		const SoftwareRenderer &renderer = rendererScene.renderer;
		EXPECT_EQ(renderer.paletteIndexBuffer.get(32, 32), c.expectedIndex) << static_cast<int>(c.lightingType) << " " << c.ambientPercent;
		EXPECT_EQ(renderer.rasterizerFrame.totalPresentedTriangleCount.load(), 2);
	}
}

// The light grid's tile and grid sizes follow the frame buffer; every tile is filled by the one worker
// whose index is its own modulo the worker count, with the lights whose cube isn't wholly outside its
// sub-frustum, at most 32 in light order.
TEST(SoftwareRendererThreads, LightBinning)
{
	struct SizeCase
	{
		int width, height;
		int binWidth, binHeight;
		int gridWidth, gridHeight;
	};

	const SizeCase sizeCases[] =
	{
		{ 320, 200, 16, 16, 21, 13 },
		{ 1920, 1080, 64, 64, 31, 17 },
		{ 640, 400, 32, 32, 21, 13 },
		{ 640, 480, 32, 32, 21, 16 },
		{ 800, 600, 32, 64, 26, 10 },
		{ 48, 40, 16, 16, 4, 3 },
		{ 64, 64, 16, 16, 5, 5 },
		{ 2560, 1440, 64, 64, 41, 23 },
	};

	for (const SizeCase &c : sizeCases)
	{
		RasterizerFrame frame;
		frame.setFrameBuffer(c.width, c.height, nullptr, nullptr, nullptr);
		frame.setLightBins();
		EXPECT_EQ(frame.lightBinWidth, c.binWidth) << c.width;
		EXPECT_EQ(frame.lightBinHeight, c.binHeight) << c.height;
		EXPECT_EQ(frame.lightBins.getWidth(), c.gridWidth) << c.width;
		EXPECT_EQ(frame.lightBins.getHeight(), c.gridHeight) << c.height;
	}

	RasterizerFrame frame;
	frame.setFrameBuffer(320, 200, nullptr, nullptr, nullptr);
	frame.setLightBins();
	frame.camera.init(Double3(10.0, 1.0, 10.0), 0.0, 0.0, 90.0, 320.0 / 200.0, 1.0);
	const int gridWidth = frame.lightBins.getWidth();
	const int gridHeight = frame.lightBins.getHeight();
	auto fill = [&](int workerCount)
	{
		for (int w = 0; w < workerCount; w++)
		{
			RasterizerLightBinning::fillLightBins(frame, w, workerCount);
		}
	};

	auto binOfPixel = [&](int x, int y) -> const LightBin& { return frame.lightBins.get(x / frame.lightBinWidth, y / frame.lightBinHeight); };

	// No lights: every tile empty.
	frame.visibleLightCount = 0;
	fill(1);
	for (int y = 0; y < gridHeight; y++)
	{
		for (int x = 0; x < gridWidth; x++)
		{
			ASSERT_EQ(frame.lightBins.get(x, y).lightIndexCount, 0);
		}
	}

	// A light behind the eye reaches no tile; one straight ahead reaches the middle but not the corners.
	frame.visibleLights[0].init(Double3(10.0, 1.0, 5.0), 0.5, 1.0);
	frame.visibleLights[1].init(Double3(10.0, 1.0, 20.0), 0.5, 1.0);
	frame.visibleLightCount = 2;
	fill(1);
	const LightBin &middle = binOfPixel(160, 100);
	ASSERT_EQ(middle.lightIndexCount, 1);
	EXPECT_EQ(middle.lightIndices[0], 1);
	EXPECT_EQ(binOfPixel(0, 0).lightIndexCount, 0);
	EXPECT_EQ(binOfPixel(319, 199).lightIndexCount, 0);

	// 40 lights around the eye touch every tile; each keeps lights 0 to 31.
	for (int i = 0; i < 40; i++)
	{
		frame.visibleLights[i].init(Double3(10.0 + (i * 0.01), 1.0, 12.0), 1.0, 5.0);
	}

	frame.visibleLightCount = 40;
	fill(1);
	for (int y = 0; y < gridHeight; y++)
	{
		for (int x = 0; x < gridWidth; x++)
		{
			const LightBin &bin = frame.lightBins.get(x, y);
			ASSERT_EQ(bin.lightIndexCount, LightBin::MAX_LIGHTS) << x << "," << y;
			for (int i = 0; i < LightBin::MAX_LIGHTS; i++)
			{
				ASSERT_EQ(bin.lightIndices[i], i);
			}
		}
	}

	// Worker w of 3 fills only tiles w, w + 3, ...; workers past the tile count fill none.
	const int binCount = gridWidth * gridHeight;
	for (const int workerCount : { 3, binCount + 5 })
	{
		for (int w : { 0, 2, binCount + 4 })
		{
			if (w >= workerCount)
			{
				continue;
			}

			for (int b = 0; b < binCount; b++)
			{
				frame.lightBins.get(b % gridWidth, b / gridWidth).lightIndexCount = -1;
			}

			RasterizerLightBinning::fillLightBins(frame, w, workerCount);
			for (int b = 0; b < binCount; b++)
			{
				const bool isOwn = (b % workerCount) == w;
				EXPECT_EQ(frame.lightBins.get(b % gridWidth, b / gridWidth).lightIndexCount, isOwn ? LightBin::MAX_LIGHTS : -1)
					<< workerCount << " " << w << " " << b;
			}
		}
	}
}

// The frame's lights come from the visible-lights buffer: no more than the settings name, the buffer holds
// and 256; a buffer whose elements are smaller than a light record is refused, and so is a light with a
// negative end radius.
TEST(SoftwareRendererThreads, VisibleLightsFromTheBuffer)
{
	RasterizerScene scene(64, 64);
	SceneDrawSettings settings;
	settings.textureID = scene.addTexture(1, 1, { 7 });
	addQuad(scene, -0.5, 0.5, 0.5, -0.5, 0.5, settings);
	SoftwareRendererScene rendererScene(scene);
	SoftwareRenderer &renderer = rendererScene.renderer;

	struct Case
	{
		int elementCount, bytesPerElement, settingsCount;
		int expectedCount;
		bool expectsError;
	};

	const Case cases[] =
	{
		{ 256, 40, 300, 256, false },
		{ 300, 48, 300, 256, false },
		{ 4, 40, 10, 4, false },
		{ 8, 40, 3, 3, false },
		{ 8, 40, 0, 0, false },
		{ 8, 40, -2, 0, false },
		{ 8, 32, 3, 0, true },
	};

	for (const Case &c : cases)
	{
		const int bufferID = renderer.createUniformBuffer(c.elementCount, c.bytesPerElement, 8);
		LockedBuffer locked = renderer.lockUniformBuffer(bufferID);
		for (int i = 0; i < c.elementCount; i++)
		{
			const double light[5] = { static_cast<double>(i), 2.0, 3.0, 1.0, 4.0 + i };
			std::memcpy(locked.bytes.begin() + (i * c.bytesPerElement), light, std::min(c.bytesPerElement, static_cast<int>(sizeof(light))));
		}

		rendererScene.frameSettings.visibleLightsBufferID = bufferID;
		rendererScene.frameSettings.visibleLightCount = c.settingsCount;
		const std::string log = captureStderr([&]() { rendererScene.draw(Matrix4d::identity(), 2); });
		const RasterizerFrame &frame = renderer.rasterizerFrame;
		EXPECT_EQ(frame.visibleLightCount, c.expectedCount) << c.elementCount << " " << c.settingsCount;
		EXPECT_EQ(log.find("Error:") != std::string::npos, c.expectsError) << log;
		if (c.expectedCount > 0)
		{
			const VisibleLight &last = frame.visibleLights[c.expectedCount - 1];
			EXPECT_EQ(last.position, Double3(c.expectedCount - 1.0, 2.0, 3.0));
			EXPECT_EQ(last.endRadius, 4.0 + (c.expectedCount - 1));
			EXPECT_EQ(last.endRadiusSqr, last.endRadius * last.endRadius);
			EXPECT_EQ(last.startEndRadiusDiffRecip, 1.0 / (last.endRadius - 1.0));
		}

		EXPECT_EQ(renderer.paletteIndexBuffer.get(32, 32), 7);
		renderer.freeUniformBuffer(bufferID);
	}

	// A light with a negative end radius is left out with an error line; the others stay in order.
	const int bufferID = renderer.createUniformBuffer(3, 40, 8);
	const double lights[15] = { 1.0, 0.0, 0.0, 1.0, 2.0, 2.0, 0.0, 0.0, 1.0, -2.0, 3.0, 0.0, 0.0, 1.0, 2.0 };
	std::memcpy(renderer.lockUniformBuffer(bufferID).bytes.begin(), lights, sizeof(lights));
	rendererScene.frameSettings.visibleLightsBufferID = bufferID;
	rendererScene.frameSettings.visibleLightCount = 3;
	const std::string log = captureStderr([&]() { rendererScene.draw(Matrix4d::identity(), 1); });
	EXPECT_NE(log.find("Visible light 1 has a bad position or radius"), std::string::npos) << log;
	ASSERT_EQ(renderer.rasterizerFrame.visibleLightCount, 2);
	EXPECT_EQ(renderer.rasterizerFrame.visibleLights[1].position.x, 3.0);
}
