#include <limits>

#include "gtest/gtest.h"

#include "debug/Debug.h"
#include "kit/TestPatterns.h"

#include "Math/BoundingBox3D.h"

TEST(BoundingBox3D, InitDerivesSizesAndHalves)
{
	BoundingBox3D box;
	box.init(Double3(0.0, 0.0, 0.0), Double3(2.0, 4.0, 6.0));
	EXPECT_EQ(box.width, 2.0);
	EXPECT_EQ(box.height, 4.0);
	EXPECT_EQ(box.depth, 6.0);
	EXPECT_EQ(box.halfWidth, 1.0);
	EXPECT_EQ(box.halfHeight, 2.0);
	EXPECT_EQ(box.halfDepth, 3.0);
	EXPECT_EQ(box.getCenter(), Double3(1.0, 2.0, 3.0));

	box.init(Double3(-1.0, 5.0, 2.0), Double3(-1.0, 5.0, 2.0));
	EXPECT_EQ(box.width, 0.0);
	EXPECT_EQ(box.min, Double3(-1.0, 5.0, 2.0));

	box.initFromCenter(Double3(10.0, 0.0, -10.0), 4.0, 2.0, 1.0);
	EXPECT_EQ(box.min, Double3(8.0, -1.0, -10.5));
	EXPECT_EQ(box.max, Double3(12.0, 1.0, -9.5));
	EXPECT_EQ(box.halfDepth, 0.5);
	EXPECT_TRUE(box.contains(Double3(12.0, 0.0, -10.0)));
	EXPECT_FALSE(box.contains(Double3(12.0001, 0.0, -10.0)));
}

TEST(BoundingBox3D, MergeTakesTheOuterCorners)
{
	BoundingBox3D a;
	a.init(Double3(0.0, 0.0, 0.0), Double3(1.0, 1.0, 1.0));
	BoundingBox3D b;
	b.init(Double3(-2.0, 0.5, 3.0), Double3(0.5, 4.0, 5.0));
	const BoundingBox3D merged = BoundingBox3D::merge(a, b);
	EXPECT_EQ(merged.min, Double3(-2.0, 0.0, 0.0));
	EXPECT_EQ(merged.max, Double3(1.0, 4.0, 5.0));
	EXPECT_EQ(merged.width, 3.0);
	EXPECT_EQ(merged.halfDepth, 2.5);
}

using BoundingBox3DDeathTest = testing::Test;

TEST_F(BoundingBox3DDeathTest, InvertedOrNonFiniteCornersFail)
{
	Debug::setMessageBoxEnabled(false);
	const double nan = std::numeric_limits<double>::quiet_NaN();

	struct Case
	{
		Double3 min, max;
		const char *condition;
	};

	const Case cases[] =
	{
		{ Double3(1.0, 0.0, 0.0), Double3(0.0, 1.0, 1.0), "min.x <= max.x" },
		{ Double3(0.0, 2.0, 0.0), Double3(1.0, 1.0, 1.0), "min.y <= max.y" },
		{ Double3(0.0, 0.0, 2.0), Double3(1.0, 1.0, 1.0), "min.z <= max.z" },
		{ Double3(nan, 0.0, 0.0), Double3(1.0, 1.0, 1.0), "min.x <= max.x" },
		// The first failing axis is the one reported.
		{ Double3(0.0, 5.0, 5.0), Double3(1.0, 1.0, 1.0), "min.y <= max.y" },
	};

	for (const Case &c : cases)
	{
		BoundingBox3D box;
		EXPECT_EXIT(box.init(c.min, c.max), testing::ExitedWithCode(1), TestKit::assertionPattern(c.condition)) << c.condition;
	}

	BoundingBox3D box;
	EXPECT_EXIT(box.initFromCenter(Double3::Zero, -1.0, 1.0, 1.0), testing::ExitedWithCode(1), TestKit::assertionPattern("width >= 0.0"));
}
