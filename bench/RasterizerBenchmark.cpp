#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "benchmark/benchmark.h"

#include "kit/RasterizerScene.h"

#include "Rendering/DitheringMode.h"
#include "Rendering/LightBin.h"
#include "Rendering/RenderLightingType.h"
#include "Rendering/RenderShaderUtils.h"

namespace
{
	const int SIZES[][2] = { { 320, 200 }, { 1280, 720 }, { 1920, 1080 } };

	std::vector<uint8_t> makeTexels(int count)
	{
		std::vector<uint8_t> texels(count);
		for (int i = 0; i < count; i++)
		{
			texels[i] = static_cast<uint8_t>((i * 7) + 1);
		}

		return texels;
	}

	// One full-screen quad with depth read and write: coverage, depth, perspective texturing and lighting of
	// every pixel. Reported per pixel.
	void RasterizerFullScreenFill(benchmark::State &state)
	{
		const int width = SIZES[state.range(0)][0];
		const int height = SIZES[state.range(0)][1];
		TestKit::RasterizerScene scene(width, height);
		TestKit::SceneDrawSettings settings;
		settings.textureID = scene.addTexture(64, 64, makeTexels(64 * 64));
		scene.addDrawCall({ -1.0, 1.0, 0.5, 1.0, 1.0, 0.5, 1.0, -1.0, 0.5, -1.0, -1.0, 0.5 }, { 0.0, 0.0, 4.0, 0.0, 4.0, 4.0, 0.0, 4.0 },
			{ 0, 2, 1, 0, 3, 2 }, settings);
		for (auto _ : state)
		{
			std::fill(scene.depths.begin(), scene.depths.end(), 1.0);
			scene.draw(Matrix4d::identity());
			benchmark::DoNotOptimize(scene.colors.data());
		}

		state.SetItemsProcessed(state.iterations() * width * height);
		state.SetLabel(std::to_string(width) + "x" + std::to_string(height));
	}

	// One full-screen alpha-tested quad with depth read and write, lit per mesh (lights -1) or per pixel with
	// 0, 4 or 32 lights in every light tile under a dithering mode. The lights lie far away, so that every
	// pixel is inside each one's falloff band and the sum stays below 1: every light costs its square root.
	// Reported per pixel, to be set beside the per-mesh fill and memset.
	void RasterizerAlphaTestedFill(benchmark::State &state)
	{
		const int width = SIZES[state.range(0)][0];
		const int height = SIZES[state.range(0)][1];
		const int lightsPerTile = static_cast<int>(state.range(1));
		const DitheringMode mode = static_cast<DitheringMode>(state.range(2));
		TestKit::RasterizerScene scene(width, height);
		scene.setLightTableRows(13);
		scene.setDithering(mode);
		TestKit::SceneDrawSettings settings;
		settings.textureID = scene.addTexture(64, 64, makeTexels(64 * 64));
		settings.fragmentShaderType = FragmentShaderType::AlphaTested;
		settings.lightingType = (lightsPerTile < 0) ? RenderLightingType::PerMesh : RenderLightingType::PerPixel;
		settings.meshLightPercent = 0.6;
		scene.addDrawCall({ -1.0, 1.0, 0.5, 1.0, 1.0, 0.5, 1.0, -1.0, 0.5, -1.0, -1.0, 0.5 }, { 0.0, 0.0, 4.0, 0.0, 4.0, 4.0, 0.0, 4.0 },
			{ 0, 2, 1, 0, 3, 2 }, settings);

		// The quad's points are (x, y, 0.5) with x and y in -1..1, from 10 to 10.1 away from each light.
		RasterizerFrame &frame = scene.frame;
		frame.ambientPercent = 0.05;
		frame.visibleLightCount = LightBin::MAX_LIGHTS;
		for (int i = 0; i < frame.visibleLightCount; i++)
		{
			frame.visibleLights[i].init(Double3(0.0, 0.0, 10.5), 0.0, 10.3);
		}

		for (LightBin &lightBin : frame.lightBins)
		{
			lightBin.lightIndexCount = std::max(lightsPerTile, 0);
			for (int i = 0; i < lightBin.lightIndexCount; i++)
			{
				lightBin.lightIndices[i] = i;
			}
		}

		for (auto _ : state)
		{
			std::fill(scene.depths.begin(), scene.depths.end(), 1.0);
			scene.draw(Matrix4d::identity());
			benchmark::DoNotOptimize(scene.colors.data());
		}

		static const char *MODE_NAMES[] = { "None", "Classic", "Modern" };
		const std::string lighting = (lightsPerTile < 0) ? std::string("per mesh") :
			(std::to_string(lightsPerTile) + " lights, " + MODE_NAMES[state.range(2)]);
		state.SetItemsProcessed(state.iterations() * width * height);
		state.SetLabel(std::to_string(width) + "x" + std::to_string(height) + ", " + lighting);
	}

	void addAlphaTestedFillArgs(benchmark::internal::Benchmark *benchmark)
	{
		for (int size = 0; size < 3; size++)
		{
			benchmark->Args({ size, -1, 0 });
			for (const int lightsPerTile : { 0, 4, LightBin::MAX_LIGHTS })
			{
				for (int mode = 0; mode < 3; mode++)
				{
					benchmark->Args({ size, lightsPerTile, mode });
				}
			}
		}
	}

	// The floor of a fill: writing the same colour buffer with memset.
	void RasterizerMemsetBaseline(benchmark::State &state)
	{
		const int width = SIZES[state.range(0)][0];
		const int height = SIZES[state.range(0)][1];
		std::vector<uint32_t> colors(static_cast<size_t>(width) * height);
		int value = 0;
		for (auto _ : state)
		{
			std::memset(colors.data(), value++ & 0xFF, colors.size() * sizeof(uint32_t));
			benchmark::DoNotOptimize(colors.data());
			benchmark::ClobberMemory();
		}

		state.SetItemsProcessed(state.iterations() * width * height);
		state.SetLabel(std::to_string(width) + "x" + std::to_string(height));
	}

	// 100,000 small triangles spread over a 1280 x 720 frame, 1000 per draw call. Reported per triangle.
	void RasterizerSmallTriangles(benchmark::State &state)
	{
		TestKit::RasterizerScene scene(1280, 720);
		std::mt19937 random(7);
		std::uniform_real_distribution<double> unit(-0.98, 0.98);
		const int textureID = scene.addTexture(16, 16, makeTexels(256));
		for (int d = 0; d < 100; d++)
		{
			std::vector<double> positions, texCoords;
			std::vector<int32_t> indices;
			for (int t = 0; t < 1000; t++)
			{
				const double x = unit(random), y = unit(random), z = (unit(random) * 0.5) + 0.5;
				positions.insert(positions.end(), { x, y, z, x + 0.01, y, z, x, y - 0.015, z });
				texCoords.insert(texCoords.end(), { 0.0, 0.0, 1.0, 0.0, 0.0, 1.0 });
				indices.insert(indices.end(), { t * 3, (t * 3) + 2, (t * 3) + 1 });
			}

			TestKit::SceneDrawSettings settings;
			settings.textureID = textureID;
			scene.addDrawCall(positions, texCoords, indices, settings);
		}

		for (auto _ : state)
		{
			scene.clear();
			scene.draw(Matrix4d::identity());
			benchmark::DoNotOptimize(scene.colors.data());
		}

		state.SetItemsProcessed(state.iterations() * 100000);
	}
}

BENCHMARK(RasterizerFullScreenFill)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(RasterizerAlphaTestedFill)->Apply(addAlphaTestedFillArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(RasterizerMemsetBaseline)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(RasterizerSmallTriangles)->Unit(benchmark::kMillisecond);
