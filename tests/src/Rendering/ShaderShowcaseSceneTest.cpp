#include <algorithm>
#include <cstring>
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

	FrameResult drawScene(ShaderShowcaseScene &scene, int renderThreadsMode)
	{
		scene.draw(renderThreadsMode);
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
}

// The scene with every fragment shader kind gives the same buffers and counts on one and on eight workers;
// the horizon mirror's second pass, which reads other tiles, is drawn in a batch of its own.
TEST(ShaderShowcaseScene, OneAndEightWorkersDrawTheSameFrame)
{
	ShaderShowcaseScene scene(320, 200);
	scene.renderer.hardwareThreadCount = 8; // Render threads mode 0 gives one worker, 5 gives eight.
	for (int kind = 0; kind <= static_cast<int>(FragmentShaderType::AlphaTestedWithHorizonMirrorSecondPass); kind++)
	{
		const auto &kinds = scene.drawCallKinds;
		EXPECT_NE(std::find(kinds.begin(), kinds.end(), static_cast<FragmentShaderType>(kind)), kinds.end()) << kind;
	}

	const FrameResult one = drawScene(scene, 0);
	const FrameResult eight = drawScene(scene, 5);
	ASSERT_EQ(one.workerCount, 1);
	ASSERT_EQ(eight.workerCount, 8);
	EXPECT_EQ(one.batchCount, 3);
	EXPECT_EQ(eight.batchCount, 3);
	EXPECT_TRUE(one.paletteIndices == eight.paletteIndices);
	EXPECT_TRUE(one.colors == eight.colors);
	ASSERT_EQ(one.depths.size(), eight.depths.size());
	EXPECT_EQ(std::memcmp(one.depths.data(), eight.depths.data(), one.depths.size() * sizeof(double)), 0);
	EXPECT_EQ(one.coverageTests, eight.coverageTests);
	EXPECT_EQ(one.depthTests, eight.depthTests);
	EXPECT_EQ(one.colorWrites, eight.colorWrites);
	EXPECT_EQ(one.presentedTriangles, eight.presentedTriangles);

	// Every pixel is drawn, and every draw call shows: leaving any one out changes the picture.
	EXPECT_EQ(std::count(one.colors.begin(), one.colors.end(), 0u), 0);
	const std::vector<RenderDrawCall> allDrawCalls = scene.drawCalls;
	for (size_t i = 0; i < allDrawCalls.size(); i++)
	{
		scene.drawCalls = allDrawCalls;
		scene.drawCalls.erase(scene.drawCalls.begin() + static_cast<std::ptrdiff_t>(i));
		scene.draw(5);
		EXPECT_FALSE(scene.colors == one.colors) << "draw call " << i << " of kind " << static_cast<int>(scene.drawCallKinds[i]);
	}
}
