#include <vector>

#include "gtest/gtest.h"

#include "RenderingTestUtils.h"

#include "Rendering/RenderDrawCommandList.h"

using RenderingTest::captureStderr;

TEST(RenderDrawCommandList, HoldsSixteenSpansAndDropsTheSeventeenthOnce)
{
	std::vector<RenderDrawCall> drawCalls(20);
	drawCalls[3].materialID = 42;

	RenderDrawCommandList list;
	for (int i = 0; i < RenderDrawCommandList::MAX_ENTRIES; i++)
	{
		list.addDrawCalls(Span<const RenderDrawCall>(drawCalls.data() + i, 1));
	}

	ASSERT_EQ(list.entryCount, 16);
	// Spans of the caller's draw calls, not copies.
	EXPECT_EQ(list.entries[3].begin(), drawCalls.data() + 3);
	EXPECT_EQ(list.entries[3][0].materialID, 42);

	const std::string emptyLog = captureStderr([&]() { list.addDrawCalls(Span<const RenderDrawCall>()); });
	EXPECT_EQ(emptyLog, "");

	const std::string fullLog = captureStderr([&]() { list.addDrawCalls(Span<const RenderDrawCall>(drawCalls.data(), 3)); });
	EXPECT_EQ(RenderingTest::countOccurrences(fullLog, "Error: Too many entries in command buffer, can't add range of 3 draw call(s).\n"), 1)
		<< fullLog;
	EXPECT_EQ(list.entryCount, 16);
	EXPECT_EQ(list.getTotalDrawCallCount(), 16);

	list.clear();
	EXPECT_EQ(list.entryCount, 0);
	list.addDrawCalls(Span<const RenderDrawCall>(drawCalls.data(), 2));
	EXPECT_EQ(list.entryCount, 1);
	EXPECT_EQ(list.getTotalDrawCallCount(), 2);
}

TEST(RenderDrawCommandList, EmptySpansTakeNoSlot)
{
	RenderDrawCall drawCall;
	RenderDrawCommandList list;
	list.addDrawCalls(Span<const RenderDrawCall>());
	list.addDrawCalls(Span<const RenderDrawCall>(&drawCall, 0));
	list.addDrawCalls(Span<const RenderDrawCall>(&drawCall, 1));
	EXPECT_EQ(list.entryCount, 1);
}

TEST(RenderDrawCall, DefaultHasNoResources)
{
	const RenderDrawCall drawCall;
	const int handles[] = { drawCall.transformBufferID, drawCall.positionBufferID, drawCall.normalBufferID, drawCall.texCoordBufferID,
		drawCall.indexBufferID, drawCall.materialID, drawCall.materialInstanceID };
	for (const int handle : handles)
	{
		EXPECT_EQ(handle, -1);
	}

	EXPECT_EQ(drawCall.multipassType, 0);
}
