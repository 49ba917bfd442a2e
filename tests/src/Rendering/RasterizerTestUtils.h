#ifndef RASTERIZER_TEST_UTILS_H
#define RASTERIZER_TEST_UTILS_H

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "kit/RasterizerScene.h"

#include "Math/Matrix4.h"
#include "Rendering/RasterizerInstances.h"

// Helpers of the tests that drive the bin rasterizer through a RasterizerScene.
namespace RasterizerTest
{
	// The builds of the rasterizer's members that this processor runs: the baseline, and AVX2 where it has it.
	inline std::vector<bool> getAvx2Choices()
	{
		return RasterizerInstances::hasAvx2() ? std::vector<bool> { false, true } : std::vector<bool> { false };
	}

	// Draws through the baseline or the AVX2 build until it ends, then goes back to the default.
	class ScopedAvx2
	{
	public:
		explicit ScopedAvx2(bool usesAvx2)
		{
			RasterizerInstances::setUsesAvx2(usesAvx2);
		}

		~ScopedAvx2()
		{
			RasterizerInstances::setUsesAvx2(true);
		}

		ScopedAvx2(const ScopedAvx2&) = delete;
		ScopedAvx2 &operator=(const ScopedAvx2&) = delete;
	};

	inline std::string getAvx2Name(bool usesAvx2)
	{
		return usesAvx2 ? "AVX2" : "baseline";
	}

	// A quad over pixel columns px0..px1 and rows py0..py1 (exclusive ends) at one depth, with texture
	// coordinates (u0, v0) at its top left and (u1, v1) at its bottom right.
	inline void addPixelQuad(TestKit::RasterizerScene &scene, int px0, int py0, int px1, int py1, double z,
		const TestKit::SceneDrawSettings &settings, double u0 = 0.0, double v0 = 0.0, double u1 = 1.0, double v1 = 1.0)
	{
		const double w = scene.frame.frameBufferWidthReal, h = scene.frame.frameBufferHeightReal;
		const double x0 = ((px0 / w) * 2.0) - 1.0, x1 = ((px1 / w) * 2.0) - 1.0;
		const double y0 = 1.0 - ((py0 / h) * 2.0), y1 = 1.0 - ((py1 / h) * 2.0);
		scene.addDrawCall({ x0, y0, z, x1, y0, z, x1, y1, z, x0, y1, z }, { u0, v0, u1, v0, u1, v1, u0, v1 }, { 0, 2, 1, 0, 3, 2 }, settings);
	}

	// A perspective projection looking down -z with depth -1 at the near plane and 1 at the far one.
	inline Matrix4d makePerspective(double aspect, double n, double f)
	{
		Matrix4d projection;
		projection.x = Double4(1.0 / aspect, 0.0, 0.0, 0.0);
		projection.y = Double4(0.0, 1.0, 0.0, 0.0);
		projection.z = Double4(0.0, 0.0, (f + n) / (n - f), -1.0);
		projection.w = Double4(0.0, 0.0, (2.0 * f * n) / (n - f), 0.0);
		return projection;
	}

	// Buffers and counters of a drawn frame.
	struct FrameResult
	{
		std::vector<uint8_t> paletteIndices;
		std::vector<uint32_t> colors;
		std::vector<double> depths;
		int64_t coverageTests, depthTests, colorWrites;
	};

	inline FrameResult getResult(const TestKit::RasterizerScene &scene)
	{
		return FrameResult { scene.paletteIndices, scene.colors, scene.depths, scene.frame.totalCoverageTests.load(),
			scene.frame.totalDepthTests.load(), scene.frame.totalColorWrites.load() };
	}

	// Bit for bit, depths included.
	inline void expectSameResult(const FrameResult &expected, const FrameResult &actual, const std::string &what)
	{
		EXPECT_EQ(expected.coverageTests, actual.coverageTests) << what;
		EXPECT_EQ(expected.depthTests, actual.depthTests) << what;
		EXPECT_EQ(expected.colorWrites, actual.colorWrites) << what;
		EXPECT_TRUE(expected.paletteIndices == actual.paletteIndices) << what;
		EXPECT_TRUE(expected.colors == actual.colors) << what;
		ASSERT_EQ(expected.depths.size(), actual.depths.size()) << what;
		EXPECT_EQ(std::memcmp(expected.depths.data(), actual.depths.data(), actual.depths.size() * sizeof(double)), 0) << what;
	}
}

#endif
