#include "gtest/gtest.h"

#include "debug/Debug.h"
#include "kit/TestPatterns.h"

#include "Math/Rect.h"

TEST(Rect, EdgesAndContainment)
{
	const Rect rect(-2, 3, 4, 5);
	EXPECT_EQ(rect.getLeft(), -2);
	EXPECT_EQ(rect.getRight(), 2);
	EXPECT_EQ(rect.getTop(), 3);
	EXPECT_EQ(rect.getBottom(), 8);
	EXPECT_EQ(rect.getCenter(), Int2(0, 5));
	EXPECT_EQ(rect.getSize(), Int2(4, 5));

	struct Case
	{
		Int2 point;
		bool inside;
	};

	const Case cases[] =
	{
		{ Int2(-2, 3), true },  // Top-left corner.
		{ Int2(1, 7), true },   // Last pixel.
		{ Int2(2, 5), false },  // Right edge.
		{ Int2(0, 8), false },  // Bottom edge.
		{ Int2(-3, 5), false },
	};

	for (const Case &c : cases)
	{
		EXPECT_EQ(rect.contains(c.point), c.inside) << c.point.toString();
	}

	EXPECT_TRUE(rect.intersects(Rect(1, 7, 10, 10)));
	EXPECT_FALSE(rect.intersects(Rect(2, 3, 10, 10)));
	EXPECT_FALSE(rect.intersects(Rect(0, 4, 0, 2)));
	EXPECT_TRUE(Rect(0, 0, 0, 3).isEmpty());
	EXPECT_EQ(Rect(320, 200), Rect(0, 0, 320, 200));
}

using RectDeathTest = testing::Test;

TEST_F(RectDeathTest, NegativeSizeFails)
{
	Debug::setMessageBoxEnabled(false);
	EXPECT_EXIT(Rect(0, 0, -1, 5), testing::ExitedWithCode(1), TestKit::assertionPattern("width >= 0"));
	EXPECT_EXIT(Rect(0, 0, 5, -1), testing::ExitedWithCode(1), TestKit::assertionPattern("height >= 0"));
	EXPECT_EXIT(Rect(0, 0, -1, -1), testing::ExitedWithCode(1), TestKit::assertionPattern("width >= 0"));
}
