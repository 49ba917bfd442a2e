#include "gtest/gtest.h"

#include "RenderingTestUtils.h"

#include "Rendering/RenderTransformHeap.h"

using RenderingTest::captureStderr;

TEST(RenderTransformHeap, HandsOutEverySlotThenRefusesWithoutSlotMinusOne)
{
	RenderTransformHeap heap;
	EXPECT_EQ(heap.uniformBufferID, -1);
	EXPECT_EQ(heap.matrices.getCount(), RenderTransformHeap::Count);
	EXPECT_EQ(heap.matrices[8191], Matrix4d());

	for (int i = 0; i < RenderTransformHeap::Count; i++)
	{
		ASSERT_EQ(heap.alloc(), i);
	}

	int index = 0;
	const std::string log = captureStderr([&]() { index = heap.alloc(); });
	EXPECT_EQ(index, -1);
	EXPECT_NE(log.find("Error: No more free indices to allocate.\n"), std::string::npos);
	EXPECT_NE(log.find("Error: Can't allocate any more matrices in transform heap.\n"), std::string::npos);

	heap.free(5);
	EXPECT_EQ(heap.alloc(), 5);
}

TEST(RenderTransformHeap, FreedSlotsComeBackLastFreedFirstAndKeepTheirMatrix)
{
	RenderTransformHeap heap;
	for (int i = 0; i < 4; i++)
	{
		heap.alloc();
	}

	heap.matrices[1] = Matrix4d::translation(1.0, 2.0, 3.0);
	heap.free(1);
	heap.free(3);
	EXPECT_EQ(heap.alloc(), 3);
	EXPECT_EQ(heap.alloc(), 1);
	EXPECT_EQ(heap.matrices[1], Matrix4d::translation(1.0, 2.0, 3.0));
	EXPECT_EQ(heap.alloc(), 4);
}

TEST(RenderTransformHeap, RefusedFrees)
{
	struct Case
	{
		const char *name;
		int index;
		int timesFreed;
		std::string expectedLog;
	};

	// 50 indices handed out before each case.
	const Case cases[] =
	{
		{ "never handed out", 100, 1, "Error: Invalid index 100 to free.\n" },
		{ "failed alloc", -1, 1, "Error: Invalid index -1 to free.\n" },
		{ "double free", 7, 2, "Error: Invalid index 7 to free.\n" },
	};

	for (const Case &c : cases)
	{
		RenderTransformHeap heap;
		for (int i = 0; i < 50; i++)
		{
			heap.alloc();
		}

		for (int i = 0; i < (c.timesFreed - 1); i++)
		{
			heap.free(c.index);
		}

		const std::string log = captureStderr([&]() { heap.free(c.index); });
		EXPECT_NE(log.find(c.expectedLog), std::string::npos) << c.name << ": " << log;

		// A refused free must not hand one slot out twice.
		const int first = heap.alloc();
		const int second = heap.alloc();
		EXPECT_NE(first, second) << c.name;
		EXPECT_EQ(second, 50 + ((c.timesFreed == 2) ? 0 : 1)) << c.name;
	}
}

TEST(RenderTransformHeapDeathTest, IndexBeyondTheHeapIsFatal)
{
	Debug::setMessageBoxEnabled(false);
	RenderTransformHeap heap;
	heap.alloc();
	EXPECT_EXIT(heap.free(9000), testing::ExitedWithCode(1), RenderingTest::assertionPattern("index < Count"));
}
