#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "../../../tools/ShaderShowcaseScene.h"

namespace
{
	struct FrameResult
	{
		std::vector<uint8_t> paletteIndices;
		std::vector<double> depths;
		std::vector<uint32_t> colors;
		int64_t coverageTests, depthTests, colorWrites;
		int32_t presentedTriangles;
		int batchCount;
		int workerCount;
	};

	FrameResult drawScene(ShaderShowcaseScene &scene, int renderThreadsMode, DitheringMode ditheringMode)
	{
		scene.draw(renderThreadsMode, ditheringMode);
		SoftwareRenderer &renderer = scene.renderer;
		const RasterizerFrame &frame = renderer.rasterizerFrame;
		FrameResult result;
		result.paletteIndices.assign(renderer.paletteIndexBuffer.begin(), renderer.paletteIndexBuffer.end());
		result.depths.assign(renderer.depthBuffer.begin(), renderer.depthBuffer.end());
		result.colors = scene.colors;
		result.coverageTests = frame.totalCoverageTests.load();
		result.depthTests = frame.totalDepthTests.load();
		result.colorWrites = frame.totalColorWrites.load();
		result.presentedTriangles = frame.totalPresentedTriangleCount.load();
		result.batchCount = renderer.workerPool.getBatchCount();
		result.workerCount = renderer.workerPool.getWorkerCount();
		return result;
	}

	struct Variant
	{
		RenderLightingType lightingType;
		DitheringMode ditheringMode;
	};

	std::string getName(const Variant &variant)
	{
		const std::string lighting = (variant.lightingType == RenderLightingType::PerPixel) ? "per pixel" : "per mesh";
		return lighting + ", dithering " + std::to_string(static_cast<int>(variant.ditheringMode));
	}
}

// The scene with every fragment shader kind, lit per mesh and per pixel by its lamps in every dithering mode,
// gives the same buffers and counts on one and on eight workers; the horizon mirror's second pass, which
// reads other tiles, is drawn in a batch of its own.
TEST(ShaderShowcaseScene, OneAndEightWorkersDrawTheSameFrame)
{
	const Variant variants[] =
	{
		{ RenderLightingType::PerMesh, DitheringMode::None },
		{ RenderLightingType::PerPixel, DitheringMode::None },
		{ RenderLightingType::PerPixel, DitheringMode::Classic },
		{ RenderLightingType::PerPixel, DitheringMode::Modern },
	};

	std::vector<std::vector<uint32_t>> pictures;
	for (const Variant &variant : variants)
	{
		const std::string what = getName(variant);
		ShaderShowcaseScene scene(320, 200, variant.lightingType);
		scene.renderer.hardwareThreadCount = 8; // Render threads mode 0 gives one worker, 5 gives eight.
		for (int kind = 0; kind <= static_cast<int>(FragmentShaderType::AlphaTestedWithHorizonMirrorSecondPass); kind++)
		{
			const auto &kinds = scene.drawCallKinds;
			EXPECT_NE(std::find(kinds.begin(), kinds.end(), static_cast<FragmentShaderType>(kind)), kinds.end()) << kind;
		}

		const FrameResult one = drawScene(scene, 0, variant.ditheringMode);
		const FrameResult eight = drawScene(scene, 5, variant.ditheringMode);
		ASSERT_EQ(one.workerCount, 1) << what;
		ASSERT_EQ(eight.workerCount, 8) << what;
		EXPECT_EQ(one.batchCount, 3) << what;
		EXPECT_EQ(eight.batchCount, 3) << what;
		EXPECT_TRUE(one.paletteIndices == eight.paletteIndices) << what;
		EXPECT_TRUE(one.colors == eight.colors) << what;
		ASSERT_EQ(one.depths.size(), eight.depths.size()) << what;
		EXPECT_EQ(std::memcmp(one.depths.data(), eight.depths.data(), one.depths.size() * sizeof(double)), 0) << what;
		EXPECT_EQ(one.coverageTests, eight.coverageTests) << what;
		EXPECT_EQ(one.depthTests, eight.depthTests) << what;
		EXPECT_EQ(one.colorWrites, eight.colorWrites) << what;
		EXPECT_EQ(one.presentedTriangles, eight.presentedTriangles) << what;

		// Every pixel is drawn, and every draw call shows: leaving any one out changes the picture.
		EXPECT_EQ(std::count(one.colors.begin(), one.colors.end(), 0u), 0) << what;
		const std::vector<RenderDrawCall> allDrawCalls = scene.drawCalls;
		for (size_t i = 0; i < allDrawCalls.size(); i++)
		{
			scene.drawCalls = allDrawCalls;
			scene.drawCalls.erase(scene.drawCalls.begin() + static_cast<std::ptrdiff_t>(i));
			scene.draw(5, variant.ditheringMode);
			EXPECT_FALSE(scene.colors == one.colors) << what << ", draw call " << i << " of kind " << static_cast<int>(scene.drawCallKinds[i]);
		}

		// Per pixel, the lamps show: without them the street is darker.
		if (variant.lightingType == RenderLightingType::PerPixel)
		{
			scene.drawCalls = allDrawCalls;
			scene.frameSettings.visibleLightCount = 0;
			const FrameResult unlit = drawScene(scene, 5, variant.ditheringMode);
			int brighterCount = 0;
			for (size_t i = 0; i < unlit.paletteIndices.size(); i++)
			{
				// Palette index = hue * 16 + brightness.
				brighterCount += ((one.paletteIndices[i] % 16) > (unlit.paletteIndices[i] % 16)) ? 1 : 0;
			}

			EXPECT_GT(brighterCount, static_cast<int>(unlit.paletteIndices.size()) / 10) << what;
		}

		pictures.emplace_back(one.colors);
	}

	// Per-pixel lighting and each dithering mode change the picture.
	for (size_t i = 1; i < pictures.size(); i++)
	{
		EXPECT_FALSE(pictures[i] == pictures[i - 1]) << getName(variants[i]);
	}
}
