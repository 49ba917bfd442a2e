#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "gtest/gtest.h"

#include "RasterizerTestUtils.h"
#include "kit/RasterizerScene.h"
#include "kit/ReferenceRasterizer.h"

using TestKit::RasterizerScene;
using TestKit::SceneDrawSettings;

namespace
{
	// A quad from device coordinates (x0, y0) at the top left to (x1, y1), at one depth, with texture
	// coordinates (0, 0) at the top left and (1, 1) at the bottom right.
	void addQuad(RasterizerScene &scene, double x0, double y0, double x1, double y1, double z, const SceneDrawSettings &settings)
	{
		scene.addDrawCall({ x0, y0, z, x1, y0, z, x1, y1, z, x0, y1, z }, { 0.0, 0.0, 1.0, 0.0, 1.0, 1.0, 0.0, 1.0 }, { 0, 2, 1, 0, 3, 2 }, settings);
	}

	std::vector<uint8_t> makeTexels(int width, int height)
	{
		std::vector<uint8_t> texels(static_cast<size_t>(width) * height);
		for (int i = 0; i < (width * height); i++)
		{
			texels[i] = static_cast<uint8_t>((i % 251) + 1);
		}

		return texels;
	}
}

// The quad from pixel 16 to 48 in both directions covers exactly pixels 16..47 and maps texel (x - 16, y - 16)
// onto each; pixels outside keep the clear values.
TEST(RasterizeMesh, OrthographicQuadCoversExactPixelsAndTexels)
{
	RasterizerScene scene(64, 64);
	const std::vector<uint8_t> texels = makeTexels(32, 32);
	SceneDrawSettings settings;
	settings.textureID = scene.addTexture(32, 32, texels);
	addQuad(scene, -0.5, 0.5, 0.5, -0.5, 0.25, settings);
	scene.draw(Matrix4d::identity());

	for (int y = 0; y < 64; y++)
	{
		for (int x = 0; x < 64; x++)
		{
			const int i = x + (y * 64);
			const bool inside = (x >= 16) && (x < 48) && (y >= 16) && (y < 48);
			const uint8_t expected = inside ? texels[(x - 16) + ((y - 16) * 32)] : 0;
			ASSERT_EQ(scene.paletteIndices[i], expected) << x << "," << y;
			ASSERT_EQ(scene.colors[i], inside ? RasterizerScene::getPaletteColor(expected) : 0u) << x << "," << y;
			ASSERT_EQ(scene.depths[i], inside ? 0.25 : std::numeric_limits<double>::infinity()) << x << "," << y;
		}
	}

	// Blocks of the two triangles' boxes (rows and columns 16..47 each), four pixels per test; the shared
	// diagonal is covered by both but drawn once, its second depth being equal.
	EXPECT_EQ(scene.frame.totalCoverageTests.load(), 2 * 32 * 32);
	EXPECT_EQ(scene.frame.totalColorWrites.load(), 32 * 32);
	EXPECT_EQ(scene.frame.totalPresentedTriangleCount.load(), 2);
}

// A floor seen in perspective: every drawn pixel shows the texel that the ray through its centre hits, within
// one texel.
TEST(RasterizeMesh, PerspectiveFloorSamplesAnalyticTexel)
{
	constexpr int SIZE = 128;
	RasterizerScene scene(SIZE, SIZE);
	std::vector<uint8_t> texels(16 * 16);
	for (int i = 0; i < 256; i++)
	{
		texels[i] = static_cast<uint8_t>(i);
	}

	SceneDrawSettings settings;
	settings.textureID = scene.addTexture(16, 16, texels);
	// Floor y = -1 from z = -1 to -20, x from -8 to 8; u = x and v = -z in world units, one texture per unit.
	scene.addDrawCall({ -8.0, -1.0, -1.0, 8.0, -1.0, -1.0, 8.0, -1.0, -20.0, -8.0, -1.0, -20.0 },
		{ -8.0, 1.0, 8.0, 1.0, 8.0, 20.0, -8.0, 20.0 }, { 0, 1, 2, 0, 2, 3 }, settings);

	// Right-handed perspective, 90 degree field of view, aspect 1, near 0.5, far 50.
	const double n = 0.5, f = 50.0;
	Matrix4d projection;
	projection.x = Double4(1.0, 0.0, 0.0, 0.0);
	projection.y = Double4(0.0, 1.0, 0.0, 0.0);
	projection.z = Double4(0.0, 0.0, (f + n) / (n - f), -1.0);
	projection.w = Double4(0.0, 0.0, (2.0 * f * n) / (n - f), 0.0);
	scene.draw(projection);

	int drawn = 0;
	for (int y = 0; y < SIZE; y++)
	{
		for (int x = 0; x < SIZE; x++)
		{
			const uint8_t value = scene.paletteIndices[x + (y * SIZE)];
			const double ndcX = (((x + 0.5) / SIZE) * 2.0) - 1.0;
			const double ndcY = 1.0 - (((y + 0.5) / SIZE) * 2.0);
			if (ndcY >= -1.0 / 20.0)
			{
				continue; // Too near the horizon for a one-texel comparison to mean much.
			}

			// Ray (ndcX, ndcY, -1) hits y = -1 at t = 1 / -ndcY.
			const double t = -1.0 / ndcY;
			const double u = ndcX * t, v = t;
			if ((std::abs(u) >= 8.0) || (v <= 1.0) || (v >= 20.0))
			{
				continue;
			}

			drawn++;
			const int column = static_cast<int>((u - std::floor(u)) * 16.0);
			const int row = static_cast<int>((v - std::floor(v)) * 16.0);
			const int gotColumn = value % 16, gotRow = value / 16;
			const int columnDiff = std::min((column - gotColumn + 16) % 16, (gotColumn - column + 16) % 16);
			const int rowDiff = std::min((row - gotRow + 16) % 16, (gotRow - row + 16) % 16);
			ASSERT_LE(columnDiff, 1) << x << "," << y;
			ASSERT_LE(rowDiff, 1) << x << "," << y;
		}
	}

	EXPECT_GT(drawn, SIZE * SIZE / 4);
}

// A near and a far quad in both orders, the second drawn with each depth variant; equal depth fails.
TEST(RasterizeMesh, DepthVariants)
{
	struct Case
	{
		double firstZ, secondZ;
		bool read, write;
		bool secondWins;
		double storedDepth;
		int64_t depthTests; // Of both draws, in depth tests of one quad.
	};

	// Depth tests of one quad drawn alone: its blocks with a covered pixel, four tests each.
	RasterizerScene alone(64, 64);
	SceneDrawSettings aloneSettings;
	aloneSettings.textureID = alone.addTexture(1, 1, { 10 });
	addQuad(alone, -0.5, 0.5, 0.5, -0.5, 0.5, aloneSettings);
	alone.draw(Matrix4d::identity());
	const int64_t QUAD_TESTS = alone.frame.totalDepthTests.load();
	ASSERT_GT(QUAD_TESTS, 0);
	ASSERT_EQ(QUAD_TESTS % 4, 0);
	const Case cases[] =
	{
		{ 0.5, 0.2, true, true, true, 0.2, 2 * QUAD_TESTS },
		{ 0.2, 0.5, true, true, false, 0.2, 2 * QUAD_TESTS },
		{ 0.5, 0.5, true, true, false, 0.5, 2 * QUAD_TESTS },
		{ 0.5, 0.2, true, false, true, 0.5, 2 * QUAD_TESTS },
		{ 0.2, 0.5, true, false, false, 0.2, 2 * QUAD_TESTS },
		{ 0.2, 0.5, false, true, true, 0.5, QUAD_TESTS },
		{ 0.2, 0.5, false, false, true, 0.2, QUAD_TESTS },
	};

	for (const Case &c : cases)
	{
		RasterizerScene scene(64, 64);
		SceneDrawSettings first;
		first.textureID = scene.addTexture(1, 1, { 10 });
		addQuad(scene, -0.5, 0.5, 0.5, -0.5, c.firstZ, first);
		SceneDrawSettings second;
		second.textureID = scene.addTexture(1, 1, { 20 });
		second.enableDepthRead = c.read;
		second.enableDepthWrite = c.write;
		addQuad(scene, -0.5, 0.5, 0.5, -0.5, c.secondZ, second);
		scene.draw(Matrix4d::identity());

		const int centre = 32 + (32 * 64);
		EXPECT_EQ(scene.paletteIndices[centre], c.secondWins ? 20 : 10) << c.firstZ << " " << c.secondZ << " " << c.read << c.write;
		EXPECT_EQ(scene.depths[centre], c.storedDepth) << c.firstZ << " " << c.secondZ << " " << c.read << c.write;
		EXPECT_EQ(scene.frame.totalDepthTests.load(), c.depthTests) << c.read << c.write;
	}
}

// Blocks behind what is drawn skip their depth tests but count them. A draw that writes depth without reading
// it may push the stored depth back, after which a nearer draw wins again; quads cover parts of one another
// and the frame's edge so that blocks see each order.
TEST(RasterizeMesh, HiddenBlocksSkipTheirDepthTestsButCountThem)
{
	RasterizerScene scene(96, 64);
	struct Quad
	{
		double x0, y0, x1, y1, z;
		bool read, write;
	};

	const Quad quads[] =
	{
		{ -0.7, 0.8, 0.6, -0.5, 0.2, true, true },
		{ -1.0, 1.0, 0.9, -0.9, 0.6, true, true }, // Mostly hidden.
		{ -0.2, 0.3, 1.0, -1.0, 0.8, false, true }, // Pushes the depth back over part of the first.
		{ -0.9, 0.6, 0.7, -0.8, 0.5, true, true }, // Wins where the depth was pushed back.
		{ -0.95, 0.95, 0.95, -0.95, 0.9, true, false }, // Hidden nearly everywhere.
	};

	uint8_t texel = 10;
	for (const Quad &quad : quads)
	{
		SceneDrawSettings settings;
		settings.textureID = scene.addTexture(1, 1, { texel });
		settings.enableDepthRead = quad.read;
		settings.enableDepthWrite = quad.write;
		addQuad(scene, quad.x0, quad.y0, quad.x1, quad.y1, quad.z, settings);
		texel += 10;
	}

	scene.draw(Matrix4d::identity());
	TestKit::ReferenceRasterizer reference;
	ASSERT_TRUE(reference.draw(scene, Matrix4d::identity()));
	EXPECT_EQ(reference.depthTests, scene.frame.totalDepthTests.load());
	EXPECT_EQ(reference.colorWrites, scene.frame.totalColorWrites.load());
	EXPECT_TRUE(reference.paletteIndices == scene.paletteIndices);
	EXPECT_EQ(std::memcmp(reference.depths.data(), scene.depths.data(), scene.depths.size() * sizeof(double)), 0);
	EXPECT_EQ(scene.paletteIndices[48 + (40 * 96)], 40);
	EXPECT_LT(scene.frame.totalDepthTestsRun.load() * 4, scene.frame.totalDepthTests.load() * 3);
}

// One worker and far more triangles than a batch's records and a tile's slots: the tiles are drawn early
// and the rest follows in order, so the last triangle ends on top and every triangle is presented.
TEST(RasterizeMesh, DenseViewEndsBatchEarlyInOrder)
{
	RasterizerScene scene(64, 64);
	const int drawCallCount = 20;
	const int trianglesPerDrawCall = 1000;
	for (int d = 0; d < drawCallCount; d++)
	{
		SceneDrawSettings settings;
		settings.textureID = scene.addTexture(1, 1, { static_cast<uint8_t>(d + 1) });
		settings.enableDepthRead = false;
		settings.enableDepthWrite = false;
		std::vector<double> positions;
		std::vector<double> texCoords;
		std::vector<int32_t> indices;
		for (int t = 0; t < trianglesPerDrawCall; t++)
		{
			positions.insert(positions.end(), { -0.9, 0.9, 0.0, 0.9, -0.9, 0.0, -0.9, -0.9, 0.0 });
			texCoords.insert(texCoords.end(), { 0.0, 0.0, 0.0, 0.0, 0.0, 0.0 });
			indices.insert(indices.end(), { t * 3, (t * 3) + 1, (t * 3) + 2 });
		}

		scene.addDrawCall(positions, texCoords, indices, settings);
	}

	scene.draw(Matrix4d::identity());
	EXPECT_EQ(scene.frame.totalPresentedTriangleCount.load(), drawCallCount * trianglesPerDrawCall);
	EXPECT_EQ(scene.paletteIndices[10 + (50 * 64)], drawCallCount);

	TestKit::ReferenceRasterizer reference;
	ASSERT_TRUE(reference.draw(scene, Matrix4d::identity()));
	EXPECT_EQ(reference.paletteIndices, scene.paletteIndices);
	EXPECT_EQ(reference.colorWrites, scene.frame.totalColorWrites.load());
	EXPECT_EQ(reference.coverageTests, scene.frame.totalCoverageTests.load());
}

// 10,000 random triangles in perspective, with every depth variant, culling, light level and texture size:
// buffers and counters bit for bit those of the reference rasterizer, from the baseline build and from the
// AVX2 one where the processor has it.
TEST(RasterizeMesh, AgreesWithReferenceOnRandomTriangles)
{
	constexpr int WIDTH = 200, HEIGHT = 136;
	RasterizerScene scene(WIDTH, HEIGHT);
	std::mt19937 random(24);
	std::uniform_real_distribution<double> unit(0.0, 1.0);
	const int textureIDs[] = { scene.addTexture(8, 8, makeTexels(8, 8)), scene.addTexture(5, 7, makeTexels(5, 7)),
		scene.addTexture(64, 32, makeTexels(64, 32)) };

	const double n = 0.25, f = 40.0, aspect = static_cast<double>(WIDTH) / HEIGHT;
	Matrix4d projection;
	projection.x = Double4(1.0 / aspect, 0.0, 0.0, 0.0);
	projection.y = Double4(0.0, 1.0, 0.0, 0.0);
	projection.z = Double4(0.0, 0.0, (f + n) / (n - f), -1.0);
	projection.w = Double4(0.0, 0.0, (2.0 * f * n) / (n - f), 0.0);

	auto isInside = [&](const Double3 &p)
	{
		const Double4 clip = projection * Double4(p, 1.0);
		return (std::abs(clip.x) <= clip.w) && (std::abs(clip.y) <= clip.w) && (std::abs(clip.z) <= clip.w) && (clip.w > 0.0);
	};

	int triangleCount = 0;
	while (triangleCount < 10000)
	{
		SceneDrawSettings settings;
		settings.textureID = textureIDs[random() % 3];
		settings.meshLightPercent = (unit(random) * 1.4) - 0.2;
		settings.enableBackFaceCulling = (random() % 2) == 0;
		settings.enableDepthRead = (random() % 3) != 0;
		settings.enableDepthWrite = (random() % 3) != 0;
		std::vector<double> positions, texCoords;
		std::vector<int32_t> indices;
		const int count = 1 + static_cast<int>(random() % 200);
		for (int t = 0; t < count; t++)
		{
			const double size = (random() % 4 == 0) ? 6.0 : 0.3;
			const Double3 centre((unit(random) - 0.5) * 6.0, (unit(random) - 0.5) * 4.0, -1.0 - (unit(random) * 12.0));
			Double3 corners[3];
			bool inside = true;
			for (Double3 &corner : corners)
			{
				corner = centre + Double3((unit(random) - 0.5) * size, (unit(random) - 0.5) * size, (unit(random) - 0.5) * size);
				inside = inside && isInside(corner);
			}

			if (!inside)
			{
				continue;
			}

			for (const Double3 &corner : corners)
			{
				indices.emplace_back(static_cast<int32_t>(positions.size() / 3));
				positions.insert(positions.end(), { corner.x, corner.y, corner.z });
				texCoords.insert(texCoords.end(), { (unit(random) * 4.0) - 2.0, (unit(random) * 4.0) - 2.0 });
			}
		}

		if (indices.empty())
		{
			continue;
		}

		triangleCount += static_cast<int>(indices.size() / 3);
		scene.addDrawCall(positions, texCoords, indices, settings);
	}

	TestKit::ReferenceRasterizer reference;
	ASSERT_TRUE(reference.draw(scene, projection));
	EXPECT_GT(reference.colorWrites, 0);
	for (const bool usesAvx2 : RasterizerTest::getAvx2Choices())
	{
		const RasterizerTest::ScopedAvx2 instructionSet(usesAvx2);
		scene.clear();
		scene.draw(projection);
		EXPECT_EQ(reference.presentedTriangles, scene.frame.totalPresentedTriangleCount.load());
		RasterizerTest::expectSameResult(RasterizerTest::FrameResult { reference.paletteIndices, reference.colors, reference.depths,
			reference.coverageTests, reference.depthTests, reference.colorWrites }, RasterizerTest::getResult(scene),
			RasterizerTest::getAvx2Name(usesAvx2));
	}
}

// Vertices on pixel centres, so that edges run exactly through rows of centres (edge value 0, covered), and
// slivers and nearly axis-aligned edges whose covered run in a row is a single pixel or none: buffers and
// counters bit for bit those of the reference rasterizer, over several tiles.
TEST(RasterizeMesh, AgreesWithReferenceOnTrianglesThroughPixelCentres)
{
	constexpr int WIDTH = 256, HEIGHT = 128;
	RasterizerScene scene(WIDTH, HEIGHT);
	std::mt19937 random(7);
	std::uniform_real_distribution<double> unit(0.0, 1.0);
	const int textureID = scene.addTexture(8, 8, makeTexels(8, 8));

	// Device coordinates of a pixel centre; exact in binary at these sizes.
	auto centreX = [](double x) { return ((2.0 * (x + 0.5)) / WIDTH) - 1.0; };
	auto centreY = [](double y) { return 1.0 - ((2.0 * (y + 0.5)) / HEIGHT); };

	for (int d = 0; d < 40; d++)
	{
		SceneDrawSettings settings;
		settings.textureID = textureID;
		settings.enableDepthRead = (d % 3) != 0;
		settings.enableDepthWrite = (d % 4) != 0;
		std::vector<double> positions, texCoords;
		std::vector<int32_t> indices;
		for (int t = 0; t < 60; t++)
		{
			const int kind = static_cast<int>(random() % 3);
			const double x0 = static_cast<double>(random() % WIDTH);
			const double y0 = static_cast<double>(random() % HEIGHT);
			double xs[3] = { x0, x0, x0 };
			double ys[3] = { y0, y0, y0 };
			if (kind == 0)
			{
				// Any triangle with corners on centres.
				for (int v = 1; v < 3; v++)
				{
					xs[v] += static_cast<double>(random() % 81) - 40.0;
					ys[v] += static_cast<double>(random() % 81) - 40.0;
				}
			}
			else if (kind == 1)
			{
				// A sliver: a long edge and a third corner one pixel or a fraction off it.
				const double dx = static_cast<double>(random() % 121) - 60.0;
				const double dy = static_cast<double>(random() % 121) - 60.0;
				xs[1] += dx;
				ys[1] += dy;
				xs[2] += (dx * 0.5) + ((random() % 2 == 0) ? 1.0 : 0.25);
				ys[2] += dy * 0.5;
			}
			else
			{
				// Nearly horizontal or vertical edges.
				const double length = 10.0 + static_cast<double>(random() % 100);
				const double lean = (unit(random) - 0.5) * 0.02;
				const bool horizontal = (random() % 2) == 0;
				xs[1] += horizontal ? length : lean;
				ys[1] += horizontal ? lean : length;
				xs[2] += horizontal ? 0.0 : -(static_cast<double>(random() % 20) + 0.5);
				ys[2] += horizontal ? (static_cast<double>(random() % 20) + 0.5) : 0.0;
			}

			// The reference draws no clipped triangles: corners stay inside the frame.
			const double z = (unit(random) * 1.6) - 0.8;
			for (int v = 0; v < 3; v++)
			{
				xs[v] = std::clamp(xs[v], 0.0, WIDTH - 1.0);
				ys[v] = std::clamp(ys[v], 0.0, HEIGHT - 1.0);
				indices.emplace_back(static_cast<int32_t>(positions.size() / 3));
				positions.insert(positions.end(), { centreX(xs[v]), centreY(ys[v]), z + (v * 0.01) });
				texCoords.insert(texCoords.end(), { unit(random), unit(random) });
			}
		}

		scene.addDrawCall(positions, texCoords, indices, settings);
	}

	scene.draw(Matrix4d::identity());
	TestKit::ReferenceRasterizer reference;
	ASSERT_TRUE(reference.draw(scene, Matrix4d::identity()));
	EXPECT_GT(reference.colorWrites, 0);
	EXPECT_EQ(reference.presentedTriangles, scene.frame.totalPresentedTriangleCount.load());
	EXPECT_EQ(reference.coverageTests, scene.frame.totalCoverageTests.load());
	EXPECT_EQ(reference.depthTests, scene.frame.totalDepthTests.load());
	EXPECT_EQ(reference.colorWrites, scene.frame.totalColorWrites.load());
	EXPECT_TRUE(reference.paletteIndices == scene.paletteIndices);
	EXPECT_TRUE(reference.colors == scene.colors);
	ASSERT_EQ(reference.depths.size(), scene.depths.size());
	EXPECT_EQ(std::memcmp(reference.depths.data(), scene.depths.data(), scene.depths.size() * sizeof(double)), 0);
}
