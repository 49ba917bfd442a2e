#include <cstddef>
#include <cstdint>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include "gtest/gtest.h"

#include "kit/TestPatterns.h"

#include "utilities/Span.h"
#include "utilities/ZeroedBuffer.h"

namespace
{
	struct Record
	{
		double values[16];
		int32_t id;
	};

	// How many of the pages holding the bytes are resident.
	int countResidentPages(const void *begin, size_t byteCount)
	{
		const size_t pageSize = static_cast<size_t>(sysconf(_SC_PAGESIZE));
		const uintptr_t start = reinterpret_cast<uintptr_t>(begin) & ~(pageSize - 1);
		const uintptr_t end = reinterpret_cast<uintptr_t>(begin) + byteCount;
		std::vector<unsigned char> flags((end - start + pageSize - 1) / pageSize);
		if (mincore(reinterpret_cast<void*>(start), end - start, flags.data()) != 0)
		{
			return -1;
		}

		int count = 0;
		for (const unsigned char flag : flags)
		{
			count += flag & 1;
		}

		return count;
	}
}

// Zero from the start, written values kept, a new init zero again and a count of 0 holding nothing.
TEST(ZeroedBuffer, StartsZeroAndKeepsWrites)
{
	ZeroedBuffer<Record> buffer;
	EXPECT_FALSE(buffer.isValid());
	buffer.init(5000);
	ASSERT_EQ(buffer.getCount(), 5000);
	EXPECT_EQ(buffer.end() - buffer.begin(), 5000);
	EXPECT_EQ(buffer[4999].id, 0);
	EXPECT_EQ(buffer[2500].values[15], 0.0);

	Record record = {};
	record.id = 7;
	record.values[3] = 2.5;
	buffer.set(1234, record);
	EXPECT_EQ(buffer.get(1234).id, 7);
	EXPECT_EQ(buffer[1234].values[3], 2.5);

	const Span<const Record> view = buffer;
	EXPECT_EQ(view.getCount(), 5000);
	EXPECT_EQ(view.get(1234).id, 7);

	buffer.init(5000);
	EXPECT_EQ(buffer[1234].id, 0);

	buffer.init(0);
	EXPECT_FALSE(buffer.isValid());
	EXPECT_EQ(buffer.getCount(), 0);
}

// A large buffer takes memory only for the pages written (with transparent huge pages, at most the two huge
// pages around them), not for all of it as a cleared allocation would.
TEST(ZeroedBuffer, OnlyWrittenPagesBecomeResident)
{
	constexpr int COUNT = 1 << 24; // 64 MiB of int32, 16384 pages.
	ZeroedBuffer<int32_t> buffer;
	buffer.init(COUNT);
	const size_t byteCount = sizeof(int32_t) * COUNT;
	ASSERT_EQ(countResidentPages(buffer.begin(), byteCount), 0);

	buffer[0] = 1;
	buffer[COUNT - 1] = 2;
	const int residentCount = countResidentPages(buffer.begin(), byteCount);
	EXPECT_GE(residentCount, 2);
	EXPECT_LE(residentCount, 1024);
	EXPECT_EQ(buffer[COUNT / 2], 0);
}

using ZeroedBufferDeathTest = testing::Test;

TEST_F(ZeroedBufferDeathTest, BoundsAreChecked)
{
	Debug::setMessageBoxEnabled(false);

	struct Case
	{
		void (*access)();
		const char *condition;
	};

	const Case cases[] =
	{
		{ []() { ZeroedBuffer<int> b; b.get(0); }, "this->isValid()" },
		{ []() { ZeroedBuffer<int> b; b.init(2); b.get(2); }, "index < this->count" },
		{ []() { ZeroedBuffer<int> b; b.init(2); b.get(-1); }, "index >= 0" },
		{ []() { ZeroedBuffer<int> b; b.init(-1); }, "count >= 0" },
	};

	for (const Case &c : cases)
	{
		EXPECT_EXIT(c.access(), testing::ExitedWithCode(1), TestKit::assertionPattern(c.condition)) << c.condition;
	}
}
