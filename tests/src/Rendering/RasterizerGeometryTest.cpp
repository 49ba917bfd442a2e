#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "gtest/gtest.h"

#include "Rendering/RasterizeMesh.h"
#include "Rendering/RasterizerWorker.h"

#include "kit/RasterizerScene.h"

namespace
{
	struct ClipCase
	{
		int mask; // Vertices outside the left plane (x + w < 0): 4 for V0, 2 for V1, 1 for V2.
		int expectedCount;
		// Which output vertices are original vertices (0 to 2) or new points (-1), per output triangle.
		int expectedVertices[2][3];
	};

	double signedArea(const Double4 &a, const Double4 &b, const Double4 &c)
	{
		return ((b.x - a.x) * (c.y - a.y)) - ((b.y - a.y) * (c.x - a.x));
	}

	int findVertex(const Double4 &point, const Double4 (&vertices)[3])
	{
		for (int i = 0; i < 3; i++)
		{
			if (point == vertices[i])
			{
				return i;
			}
		}

		return -1;
	}
}

// Every mask of the clip table against one plane: output count, which vertices survive in which places,
// points on the plane, and the input's winding.
TEST(RasterizerGeometry, ClipAgainstPlaneMasks)
{
	const ClipCase cases[] =
	{
		{ 0, 1, { { 0, 1, 2 }, { 0, 0, 0 } } },
		{ 1, 2, { { 0, 1, -1 }, { -1, -1, 0 } } },
		{ 2, 2, { { 0, -1, -1 }, { -1, 2, 0 } } },
		{ 3, 1, { { 0, -1, -1 }, { 0, 0, 0 } } },
		{ 4, 2, { { -1, 1, 2 }, { 2, -1, -1 } } },
		{ 5, 1, { { -1, 1, -1 }, { 0, 0, 0 } } },
		{ 6, 1, { { -1, 2, -1 }, { 0, 0, 0 } } },
		{ 7, 0, { { 0, 0, 0 }, { 0, 0, 0 } } },
	};

	const Double4 inside[3] = { Double4(0.2, 0.0, 0.0, 1.0), Double4(0.6, 0.5, 0.0, 1.0), Double4(0.1, 0.8, 0.0, 1.0) };
	for (const ClipCase &testCase : cases)
	{
		Double4 vertices[3];
		for (int i = 0; i < 3; i++)
		{
			vertices[i] = inside[i];
			if ((testCase.mask & (4 >> i)) != 0)
			{
				vertices[i].x = -3.0 - i;
			}
		}

		auto output = std::make_unique<ClipList>();
		RasterizerClipping::clipAgainstPlane(0, vertices[0], vertices[1], vertices[2], Double2(0.0, 0.0), Double2(1.0, 0.0), Double2(0.0, 1.0), *output);
		ASSERT_EQ(output->count, testCase.expectedCount) << "mask " << testCase.mask;
		const double inputArea = signedArea(vertices[0], vertices[1], vertices[2]);
		for (int t = 0; t < output->count; t++)
		{
			const Double4 points[3] = { output->position0[t], output->position1[t], output->position2[t] };
			EXPECT_GT(signedArea(points[0], points[1], points[2]) * inputArea, 0.0) << "mask " << testCase.mask << " triangle " << t;
			for (int k = 0; k < 3; k++)
			{
				EXPECT_EQ(findVertex(points[k], vertices), testCase.expectedVertices[t][k]) << "mask " << testCase.mask << " triangle " << t;
				EXPECT_GE(points[k].x + points[k].w, -1e-12);
			}
		}
	}
}

// New points interpolate position and texture coordinates at the same t along V0 -> V1.
TEST(RasterizerGeometry, ClipInterpolatesAlongEdgeDirection)
{
	auto output = std::make_unique<ClipList>();
	const Double4 v0(-3.0, 0.0, 0.0, 1.0), v1(1.0, 0.0, 0.0, 1.0), v2(0.0, 0.5, 0.0, 1.0);
	RasterizerClipping::clipAgainstPlane(0, v0, v1, v2, Double2(0.0, 0.0), Double2(1.0, 0.0), Double2(0.0, 1.0), *output);
	ASSERT_EQ(output->count, 2);
	// P on V0 -> V1 where x + w = 0: t = -2 / (-2 - 2) = 0.5.
	EXPECT_EQ(output->position0[0], Double4(-1.0, 0.0, 0.0, 1.0));
	EXPECT_EQ(output->uv0[0], Double2(0.5, 0.0));
}

// Whole triangles: a vertex on a plane is inside; all outside one plane gives nothing; outside different
// planes can still give triangles; a triangle crossing all six planes stays within the bounded lists.
TEST(RasterizerGeometry, ClipTriangleCases)
{
	auto clipList = std::make_unique<ClipList>();
	auto output = std::make_unique<ClipTriangleList<64>>();
	const Double2 uv(0.0, 0.0);

	RasterizerWorker::clipTriangle(Double4(-1.0, -1.0, 0.0, 1.0), Double4(1.0, -1.0, 1.0, 1.0), Double4(0.0, 1.0, -1.0, 1.0), uv, uv, uv, *clipList, *output);
	ASSERT_EQ(output->count, 1);
	EXPECT_EQ(output->position0[0], Double4(-1.0, -1.0, 0.0, 1.0));

	output->count = 0;
	RasterizerWorker::clipTriangle(Double4(2.0, 0.0, 0.0, 1.0), Double4(3.0, 0.5, 0.0, 1.0), Double4(2.5, -0.5, 0.0, 1.0), uv, uv, uv, *clipList, *output);
	EXPECT_EQ(output->count, 0);

	output->count = 0;
	RasterizerWorker::clipTriangle(Double4(-2.0, 0.0, 0.0, 1.0), Double4(2.0, -0.2, 0.0, 1.0), Double4(0.0, 2.0, 0.0, 1.0), uv, uv, uv, *clipList, *output);
	EXPECT_GT(output->count, 0);

	// Through the view volume's centre and far beyond it in every direction, near and far included.
	output->count = 0;
	RasterizerWorker::clipTriangle(Double4(-50.0, -50.0, -50.0, 1.0), Double4(50.0, -50.0, 50.0, 1.0), Double4(0.0, 60.0, 0.0, 1.0), uv, uv, uv, *clipList, *output);
	EXPECT_GT(output->count, 0);
	EXPECT_LE(output->count, RasterizerConstants::MAX_CLIPPED_TRIANGLES);
	for (int t = 0; t < output->count; t++)
	{
		for (const Double4 &p : { output->position0[t], output->position1[t], output->position2[t] })
		{
			EXPECT_LE(std::abs(p.x), p.w + 1e-9);
			EXPECT_LE(std::abs(p.y), p.w + 1e-9);
			EXPECT_LE(std::abs(p.z), p.w + 1e-9);
		}
	}
}

// Triangles that no plane cuts, the shortcut's, come out as the six planes one after another leave them:
// vertices on planes, signed zeros and a coordinate that is not a number included.
TEST(RasterizerGeometry, ClipTriangleShortcutMatchesEveryPlane)
{
	const double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();
	const Double4 triangles[][3] =
	{
		{ Double4(-0.5, -0.5, 0.2, 1.0), Double4(0.5, -0.5, 0.3, 1.0), Double4(0.0, 0.5, 0.4, 1.0) },
		{ Double4(-2.0, -2.0, -2.0, 2.0), Double4(2.0, 2.0, 2.0, 2.0), Double4(-0.0, 0.0, -0.0, 0.0) },
		{ Double4(NOT_A_NUMBER, 0.0, 0.0, 1.0), Double4(0.5, 0.0, 0.0, 1.0), Double4(0.0, 0.5, 0.0, 1.0) },
		{ Double4(0.0, 0.0, 0.0, NOT_A_NUMBER), Double4(0.5, 0.0, 0.0, 1.0), Double4(0.0, 1.5, 0.0, 1.0) },
		{ Double4(-0.5, -0.5, 0.2, 1.0), Double4(0.5, -0.5, 1.0000001, 1.0), Double4(0.0, 0.5, 0.4, 1.0) },
	};

	const Double2 uv0(0.0, 0.25), uv1(1.0, 0.5), uv2(0.5, 1.0);
	for (const auto &triangle : triangles)
	{
		auto clipList = std::make_unique<ClipList>();
		auto output = std::make_unique<ClipTriangleList<64>>();
		RasterizerWorker::clipTriangle(triangle[0], triangle[1], triangle[2], uv0, uv1, uv2, *clipList, *output);

		auto expected = std::make_unique<ClipList>();
		expected->append(triangle[0], triangle[1], triangle[2], uv0, uv1, uv2);
		for (int plane = 0; plane < RasterizerConstants::CLIP_PLANE_COUNT; plane++)
		{
			auto next = std::make_unique<ClipList>();
			for (int i = 0; i < expected->count; i++)
			{
				RasterizerClipping::clipAgainstPlane(plane, expected->position0[i], expected->position1[i], expected->position2[i],
					expected->uv0[i], expected->uv1[i], expected->uv2[i], *next);
			}

			expected = std::move(next);
		}

		ASSERT_EQ(output->count, expected->count);
		for (int i = 0; i < output->count; i++)
		{
			EXPECT_EQ(std::memcmp(&output->position0[i], &expected->position0[i], sizeof(Double4)), 0);
			EXPECT_EQ(std::memcmp(&output->position1[i], &expected->position1[i], sizeof(Double4)), 0);
			EXPECT_EQ(std::memcmp(&output->position2[i], &expected->position2[i], sizeof(Double4)), 0);
			EXPECT_EQ(std::memcmp(&output->uv2[i], &expected->uv2[i], sizeof(Double2)), 0);
		}
	}
}

TEST(RasterizerGeometry, CreateBinsSizes)
{
	struct Case { int width, height, binWidth, binHeight, countX, countY; };
	const Case cases[] = { { 320, 200, 64, 64, 5, 4 }, { 1920, 1080, 128, 128, 15, 9 }, { 40, 20, 64, 64, 1, 1 }, { 8192, 8, 512, 64, 16, 1 } };
	for (const Case &c : cases)
	{
		auto cache = std::make_unique<RasterizerInputCache>();
		cache->createBins(c.width, c.height);
		EXPECT_EQ(cache->binWidth, c.binWidth) << c.width;
		EXPECT_EQ(cache->binHeight, c.binHeight) << c.height;
		EXPECT_EQ(cache->binCountX, c.countX) << c.width;
		EXPECT_EQ(cache->binCountY, c.countY) << c.height;
		const RasterizerBin &lastBin = cache->bins.get(c.countX - 1, c.countY - 1);
		EXPECT_EQ(lastBin.entryCount, 0) << c.width;
		EXPECT_EQ(lastBin.triangleIndicesToRasterizeCount, 0) << c.width;
	}
}

namespace
{
	// Screen-space triangles on a 320 x 200 frame buffer with w = 1, given in pixels.
	struct SetupFixture
	{
		std::unique_ptr<RasterizerInputCache> cache = std::make_unique<RasterizerInputCache>();
		std::unique_ptr<ClipTriangleList<16>> list = std::make_unique<ClipTriangleList<16>>();
		RasterizerFrame frame;

		SetupFixture()
		{
			this->frame.setFrameBuffer(320, 200, nullptr, nullptr, nullptr);
			this->cache->createBins(320, 200);
		}

		static Double4 pixel(double x, double y, double w = 1.0)
		{
			return Double4((((x / 320.0) * 2.0) - 1.0) * w, (1.0 - ((y / 200.0) * 2.0)) * w, 0.0, w);
		}

		void add(const Double4 &a, const Double4 &b, const Double4 &c)
		{
			this->list->append(a, b, c, Double2(0.0, 0.0), Double2(1.0, 0.0), Double2(0.0, 1.0));
		}

		int setUp(int drawCallIndex, bool cull)
		{
			const int next = this->cache->setUpTriangles(drawCallIndex, cull, *this->list, 0, this->frame);
			this->list->count = 0;
			return next;
		}
	};
}

// Facing decides culling and stored order; zero-area, eye and non-finite triangles never get a record.
TEST(RasterizerGeometry, SetupWindingAndDroppedTriangles)
{
	SetupFixture f;
	// Clockwise on screen (y down) = counter-clockwise in device coordinates: front-facing, kept in order.
	f.add(SetupFixture::pixel(10, 10), SetupFixture::pixel(10, 30), SetupFixture::pixel(30, 10));
	// The reverse: back-facing.
	f.add(SetupFixture::pixel(10, 10), SetupFixture::pixel(30, 10), SetupFixture::pixel(10, 30));
	EXPECT_EQ(f.setUp(0, true), 2);
	ASSERT_EQ(f.cache->triangleCount, 1);
	EXPECT_NEAR(f.cache->triangles.get(0).screenSpace1.y, 30.0, 1e-9);

	f.add(SetupFixture::pixel(10, 10), SetupFixture::pixel(30, 10), SetupFixture::pixel(10, 30));
	f.setUp(1, false);
	ASSERT_EQ(f.cache->triangleCount, 2);
	EXPECT_NEAR(f.cache->triangles.get(1).screenSpace0.y, 30.0, 1e-9);
	EXPECT_NEAR(f.cache->triangles.get(1).screenSpace2.y, 10.0, 1e-9);

	f.add(SetupFixture::pixel(40, 25), SetupFixture::pixel(80, 50), SetupFixture::pixel(120, 75)); // Zero area, exactly.
	f.add(Double4(0.0, 0.0, 0.0, 0.0), SetupFixture::pixel(30, 10), SetupFixture::pixel(10, 30)); // At the eye.
	f.add(Double4(1e308, 0.0, 0.0, 1e-10), SetupFixture::pixel(30, 10), SetupFixture::pixel(10, 30)); // Not finite on screen.
	f.add(SetupFixture::pixel(0.1, 10), SetupFixture::pixel(0.4, 30), SetupFixture::pixel(0.2, 50)); // Between pixel centres.
	EXPECT_EQ(f.setUp(2, false), 4);
	EXPECT_EQ(f.cache->triangleCount, 2);
}

// Slots per tile: one tile, a 3 x 2 block row by row, a box ending on a tile edge, entries per draw call.
TEST(RasterizerGeometry, BinningSlotsAndEntries)
{
	SetupFixture f;
	f.add(SetupFixture::pixel(10, 10), SetupFixture::pixel(10, 30), SetupFixture::pixel(30, 10));
	f.add(SetupFixture::pixel(12, 12), SetupFixture::pixel(12, 20), SetupFixture::pixel(20, 12));
	f.setUp(0, false);
	const RasterizerBin &first = f.cache->bins.get(0, 0);
	ASSERT_EQ(first.entryCount, 1);
	EXPECT_EQ(first.entries[0].triangleIndicesCount, 2);
	EXPECT_EQ(first.binPixelStartX[0], 8);
	EXPECT_EQ(first.binPixelEndX[0], 32);
	EXPECT_EQ(f.cache->bins.get(1, 0).entryCount, 0);

	// Spans columns 1 to 3 and rows 1 to 2.
	f.add(SetupFixture::pixel(70, 70), SetupFixture::pixel(70, 190), SetupFixture::pixel(250, 70));
	f.setUp(1, false);
	for (int y = 0; y < 4; y++)
	{
		for (int x = 0; x < 5; x++)
		{
			const RasterizerBin &bin = f.cache->bins.get(x, y);
			const bool isCovered = (x >= 1) && (x <= 3) && (y >= 1) && (y <= 2);
			const bool isFirst = (x == 0) && (y == 0);
			ASSERT_EQ(bin.entryCount, isCovered ? 1 : (isFirst ? 1 : 0)) << x << "," << y;
			if (isCovered)
			{
				EXPECT_EQ(bin.entries[0].workerDrawCallIndex, 1);
				EXPECT_EQ(bin.entries[0].triangleIndicesStartIndex, 0);
				EXPECT_EQ(bin.triangleIndicesToRasterize[0], 2);
			}
		}
	}

	// Bounds are tile-local and rounded outward to blocks of four.
	const RasterizerBin &last = f.cache->bins.get(3, 2);
	EXPECT_EQ(last.binPixelStartX[0], 0);
	EXPECT_EQ(last.binPixelEndX[0], 60);
	EXPECT_EQ(last.binPixelStartY[0], 0);
	EXPECT_EQ(last.binPixelEndY[0], 64);
	EXPECT_EQ(f.cache->bins.get(1, 1).binPixelStartX[0], 4);
	EXPECT_EQ(f.cache->bins.get(1, 1).binPixelStartY[0], 4);

	// A box ending exactly on the tile edge x = 64 also enters the next tile with that tile's full width.
	f.add(SetupFixture::pixel(40, 10), SetupFixture::pixel(40, 20), SetupFixture::pixel(63.6, 10));
	f.setUp(2, false);
	const RasterizerBin &next = f.cache->bins.get(1, 0);
	ASSERT_EQ(next.entryCount, 1);
	EXPECT_EQ(next.entries[0].workerDrawCallIndex, 2);
	EXPECT_EQ(next.binPixelStartX[0], 0);
	EXPECT_EQ(next.binPixelEndX[0], 64);
}

// Indices and component counts are checked before any vertex is read, through every index or through the
// index buffer's range alike.
TEST(RasterizerGeometry, DrawCallReadability)
{
	struct Case { int positionCount, texCoordCount; std::vector<int32_t> indices; bool readable; };
	const Case cases[] =
	{
		{ 9, 6, { 0, 1, 2 }, true },
		{ 9, 6, { 0, 1, 3 }, false },
		{ 9, 6, { 0, -1, 2 }, false },
		{ 9, 4, { 0, 1, 2 }, false }, // Two texture coordinates short.
		{ 10, 6, { 0, 1, 2 }, false }, // Not whole vertices.
		{ 9, 5, { 0, 1, 2 }, false },
		{ 9, 6, { 2, 2, 2, 1, 0, 2 }, true },
		{ 9, 6, { 2, 0, 1, 1, 2, 3 }, false }, // The largest index comes last.
		{ 9, 6, {}, true },
	};

	for (const Case &c : cases)
	{
		SoftwareVertexPositionBuffer positions;
		positions.init(c.positionCount);
		SoftwareVertexAttributeBuffer texCoords;
		texCoords.init(c.texCoordCount);
		SoftwareIndexBuffer indices;
		indices.init(static_cast<int>(c.indices.size()));
		std::copy(c.indices.begin(), c.indices.end(), indices.indices.begin());
		DrawCallCache drawCall;
		drawCall.positionBuffer = &positions;
		drawCall.texCoordBuffer = &texCoords;
		drawCall.indexBuffer = &indices;
		EXPECT_EQ(RasterizerWorker::isDrawCallReadable(drawCall), c.readable) << c.positionCount << " " << c.texCoordCount;
		indices.updateIndexRange();
		EXPECT_EQ(RasterizerWorker::isDrawCallReadable(drawCall, indices.minIndex, indices.maxIndex), c.readable) << c.indices.size();
	}
}

// Texel coordinates wrap and stay inside the texture for every double.
TEST(RasterizerGeometry, WrappedTexelCoordinates)
{
	struct Case { double coord; int expected; };
	const double nan = std::numeric_limits<double>::quiet_NaN();
	const double inf = std::numeric_limits<double>::infinity();
	const Case cases[] = { { 0.0, 0 }, { 1.0, 0 }, { 2.0, 0 }, { -3.0, 0 }, { 1.25, 16 }, { -0.25, 48 }, { 0.5, 32 }, { 0.0155, 0 }, { 0.999, 63 },
		{ -1e-17, 63 }, { -1e-18, 63 }, { nan, 0 }, { inf, 0 }, { -inf, 0 } };
	for (const Case &c : cases)
	{
		EXPECT_EQ(RasterizeMesh::getWrappedTexelCoord(c.coord, 64, 64.0), c.expected) << c.coord;
	}

	struct LevelCase { double percent; int level; };
	const LevelCase levels[] = { { 1.0, 12 }, { 2.0, 12 }, { 0.0, 0 }, { -1.0, 0 }, { 0.5, 6 }, { nan, 0 }, { inf, 12 } };
	for (const LevelCase &c : levels)
	{
		EXPECT_EQ(RasterizeMesh::getHeldIndex(c.percent * 13.0, 13), c.level) << c.percent;
	}
}
