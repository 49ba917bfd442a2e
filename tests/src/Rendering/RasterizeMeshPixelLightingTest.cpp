#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "gtest/gtest.h"

#include "RasterizerTestUtils.h"
#include "kit/RasterizerScene.h"
#include "kit/TestPatterns.h"

#include "Rendering/RasterizeMeshPixelLighting.h"
#include "Rendering/RasterizerInstances.h"
#include "Rendering/RasterizerWorker.h"

#include "debug/Debug.h"

using TestKit::RasterizerScene;
using TestKit::SceneDrawSettings;
using RasterizerTest::addPixelQuad;

namespace
{
	constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

	SceneDrawSettings makePerPixelSettings(int textureID, FragmentShaderType kind)
	{
		SceneDrawSettings settings;
		settings.textureID = textureID;
		settings.lightingType = RenderLightingType::PerPixel;
		settings.fragmentShaderType = kind;
		return settings;
	}

	LightBin makeLightBin(const std::vector<int> &lightIndices)
	{
		LightBin bin;
		bin.lightIndexCount = static_cast<int>(lightIndices.size());
		for (int i = 0; i < bin.lightIndexCount; i++)
		{
			bin.lightIndices[i] = lightIndices[i];
		}

		return bin;
	}
}

// A light's share is 1 up to and at its start radius, 0 from its end radius on and linear between; the sum
// over the tile's lights starts at the ambient percent and stops at 1 without reading further lights.
TEST(RasterizeMeshPixelLighting, LightPercents)
{
	VisibleLight lights[4];
	lights[0].init(Double3(0.0, 0.0, 0.0), 2.0, 4.0);
	lights[1].init(Double3(10.0, 0.0, 0.0), 0.0, 4.0);
	lights[2].init(Double3(NaN, 0.0, 0.0), 0.0, 4.0); // Read, it would make the sum not a number.
	lights[3].init(Double3(5.0, 0.0, 0.0), 3.0, 3.0); // No falloff band.

	struct Case
	{
		double ambient;
		std::vector<int> lightIndices;
		Double3 point;
		double expected;
	};

	const Case cases[] =
	{
		{ 0.0, { 0 }, Double3(2.0, 0.0, 0.0), 1.0 }, // d^2 = start^2.
		{ 0.25, { 0 }, Double3(0.0, -4.0, 0.0), 0.25 }, // d^2 = end^2.
		{ 0.0, { 0 }, Double3(0.0, 0.0, 3.0), 0.5 }, // Halfway.
		{ 0.3, { 0, 0, 2 }, Double3(3.0, 0.0, 0.0), 1.0 }, // 0.3 + 0.5 + 0.5: the third light is not read.
		{ 0.2, { 1, 1 }, Double3(7.0, 0.0, 0.0), (0.2 + 0.25) + 0.25 },
		{ 0.2, { 3, 3 }, Double3(8.5, 0.0, 0.0), 0.2 }, // Beyond a light without a band.
		{ 0.2, { 3 }, Double3(2.0, 0.0, 0.0), 1.0 },
		{ 1.7, {}, Double3(0.0, 0.0, 0.0), 1.7 }, // No lights: the ambient percent as it is.
		{ -0.5, {}, Double3(0.0, 0.0, 0.0), -0.5 },
		{ 1.7, { 1 }, Double3(0.0, 0.0, 0.0), 1.0 }, // With a light the sum stops at 1.
	};

	for (const Case &c : cases)
	{
		const LightBin bin = makeLightBin(c.lightIndices);
		EXPECT_EQ(RasterizeMesh::getLightPercent(c.ambient, bin, lights, c.point), c.expected) << c.ambient << " " << c.point.x;
	}

	EXPECT_DOUBLE_EQ(RasterizeMesh::getLightPercent(0.2, makeLightBin({ 1, 1 }), lights, Double3(7.0, 0.0, 0.0)), 0.7);
	EXPECT_TRUE(std::isnan(RasterizeMesh::getLightPercent(0.2, makeLightBin({ 2 }), lights, Double3(7.0, 0.0, 0.0))));
}

// A block's percents, worked out four pixels at a time (in pairs, or all four in the AVX2 build), are each
// pixel's world point and percent bit for bit, lights without a falloff band, beyond reach, saturating or not
// a number included.
TEST(RasterizeMeshPixelLighting, BlockPercentsEqualPixelPercents)
{
	std::mt19937 random(17);
	std::uniform_real_distribution<double> unit(0.0, 1.0);
	VisibleLight lights[LightBin::MAX_LIGHTS];
	for (int i = 0; i < LightBin::MAX_LIGHTS; i++)
	{
		const Double3 position((unit(random) - 0.5) * 8.0, (unit(random) - 0.5) * 8.0, -2.0 - (unit(random) * 8.0));
		const double startRadius = unit(random) * 2.0;
		const int kind = i % 8;
		const double endRadius = (kind == 0) ? startRadius : ((kind == 1) ? (startRadius * 0.5) : (startRadius + 0.5 + (unit(random) * 4.0)));
		lights[i].init((kind == 2) ? Double3(NaN, 0.0, 0.0) : position, startRadius, endRadius);
	}

	const Matrix4d invProjection = Matrix4d::inverse(RasterizerTest::makePerspective(1.6, 0.25, 40.0));
	const Matrix4d invView = Matrix4d::translation(0.3, -0.2, 0.7) * Matrix4d::yRotation(0.4);
	const RasterizeMesh::PixelWorldPoints worldPoints(invProjection, invView);
	RasterizerTriangle t {};
	t.ndc0 = Double3(-0.5, 0.25, 0.9);
	t.ndc1 = Double3(0.75, 0.5, 0.95);
	t.ndc2 = Double3(0.1, -0.8, 0.97);
	for (int block = 0; block < 400; block++)
	{
		LightBin bin;
		bin.lightIndexCount = static_cast<int>(random() % (LightBin::MAX_LIGHTS + 1));
		for (int i = 0; i < bin.lightIndexCount; i++)
		{
			bin.lightIndices[i] = static_cast<int>(random() % LightBin::MAX_LIGHTS);
		}

		const double ambient = ((block % 7) == 0) ? NaN : ((unit(random) * 1.2) - 0.1);
		RasterizeMesh::Pixel pixels[4] {};
		for (RasterizeMesh::Pixel &pixel : pixels)
		{
			pixel.weight1 = unit(random);
			pixel.weight2 = unit(random) * (1.0 - pixel.weight1);
			pixel.weight0 = 1.0 - pixel.weight1 - pixel.weight2;
			pixel.depth = RasterizeMesh::getDepth(t, pixel);
			pixel.w = 1.0 + (unit(random) * 10.0);
		}

		for (const bool usesAvx2 : RasterizerTest::getAvx2Choices())
		{
			const RasterizerTest::ScopedAvx2 instructionSet(usesAvx2);
			double percents[4];
			RasterizeMesh::getBlockLightPercents(worldPoints, ambient, bin, lights, t, pixels, percents);
			for (int k = 0; k < 4; k++)
			{
				const double expected = RasterizeMesh::getLightPercent(ambient, bin, lights, worldPoints.get(t, pixels[k]));
				ASSERT_EQ(std::memcmp(&percents[k], &expected, sizeof(double)), 0)
					<< RasterizerTest::getAvx2Name(usesAvx2) << " " << block << " " << k << ": " << percents[k] << " " << expected;
			}
		}
	}
}

// Texel 37 on a light table of 13 rows through a member that draws an 8 x 4 quad lit only by the ambient
// percent: the row of each of the four positions of a 2 x 2 square, (0, 0), (1, 0), (0, 1) and (1, 1), per
// dithering mode. Classic darkens where x + y is even at every percent, Modern below full light by the
// mask of the scaled light's quarter; a percent above 1 shades as 1, one below 0 or not a number as 0.
TEST(RasterizeMeshPixelLighting, LightTableRowsPerDitheringMode)
{
	struct Case
	{
		double percent;
		int none[4], classic[4], modern[4];
	};

	const Case cases[] =
	{
		{ 1.0, { 0, 0, 0, 0 }, { 1, 0, 0, 1 }, { 0, 0, 0, 0 } },
		{ 0.99, { 0, 0, 0, 0 }, { 1, 0, 0, 1 }, { 0, 0, 0, 0 } },
		{ 0.5, { 6, 6, 6, 6 }, { 7, 6, 6, 7 }, { 7, 6, 6, 6 } },
		{ 0.25, { 9, 9, 9, 9 }, { 10, 9, 9, 10 }, { 10, 9, 9, 10 } },
		{ 0.08, { 11, 11, 11, 11 }, { 12, 11, 11, 12 }, { 12, 12, 11, 12 } },
		{ 0.0, { 12, 12, 12, 12 }, { 12, 12, 12, 12 }, { 12, 12, 12, 12 } },
		{ 1.5, { 0, 0, 0, 0 }, { 1, 0, 0, 1 }, { 0, 0, 0, 0 } },
		{ -0.5, { 12, 12, 12, 12 }, { 12, 12, 12, 12 }, { 12, 12, 12, 12 } },
		{ NaN, { 12, 12, 12, 12 }, { 12, 12, 12, 12 }, { 12, 12, 12, 12 } },
	};

	constexpr int T = 37;
	for (const DitheringMode mode : { DitheringMode::None, DitheringMode::Classic, DitheringMode::Modern })
	{
		for (const FragmentShaderType kind : { FragmentShaderType::Opaque, FragmentShaderType::AlphaTested })
		{
			RasterizerScene scene(8, 4);
			scene.setLightTableRows(13);
			scene.setDithering(mode);
			addPixelQuad(scene, 0, 0, 8, 4, 0.5, makePerPixelSettings(scene.addTexture(1, 1, { T }), kind));
			const SoftwareObjectTexture &lightTable = scene.textures.get(scene.lightTableTextureID);
			for (const Case &c : cases)
			{
				const int *rows = (mode == DitheringMode::None) ? c.none : ((mode == DitheringMode::Classic) ? c.classic : c.modern);
				scene.frame.ambientPercent = c.percent;
				scene.clear();
				scene.draw(Matrix4d::identity());

				// The pattern repeats every two pixels across the quad.
				for (int y = 0; y < 4; y++)
				{
					for (int x = 0; x < 8; x++)
					{
						const uint8_t expected = lightTable.texels8Bit[(rows[(x % 2) + ((y % 2) * 2)] * 256) + T];
						EXPECT_EQ(scene.paletteIndices[x + (y * 8)], expected) << c.percent << " mode " << static_cast<int>(mode) << " at " << x << ","
							<< y << " kind " << static_cast<int>(kind);
						EXPECT_EQ(scene.colors[x + (y * 8)], RasterizerScene::getPaletteColor(expected));
					}
				}

				EXPECT_EQ(scene.frame.totalColorWrites.load(), 32);
			}
		}
	}
}

// The lit path picks its rows the same way: the ambient percent, the shares and the dithering together.
TEST(RasterizeMeshPixelLighting, LitRowsFollowTheLightPercent)
{
	const SoftwareObjectTexture modernTexture = [&]()
	{
		SoftwareObjectTexture texture;
		texture.init(2, 8, 1);
		const uint8_t texels[] = { 1, 1, 0, 1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0 };
		std::memcpy(texture.texels8Bit, texels, sizeof(texels));
		return texture;
	}();

	const RasterizeMesh::ModernDithering modern(&modernTexture);
	struct Case
	{
		double percent;
		int rows[4];
	};

	// 10.1 / 13 has fraction 0.1 (mask 0): three of four one level darker; 10.8 / 13, fraction 0.8 (mask 3): none.
	const Case cases[] = { { 10.1 / 13.0, { 3, 3, 2, 3 } }, { 10.8 / 13.0, { 2, 2, 2, 2 } } };
	for (const Case &c : cases)
	{
		const RasterizeMesh::LightRows rows(c.percent, 13, 13.0, modern);
		for (int i = 0; i < 4; i++)
		{
			EXPECT_EQ(rows.getRow(modern, i % 2, i / 2), c.rows[i]) << c.percent << " " << i;
			EXPECT_EQ(rows.getRow(modern, (i % 2) + 6, (i / 2) + 10), c.rows[i]) << c.percent << " " << i;
		}
	}

	// A lit tile: ambient 0.2 and a far light whose share over the quad is just under 0.25, so 0.45 at most
	// in all: level 5 of 13, row 7.
	RasterizerScene scene(16, 16);
	scene.setLightTableRows(13);
	scene.frame.ambientPercent = 0.2;
	scene.frame.visibleLights[0].init(Double3(0.0, 0.0, 30.0), 0.0, 40.0);
	scene.frame.visibleLightCount = 1;
	scene.frame.lightBins.get(0, 0) = makeLightBin({ 0 });
	addPixelQuad(scene, 0, 0, 16, 16, 0.0, makePerPixelSettings(scene.addTexture(1, 1, { 37 }), FragmentShaderType::Opaque));
	scene.draw(Matrix4d::identity());
	const uint8_t expected = scene.textures.get(scene.lightTableTextureID).texels8Bit[(7 * 256) + 37];
	for (const uint8_t index : scene.paletteIndices)
	{
		ASSERT_EQ(index, expected);
	}
}

// A dithering mode outside 0 to 2 draws and counts nothing; a triangle whose padded range is 8 columns by
// 4 rows counts 32 coverage tests; a pixel at the depth already stored fails the depth test.
TEST(RasterizeMeshPixelLighting, WalkAndDepth)
{
	for (const FragmentShaderType kind : { FragmentShaderType::Opaque, FragmentShaderType::AlphaTested })
	{
		RasterizerScene invalid(16, 8);
		invalid.frame.ditheringMode = 3;
		addPixelQuad(invalid, 0, 0, 16, 8, 0.5, makePerPixelSettings(invalid.addTexture(1, 1, { 9 }), kind));
		invalid.draw(Matrix4d::identity());
		EXPECT_EQ(invalid.frame.totalCoverageTests.load() + invalid.frame.totalDepthTests.load() + invalid.frame.totalColorWrites.load(), 0);
		EXPECT_EQ(invalid.paletteIndices, std::vector<uint8_t>(16 * 8, 0));

		// A triangle inside columns 1 to 7 and rows 1 to 3 of a 16 x 8 frame.
		RasterizerScene small(16, 8);
		SceneDrawSettings settings = makePerPixelSettings(small.addTexture(1, 1, { 9 }), kind);
		small.addDrawCall({ -0.875, 0.75, 0.5, -0.125, 0.75, 0.5, -0.5, 0.125, 0.5 }, { 0.0, 0.0, 0.0, 0.0, 0.0, 0.0 }, { 0, 2, 1 }, settings);
		small.draw(Matrix4d::identity());
		EXPECT_EQ(small.frame.totalCoverageTests.load(), 32);
		EXPECT_GT(small.frame.totalColorWrites.load(), 0);

		// The same quad twice with depth read: the second is tested as the first was and writes nothing.
		RasterizerScene once(16, 8);
		addPixelQuad(once, 0, 0, 16, 8, 0.25, makePerPixelSettings(once.addTexture(1, 1, { 9 }), kind));
		once.draw(Matrix4d::identity());
		RasterizerScene twice(16, 8);
		addPixelQuad(twice, 0, 0, 16, 8, 0.25, makePerPixelSettings(twice.addTexture(1, 1, { 9 }), kind));
		addPixelQuad(twice, 0, 0, 16, 8, 0.25, makePerPixelSettings(twice.addTexture(1, 1, { 10 }), kind));
		twice.draw(Matrix4d::identity());
		EXPECT_EQ(twice.frame.totalColorWrites.load(), 16 * 8);
		EXPECT_GT(once.frame.totalDepthTests.load(), 0);
		EXPECT_EQ(twice.frame.totalDepthTests.load(), 2 * once.frame.totalDepthTests.load());
		EXPECT_EQ(twice.paletteIndices, std::vector<uint8_t>(16 * 8, 9 + (64 * 3))); // Texel 9 at ambient 0: row 3.
	}
}

// A light grid that was never made, or that doesn't reach a pixel, stops the program at the pixel's tile;
// a texture ID that isn't live stops it before the entry's triangles are counted.
TEST(RasterizeMeshPixelLightingDeathTest, MissingGridTileOrTextureIsFatal)
{
	Debug::setMessageBoxEnabled(false);
	for (const FragmentShaderType kind : { FragmentShaderType::Opaque, FragmentShaderType::AlphaTested })
	{
		RasterizerScene unmade(64, 16);
		addPixelQuad(unmade, 0, 0, 64, 16, 0.5, makePerPixelSettings(unmade.addTexture(1, 1, { 9 }), kind));
		unmade.frame.lightBins.clear();
		EXPECT_EXIT(unmade.draw(Matrix4d::identity()), testing::ExitedWithCode(1), TestKit::assertionPattern("this->isValid()"));

		// One tile of 16 x 16 pixels: column 16 is outside.
		RasterizerScene small(64, 16);
		addPixelQuad(small, 0, 0, 64, 16, 0.5, makePerPixelSettings(small.addTexture(1, 1, { 9 }), kind));
		small.frame.lightBins.init(1, 1);
		small.frame.lightBins.get(0, 0).lightIndexCount = 0;
		EXPECT_EXIT(small.draw(Matrix4d::identity()), testing::ExitedWithCode(1), TestKit::assertionPattern("x < this->width"));

		DrawCallCache drawCall;
		drawCall.lightingType = RenderLightingType::PerPixel;
		drawCall.fragmentShaderType = kind;
		const RasterizerInstances::Function function = RasterizerInstances::find(drawCall);
		ASSERT_NE(function, nullptr);
		RasterizerBinEntry entry;
		entry.clear();
		const RasterizerInputCache &cache = small.worker->rasterizerInputCache;
		EXPECT_EXIT(function(small.frame, drawCall, cache, cache.bins.get(0, 0), entry, 0, 0), testing::ExitedWithCode(1),
			TestKit::escapeRegex("Index '-1' out of bounds."));
	}
}

// The world points rebuilt from a pixel's interpolated values on a floor and a wall seen through a real
// camera are the points where the ray through the pixel centre hits them.
TEST(RasterizeMeshPixelLighting, WorldPointsMatchRayHits)
{
	constexpr int WIDTH = 320, HEIGHT = 200;
	RenderCamera camera;
	camera.init(Double3(67.5, 1.2, 7.25), 30.0, -10.0, 60.0, static_cast<double>(WIDTH) / HEIGHT, RenderCamera::TALL_PIXEL_RATIO);
	RasterizerFrame frame;
	frame.setFrameBuffer(WIDTH, HEIGHT, nullptr, nullptr, nullptr);
	const RasterizeMesh::PixelWorldPoints worldPoints(camera.inverseProjectionMatrix, camera.inverseViewMatrix);
	const Matrix4d viewProjection = camera.projectionMatrix * camera.viewMatrix;
	const Double3 eye = camera.floatingWorldPoint;

	struct Surface
	{
		const char *name;
		Double3 corners[4];
		Double3 normal;
	};

	// Render space: the eye is 3.5 units into its chunk.
	const Surface surfaces[] =
	{
		{ "floor", { Double3(-4.0, 0.0, 5.0), Double3(12.0, 0.0, 5.0), Double3(12.0, 0.0, 20.0), Double3(-4.0, 0.0, 20.0) }, Double3(0.0, 1.0, 0.0) },
		{ "wall", { Double3(-2.0, 0.0, 16.0), Double3(14.0, 0.0, 16.0), Double3(14.0, 5.0, 16.0), Double3(-2.0, 5.0, 16.0) }, Double3(0.0, 0.0, 1.0) },
	};

	for (const Surface &surface : surfaces)
	{
		auto clipList = std::make_unique<ClipList>();
		auto clipped = std::make_unique<ClipList>();
		const Double2 uv(0.0, 0.0);
		const int quadTriangles[2][3] = { { 0, 1, 2 }, { 0, 2, 3 } };
		for (const auto &indices : quadTriangles)
		{
			Double4 clips[3];
			for (int k = 0; k < 3; k++)
			{
				clips[k] = viewProjection * Double4(surface.corners[indices[k]], 1.0);
			}

			RasterizerWorker::clipTriangle(clips[0], clips[1], clips[2], uv, uv, uv, *clipList, *clipped);
		}

		auto cache = std::make_unique<RasterizerInputCache>();
		cache->createBins(WIDTH, HEIGHT);
		cache->setUpTriangles(0, false, *clipped, 0, frame);
		ASSERT_GT(cache->triangleCount, 1) << surface.name;

		int pixelCount = 0;
		for (int i = 0; i < cache->triangleCount; i++)
		{
			const RasterizerTriangle &t = cache->triangles.get(i);
			const RasterizeMesh::ReciprocalWeights weights(t);
			for (int y = 0; y < HEIGHT; y++)
			{
				for (int x = 0; x < WIDTH; x++)
				{
					RasterizeMesh::Pixel pixel {};
					pixel.x = x;
					pixel.y = y;
					pixel.pixelCenterX = frame.frameBufferWidthReal * (frame.frameBufferWidthRealRecip * (x + 0.5));
					pixel.pixelCenterY = frame.frameBufferHeightReal * (frame.frameBufferHeightRealRecip * (y + 0.5));
					if (!RasterizeMesh::EdgeCoverage::isCovered(t, pixel.pixelCenterX, pixel.pixelCenterY))
					{
						continue;
					}

					weights.setWeights(t, pixel);
					pixel.depth = RasterizeMesh::getDepth(t, pixel);
					RasterizeMesh::setW(t, pixel);
					const Double3 point = worldPoints.get(t, pixel);

					const double ndcX = ((2.0 * (x + 0.5)) / WIDTH) - 1.0;
					const double ndcY = 1.0 - ((2.0 * (y + 0.5)) / HEIGHT);
					const Double3 direction = camera.forwardScaled + (camera.rightScaled * ndcX) + (camera.upScaledRecip * ndcY);
					const double distance = (surface.corners[0] - eye).dot(surface.normal) / direction.dot(surface.normal);
					const Double3 hit = eye + (direction * distance);
					ASSERT_NEAR(point.x, hit.x, 1e-9) << surface.name << " " << x << "," << y;
					ASSERT_NEAR(point.y, hit.y, 1e-9) << surface.name << " " << x << "," << y;
					ASSERT_NEAR(point.z, hit.z, 1e-9) << surface.name << " " << x << "," << y;
					pixelCount++;
				}
			}
		}

		EXPECT_GT(pixelCount, (WIDTH * HEIGHT) / 8) << surface.name;
	}
}

