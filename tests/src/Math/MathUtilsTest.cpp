#include <climits>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>

#include "gtest/gtest.h"

#include "debug/Debug.h"
#include "kit/TestPatterns.h"

#include "Math/Constants.h"
#include "Math/MathUtils.h"

namespace
{
	constexpr double UNTOUCHED = -123.0;

	void expectNear(const Double3 &actual, const Double3 &expected, const char *label)
	{
		EXPECT_NEAR(actual.x, expected.x, 1e-12) << label;
		EXPECT_NEAR(actual.y, expected.y, 1e-12) << label;
		EXPECT_NEAR(actual.z, expected.z, 1e-12) << label;
	}
}

TEST(MathUtils, CoordinateFrameFromAngles)
{
	const double r = std::sqrt(0.5);

	struct Case
	{
		double horizontal, vertical;
		Double3 forward, right, up;
	};

	const Case cases[] =
	{
		{ 0.0, 0.0, Double3(0.0, 0.0, 1.0), Double3(-1.0, 0.0, 0.0), Double3(0.0, 1.0, 0.0) },
		{ 90.0, 0.0, Double3(1.0, 0.0, 0.0), Double3(0.0, 0.0, 1.0), Double3(0.0, 1.0, 0.0) },
		{ 180.0, 0.0, Double3(0.0, 0.0, -1.0), Double3(1.0, 0.0, 0.0), Double3(0.0, 1.0, 0.0) },
		// Looking up tilts up backwards; right stays level.
		{ 0.0, 45.0, Double3(0.0, r, r), Double3(-1.0, 0.0, 0.0), Double3(0.0, r, -r) },
		{ 0.0, 90.0, Double3(0.0, 1.0, 0.0), Double3(-1.0, 0.0, 0.0), Double3(0.0, 0.0, -1.0) },
		{ -90.0, -45.0, Double3(-r, -r, 0.0), Double3(0.0, 0.0, -1.0), Double3(-r, r, 0.0) },
	};

	for (const Case &c : cases)
	{
		const std::string label = std::to_string(c.horizontal) + ", " + std::to_string(c.vertical);
		Double3 forward, right, up;
		MathUtils::populateCoordinateFrameFromAngles(c.horizontal, c.vertical, &forward, &right, &up);
		expectNear(forward, c.forward, label.c_str());
		expectNear(right, c.right, label.c_str());
		expectNear(up, c.up, label.c_str());
		EXPECT_EQ(right.y, 0.0) << label;
		EXPECT_TRUE(forward.isNormalized() && right.isNormalized() && up.isNormalized()) << label;
	}
}

TEST(MathUtils, RayPlaneIntersection)
{
	struct Case
	{
		Double3 start, direction, normal;
		bool hit;
		double distance;
		const char *label;
	};

	const Case cases[] =
	{
		{ Double3(0, 0, -5), Double3::UnitZ, Double3(0, 0, -1), true, 5.0, "facing" },
		{ Double3(0, 0, -5), Double3::UnitZ, Double3(0, 0, 1), true, 5.0, "back face" },
		{ Double3(0, 0, -5), Double3::UnitX, Double3(0, 0, -1), false, 0.0, "parallel" },
		{ Double3(0, 0, 5), Double3::UnitZ, Double3(0, 0, -1), false, 0.0, "behind" },
		{ Double3(3, 1, 0), Double3::UnitZ, Double3(0, 0, 1), true, 0.0, "start on plane" },
		// Just outside the parallel tolerance of 1e-5.
		{ Double3(0, 0, -1), Double3(std::sqrt(1.0 - 4e-10), 0, 2e-5), Double3(0, 0, 1), true, 50000.0, "grazing" },
	};

	for (const Case &c : cases)
	{
		double distance = UNTOUCHED;
		EXPECT_EQ(MathUtils::rayPlaneIntersection(c.start, c.direction, Double3::Zero, c.normal, &distance), c.hit) << c.label;
		EXPECT_NEAR(distance, c.hit ? c.distance : UNTOUCHED, 1e-6) << c.label;
	}
}

TEST(MathUtils, RayQuadIntersection)
{
	struct Case
	{
		Double3 a, b, c;
		double x, y;
		bool hit;
	};

	const Double3 a(0, 0, 0), b(1, 0, 0), c(1, 1, 0);
	// A slanted parallelogram whose fourth corner is (1, 1): A + C - B.
	const Double3 sa(0, 0, 0), sb(2, 0, 0), sc(3, 1, 0);
	const Case cases[] =
	{
		{ a, b, c, 0.5, 0.5, true },
		{ a, b, c, 1.0, 1.0, true }, // corner
		{ a, b, c, 1.0, 0.5, true }, // edge
		{ a, b, c, 0.0, 1.0, true }, // the derived fourth corner
		{ a, b, c, 1.01, 0.5, false },
		{ a, b, c, 0.5, -0.01, false },
		{ sa, sb, sc, 2.5, 0.9, true },
		{ sa, sb, sc, 0.5, 0.5, true }, // on edge DA
		{ sa, sb, sc, 0.4, 0.5, false },
		{ sa, sb, sc, 2.9, 0.5, false },
	};

	for (const Case &q : cases)
	{
		double distance = UNTOUCHED;
		const bool hit = MathUtils::rayQuadIntersection(Double3(q.x, q.y, -5.0), Double3::UnitZ, q.a, q.b, q.c, &distance);
		EXPECT_EQ(hit, q.hit) << q.x << ", " << q.y;
		EXPECT_EQ(distance, q.hit ? 5.0 : UNTOUCHED) << q.x << ", " << q.y;
	}
}

TEST(MathUtils, RayBoxIntersection)
{
	struct Case
	{
		Double3 start, direction, center;
		double width, height, depth, rotation;
		bool hit;
		double distance;
		const char *label;
	};

	const Case cases[] =
	{
		{ Double3(0, 0, -5), Double3::UnitZ, Double3::Zero, 2, 2, 2, 0.0, true, 4.0, "outside" },
		{ Double3::Zero, Double3::UnitZ, Double3::Zero, 2, 2, 2, 0.0, true, 1.0, "from the centre" },
		{ Double3(0, 0, -5), Double3::UnitZ, Double3::Zero, 2, 2, 2, Constants::HALF_PI, true, 4.0, "turned" },
		{ Double3::Zero, Double3::UnitZ, Double3::Zero, 2, 2, 2, Constants::HALF_PI, true, 1.0, "turned, from the centre" },
		{ Double3(0, 0, -5), Double3::UnitZ, Double3::Zero, 2, 2, 2, Constants::PI / 4.0, true, 5.0 - std::sqrt(2.0), "onto an edge" },
		{ Double3(1.5, 0, -5), Double3::UnitZ, Double3::Zero, 2, 2, 2, 0.0, false, 0.0, "beside" },
		{ Double3(0, 0, 5), Double3::UnitZ, Double3::Zero, 2, 2, 2, 0.0, false, 0.0, "behind" },
		{ Double3(10, 6, -5), Double3::UnitZ, Double3(10, 5, 0), 4, 2, 6, 0.0, true, 2.0, "away from the origin" },
		{ Double3(0, -5, 0), Double3::UnitY, Double3::Zero, 1, 3, 1, 0.3, true, 3.5, "from below" },
		{ Double3(0, 0, -5), Double3::UnitZ, Double3::Zero, 2, 2, 0, 0.0, true, 5.0, "flat" },
	};

	for (const Case &c : cases)
	{
		double distance = UNTOUCHED;
		const bool hit = MathUtils::rayBoxIntersection(c.start, c.direction, c.center, c.width, c.height, c.depth, c.rotation, &distance);
		EXPECT_EQ(hit, c.hit) << c.label;
		EXPECT_NEAR(distance, c.hit ? c.distance : UNTOUCHED, 1e-12) << c.label;
	}
}

TEST(MathUtils, ZOrderCurvePoint)
{
	struct Case
	{
		int index;
		Int2 point;
	};

	const Case cases[] =
	{
		{ 0, Int2(0, 0) },
		{ 1, Int2(1, 0) },
		{ 2, Int2(0, 1) },
		{ 3, Int2(1, 1) },
		{ 4, Int2(2, 0) },
		{ 5, Int2(3, 0) },
		{ 10, Int2(0, 3) },
		{ 63, Int2(7, 7) },
		{ 4095, Int2(63, 63) },
		{ INT_MAX, Int2(65535, 32767) },
	};

	for (const Case &c : cases)
	{
		EXPECT_EQ(MathUtils::getZOrderCurvePoint(c.index), c.point) << c.index;
	}
}

TEST(MathUtils, IndexHelpers)
{
	const double nan = std::numeric_limits<double>::quiet_NaN();
	const double inf = std::numeric_limits<double>::infinity();

	struct PercentCase
	{
		double percent;
		int bufferSize;
		int index;
	};

	const PercentCase percentCases[] =
	{
		{ 0.999999, 10, 9 },
		{ -0.5, 10, 0 },
		{ 2.0, 10, 9 },
		{ 1.0, 4, 3 },
		{ 0.5, 4, 2 },
		{ 0.2499, 4, 0 },
		{ 0.99, 1, 0 },
		{ inf, 10, 9 },
		{ -inf, 10, 0 },
		{ nan, 10, 0 },
	};

	for (const PercentCase &c : percentCases)
	{
		EXPECT_EQ(MathUtils::percentToIndex(c.percent, c.bufferSize), c.index) << c.percent << " of " << c.bufferSize;
	}

	struct WrapCase
	{
		int index;
		int bufferSize;
		int wrapped;
	};

	const WrapCase wrapCases[] =
	{
		{ -1, 64, 63 },
		{ -64, 64, 0 },
		{ -65, 64, 63 },
		{ 130, 64, 2 },
		{ 0, 1, 0 },
		{ INT_MIN, 64, 0 },
		{ INT_MIN, 3, 1 },
		{ INT_MAX, 3, 1 },
	};

	for (const WrapCase &c : wrapCases)
	{
		EXPECT_EQ(MathUtils::wrapIndex(c.index, c.bufferSize), c.wrapped) << c.index << " into " << c.bufferSize;
	}

	EXPECT_TRUE(MathUtils::isMultipleOf(8, 4));
	EXPECT_TRUE(MathUtils::isMultipleOf(0, 4));
	EXPECT_TRUE(MathUtils::isMultipleOf(-8, 4));
	EXPECT_TRUE(MathUtils::isMultipleOf(7, -7));
	EXPECT_TRUE(MathUtils::isMultipleOf(INT_MIN, -1));
	EXPECT_FALSE(MathUtils::isMultipleOf(6, 4));
	EXPECT_FALSE(MathUtils::isMultipleOf(-6, 4));
	EXPECT_TRUE(MathUtils::isMultipleOf<size_t>(64, 4));
}

TEST(MathUtils, VerticalToHorizontalFov)
{
	EXPECT_NEAR(MathUtils::verticalFovToHorizontalFov(60.0, 1.0), 60.0, 1e-12);
	EXPECT_NEAR(MathUtils::verticalFovToHorizontalFov(90.0, 1.0), 90.0, 1e-12);
	EXPECT_NEAR(MathUtils::verticalFovToHorizontalFov(90.0, 2.0), 126.86989764584402, 1e-12);
	EXPECT_NEAR(MathUtils::verticalFovToHorizontalFov(60.0, 16.0 / 9.0), 91.49284451967722, 1e-12);
}

using MathUtilsDeathTest = testing::Test;

TEST_F(MathUtilsDeathTest, CallerErrorsFail)
{
	Debug::setMessageBoxEnabled(false);

	struct Case
	{
		void (*call)();
		const char *condition;
	};

	const Case cases[] =
	{
		{ []() { double t; MathUtils::rayPlaneIntersection(Double3::Zero, Double3(0, 0, 1.00002), Double3::Zero, Double3::UnitZ, &t); },
			"rayDirection.isNormalized()" },
		{ []() { double t; MathUtils::rayPlaneIntersection(Double3::Zero, Double3::UnitZ, Double3::Zero, Double3(0, 0, 2), &t); },
			"planeNormal.isNormalized()" },
		{ []() { double t; MathUtils::rayBoxIntersection(Double3::Zero, Double3(0, 0, 0.5), Double3::Zero, 1, 1, 1, 0, &t); },
			"rayDirection.isNormalized()" },
		{ []() { MathUtils::getZOrderCurvePoint(-1); }, "index >= 0" },
		{ []() { MathUtils::isMultipleOf(4, 0); }, "multiple != 0" },
		{ []() { MathUtils::percentToIndex(0.5, 0); }, "bufferSize > 0" },
		{ []() { MathUtils::wrapIndex(5, 0); }, "bufferSize > 0" },
		{ []() { MathUtils::wrapIndex(-5, -3); }, "bufferSize > 0" },
		{ []() { MathUtils::verticalFovToHorizontalFov(0.0, 1.0); }, "fovY > 0.0" },
		{ []() { MathUtils::verticalFovToHorizontalFov(180.0, 1.0); }, "fovY < 180.0" },
		{ []() { MathUtils::verticalFovToHorizontalFov(60.0, 0.0); }, "aspectRatio > 0.0" },
	};

	for (const Case &c : cases)
	{
		EXPECT_EXIT(c.call(), testing::ExitedWithCode(1), TestKit::assertionPattern(c.condition)) << c.condition;
	}

	// Inside the unit-length tolerance the assertion passes.
	double t = UNTOUCHED;
	EXPECT_TRUE(MathUtils::rayPlaneIntersection(Double3(0, 0, -5), Double3(0, 0, 1.000005), Double3::Zero, Double3::UnitZ, &t));
}
