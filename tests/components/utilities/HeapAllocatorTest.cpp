#include <climits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "debug/Debug.h"
#include "kit/TestPatterns.h"
#include "utilities/HeapAllocator.h"

namespace
{
	std::string describe(const std::vector<HeapBlock> &blocks)
	{
		std::string text;
		for (const HeapBlock &block : blocks)
		{
			text += "{" + std::to_string(block.offset) + "," + std::to_string(block.byteCount) + "}";
		}

		return text;
	}

	// The message part of the last line written ("[dir/File.cpp(N)] " removed), or "" when nothing was written.
	std::string lastMessage(const std::string &output)
	{
		if (output.empty())
		{
			return output;
		}

		const size_t lineStart = output.rfind('\n', output.size() - 2);
		const std::string line = output.substr((lineStart == std::string::npos) ? 0 : (lineStart + 1));
		return line.substr(line.find("] ") + 2);
	}

	struct Step
	{
		char operation; // 'a': alloc(first, second), 'f': free({first, second}).
		int first;
		int second;
		HeapBlock result; // Of an alloc.
		const char *freeBlocks; // After the step.
		const char *message; // The line written by the step, "" for none.
	};

	struct Scenario
	{
		const char *name;
		int byteCount;
		std::vector<Step> steps;
	};
}

TEST(HeapAllocator, Scenarios)
{
	const std::string noFit = "Error: Couldn't find free block to fulfill ";
	const Scenario scenarios[] =
	{
		{ "aligned start", 1024, {
			{ 'a', 100, 256, { 0, 100 }, "{100,924}", "" },
			{ 'a', 10, 64, { 128, 10 }, "{100,28}{138,886}", "" }, // 28 bytes of padding stay free.
			{ 'f', 128, 10, {}, "{100,924}", "" }, // Merges with both neighbours.
			{ 'f', 128, 10, {}, "{100,924}", "Warning: Couldn't find block to free at offset 128 with bytes 10.\n" },
			{ 'f', 0, -1, {}, "{100,924}", "Warning: Tried to free invalid block with offset 0 and bytes -1.\n" },
			{ 'f', 0, 0, {}, "{100,924}", "Warning: Tried to free invalid block with offset 0 and bytes 0.\n" },
			{ 'f', 0, 50, {}, "{100,924}", "Warning: Couldn't find block to free at offset 0 with bytes 50.\n" },
			{ 'f', 0, 100, {}, "{0,1024}", "" }, // Merges with the neighbour behind.
		} },
		{ "highest block that fits", 350, {
			{ 'a', 100, 1, { 0, 100 }, "{100,250}", "" },
			{ 'a', 200, 1, { 100, 200 }, "{300,50}", "" },
			{ 'f', 0, 100, {}, "{0,100}{300,50}", "" },
			{ 'a', 40, 1, { 300, 40 }, "{0,100}{340,10}", "" },
			{ 'a', 60, 1, { 0, 60 }, "{60,40}{340,10}", "" },
			{ 'a', 10, 1, { 340, 10 }, "{60,40}", "" }, // An exact fit removes the free block.
			{ 'a', 41, 1, {}, "{60,40}", "Error: Couldn't find free block to fulfill 41 bytes and alignment 1.\n" },
			{ 'f', 100, 200, {}, "{60,240}", "" }, // Merges with the neighbour in front.
			{ 'f', 0, 60, {}, "{0,300}", "" },
			{ 'f', 300, 40, {}, "{0,340}", "" },
			{ 'f', 340, 10, {}, "{0,350}", "" },
		} },
		{ "padding with nothing left behind", 64, {
			{ 'a', 3, 1, { 0, 3 }, "{3,61}", "" },
			{ 'a', 60, 4, { 4, 60 }, "{3,1}", "" },
			{ 'f', 0, 3, {}, "{0,4}", "" },
			{ 'a', 2, 3, { 0, 2 }, "{2,2}", "" },
			{ 'a', 1, 3, { 3, 1 }, "{2,1}", "" }, // Alignments need not be powers of two.
			{ 'f', 0, 2, {}, "{0,3}", "" },
			{ 'f', 4, 60, {}, "{0,3}{4,60}", "" },
			{ 'f', 3, 1, {}, "{0,64}", "" },
		} },
		{ "bad arguments", 1024, {
			{ 'a', 0, 4, {}, "{0,1024}", "" },
			{ 'a', 4, 0, {}, "{0,1024}", "" },
			{ 'a', -5, 1, {}, "{0,1024}", "" },
			{ 'a', 2000, 1, {}, "{0,1024}", "Error: Couldn't find free block to fulfill 2000 bytes and alignment 1.\n" },
			{ 'a', 1024, 1, { 0, 1024 }, "", "" },
			{ 'a', 1, 1, {}, "", "Error: Couldn't find free block to fulfill 1 bytes and alignment 1.\n" },
			{ 'f', 0, 1024, {}, "{0,1024}", "" }, // Into an empty free list.
		} },
		{ "sizes near the int limit", INT_MAX, {
			{ 'a', 1, 1, { 0, 1 }, "{1,2147483646}", "" },
			// Padding plus size would wrap around in int.
			{ 'a', INT_MAX, 4, {}, "{1,2147483646}", "Error: Couldn't find free block to fulfill 2147483647 bytes and alignment 4.\n" },
			{ 'a', INT_MAX - 2, INT_MAX, {}, "{1,2147483646}", "Error: Couldn't find free block to fulfill 2147483645 bytes and alignment 2147483647.\n" },
			{ 'a', INT_MAX - 2, 2, { 2, INT_MAX - 2 }, "{1,1}", "" },
			{ 'f', 2, INT_MAX - 2, {}, "{1,2147483646}", "" },
			{ 'f', 0, 1, {}, "{0,2147483647}", "" },
		} },
		{ "empty range", 0, {
			{ 'a', 1, 1, {}, "{0,0}", "Error: Couldn't find free block to fulfill 1 bytes and alignment 1.\n" },
		} },
	};

	for (const Scenario &scenario : scenarios)
	{
		HeapAllocator allocator;
		allocator.init(scenario.byteCount);
		for (size_t i = 0; i < scenario.steps.size(); i++)
		{
			const Step &step = scenario.steps[i];
			const std::string context = std::string(scenario.name) + ", step " + std::to_string(i);
			const std::string log = TestKit::captureStderr([&]()
			{
				if (step.operation == 'a')
				{
					const HeapBlock block = allocator.alloc(step.first, step.second);
					EXPECT_EQ(describe({ block }), describe({ step.result })) << context;
				}
				else
				{
					allocator.free(HeapBlock(step.first, step.second));
				}
			});

			EXPECT_EQ(lastMessage(log), step.message) << context;
			EXPECT_EQ(describe(allocator.getFreeBlocks()), step.freeBlocks) << context;
		}

		EXPECT_EQ(allocator.getUsedBlocks().size(), 0u) << scenario.name << " leaves blocks in use";
	}
}

TEST(HeapAllocator, RandomUseMatchesByteOwnership)
{
	constexpr int RANGE = 2048;
	constexpr int FREE = -1;
	const int alignments[] = { 1, 1, 2, 4, 8, 16, 64, 256, 3, 12 };

	std::mt19937 random(99);
	HeapAllocator allocator;
	allocator.init(RANGE);
	std::vector<int> owner(RANGE, FREE); // Per byte: the offset of the used block holding it.
	std::map<int, int> modelUsed; // Offset to byte count.
	int usedByteCount = 0;

	// The free blocks the allocator must hold: the gaps between used blocks (padding included). The ownership
	// array guarantees that the used blocks never overlap, so the gaps are exactly the unowned bytes.
	auto freeRuns = [&]()
	{
		std::vector<HeapBlock> runs;
		int position = 0;
		for (const auto &[offset, byteCount] : modelUsed)
		{
			if (offset > position)
			{
				runs.emplace_back(position, offset - position);
			}

			position = offset + byteCount;
		}

		if (position < RANGE)
		{
			runs.emplace_back(position, RANGE - position);
		}

		return runs;
	};

	int allocCount = 0;
	int failedAllocCount = 0;
	std::vector<HeapBlock> runs = freeRuns();
	std::vector<HeapBlock> used;
	for (int op = 0; op < 100000; op++)
	{
		// Lean towards allocating while the range is roomy and towards freeing once it is crowded.
		const int allocPercent = (usedByteCount < (RANGE / 2)) ? 65 : 35;
		if (modelUsed.empty() || (static_cast<int>(random() % 100) < allocPercent))
		{
			const int byteCount = ((random() % 32) == 0) ? (1 + static_cast<int>(random() % 1024)) : (1 + static_cast<int>(random() % 96));
			const int alignment = alignments[random() % std::size(alignments)];

			// Reference choice: the highest run that fits after aligning its start.
			HeapBlock expected;
			for (auto it = runs.rbegin(); it != runs.rend(); ++it)
			{
				const int start = ((it->offset + alignment - 1) / alignment) * alignment;
				if ((start + byteCount) <= (it->offset + it->byteCount))
				{
					expected = HeapBlock(start, byteCount);
					break;
				}
			}

			if (expected.isValid())
			{
				const HeapBlock block = allocator.alloc(byteCount, alignment);
				ASSERT_TRUE(block == expected) << "op " << op << ": " << describe({ block }) << " != " << describe({ expected });
				for (int i = block.offset; i < (block.offset + block.byteCount); i++)
				{
					ASSERT_EQ(owner[i], FREE) << "op " << op << " byte " << i;
					owner[i] = block.offset;
				}

				modelUsed[block.offset] = block.byteCount;
				usedByteCount += block.byteCount;
				allocCount++;
			}
			else
			{
				HeapBlock block;
				const std::string log = TestKit::captureStderr([&]() { block = allocator.alloc(byteCount, alignment); });
				ASSERT_NE(log.find("Couldn't find free block"), std::string::npos) << "op " << op;
				ASSERT_FALSE(block.isValid()) << "op " << op;
				failedAllocCount++;
			}
		}
		else
		{
			auto it = modelUsed.begin();
			std::advance(it, random() % modelUsed.size());
			if ((random() % 50) == 0)
			{
				// A block never handed out in this form changes nothing.
				const std::string log = TestKit::captureStderr([&]() { allocator.free(HeapBlock(it->first, it->second + 1)); });
				ASSERT_NE(log.find("Couldn't find block to free"), std::string::npos);
			}
			else
			{
				allocator.free(HeapBlock(it->first, it->second));
				std::fill(owner.begin() + it->first, owner.begin() + it->first + it->second, FREE);
				usedByteCount -= it->second;
				modelUsed.erase(it);
			}
		}

		runs = freeRuns();
		used.clear();
		for (const auto &[offset, byteCount] : modelUsed)
		{
			used.emplace_back(offset, byteCount);
		}

		ASSERT_TRUE(allocator.getFreeBlocks() == runs) << "op " << op << ": " << describe(allocator.getFreeBlocks()) << " != " << describe(runs);
		ASSERT_TRUE(allocator.getUsedBlocks() == used) << "op " << op << ": " << describe(allocator.getUsedBlocks()) << " != " << describe(used);
	}

	EXPECT_GT(allocCount, 40000);
	EXPECT_GT(failedAllocCount, 100); // The range was often crowded enough to refuse.
}

using HeapAllocatorDeathTest = testing::Test;

TEST_F(HeapAllocatorDeathTest, NegativeRangeIsFatal)
{
	Debug::setMessageBoxEnabled(false);
	HeapAllocator allocator;
	EXPECT_EXIT(allocator.init(-1), testing::ExitedWithCode(1), "Error: Assertion failed: byteCount >= 0");
}
