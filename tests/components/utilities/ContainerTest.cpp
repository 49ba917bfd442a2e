#include <memory>
#include <string>

#include "gtest/gtest.h"

#include "kit/TestPatterns.h"

#include "utilities/Buffer.h"
#include "utilities/Buffer2D.h"
#include "utilities/Buffer3D.h"
#include "utilities/Singleton.h"
#include "utilities/Span.h"
#include "utilities/Span2D.h"
#include "utilities/Span3D.h"

namespace
{
	// Counts live instances so that tests can see elements being destroyed.
	struct Tracked
	{
		static inline int liveCount = 0;
		Tracked() { liveCount++; }
		~Tracked() { liveCount--; }
	};

	struct Library
	{
		int value = 0;
	};
}

TEST(Buffer, InitFillMoveAndClear)
{
	Buffer<int> buffer;
	EXPECT_FALSE(buffer.isValid());
	EXPECT_EQ(buffer.getCount(), 0);
	EXPECT_EQ(buffer.begin(), buffer.end());

	buffer.init(0);
	EXPECT_TRUE(buffer.isValid());
	EXPECT_EQ(buffer.getCount(), 0);

	buffer.init(4);
	buffer.fill(7);
	buffer.set(2, 9);
	EXPECT_EQ(buffer[0] + buffer[1] + buffer.get(2) + buffer[3], 30);

	Buffer<int> moved(std::move(buffer));
	EXPECT_FALSE(buffer.isValid());
	EXPECT_EQ(buffer.getCount(), 0);
	EXPECT_EQ(moved.getCount(), 4);

	Buffer<int> assigned = { 1, 2, 3 };
	assigned = std::move(moved);
	EXPECT_EQ(assigned.getCount(), 4);
	EXPECT_EQ(assigned[2], 9);

	Buffer<int> &self = assigned;
	assigned = std::move(self);
	EXPECT_EQ(assigned.getCount(), 4);

	assigned.clear();
	EXPECT_FALSE(assigned.isValid());
}

TEST(Buffer, InitAndClearDestroyElements)
{
	Tracked::liveCount = 0;
	{
		Buffer<Tracked> buffer(5);
		EXPECT_EQ(Tracked::liveCount, 5);
		buffer.init(2);
		EXPECT_EQ(Tracked::liveCount, 2);
		Buffer<Buffer<Tracked>> nested(2);
		nested[0].init(3);
		EXPECT_EQ(Tracked::liveCount, 5);
		nested.init(1);
		EXPECT_EQ(Tracked::liveCount, 2);
	}

	EXPECT_EQ(Tracked::liveCount, 0);
}

TEST(Buffer2D3D, IndexFormulas)
{
	Buffer2D<int> grid(3, 2);
	EXPECT_EQ(grid.getIndex(2, 1), 5);
	for (int i = 0; i < 6; i++)
	{
		grid.begin()[i] = i;
	}

	EXPECT_EQ(grid.get(2, 1), 5);
	EXPECT_EQ(grid.get(0, 1), 3);

	Buffer3D<int> box(4, 3, 2);
	EXPECT_EQ(box.getIndex(1, 2, 1), 21);
	box.fill(0);
	box.set(1, 2, 1, 77);
	EXPECT_EQ(box.begin()[21], 77);
	EXPECT_EQ(box.end() - box.begin(), 24);

	Span3D<const int> boxView(box);
	EXPECT_EQ(boxView.get(1, 2, 1), 77);
}

TEST(Span, RangesDoNotOverflow)
{
	int values[4] = { 1, 2, 3, 4 };
	const Span<int> span(values, 4);
	EXPECT_TRUE(span.isValidRange(0, 4));
	EXPECT_TRUE(span.isValidRange(4, 0));
	EXPECT_FALSE(span.isValidRange(1, 4));
	EXPECT_FALSE(span.isValidRange(-1, 1));
	EXPECT_FALSE(span.isValidRange(0, -1));
	EXPECT_FALSE(span.isValidRange(2, 0x7FFFFFFF)); // start + count wraps in 32 bits.
	EXPECT_FALSE(Span<int>().isValidRange(0, 0));
	EXPECT_EQ(Span<int>().end(), nullptr);

	Buffer<int> buffer = { 5, 6 };
	Span<const int> readOnly(buffer);
	EXPECT_EQ(readOnly[1], 6);
}

TEST(Span2D, ViewsAndFlags)
{
	int values[12];
	for (int i = 0; i < 12; i++)
	{
		values[i] = i;
	}

	const Span2D<int> whole(values, 4, 3);
	EXPECT_TRUE(whole.isViewContiguous());
	EXPECT_FALSE(whole.isViewPartial());
	EXPECT_EQ(whole.end() - whole.begin(), 12);
	EXPECT_EQ(whole.get(3, 2), 11);

	const Span2D<int> rows(values, 4, 3, 0, 1, 4, 2);
	EXPECT_TRUE(rows.isViewContiguous());
	EXPECT_TRUE(rows.isViewPartial());
	EXPECT_EQ(*rows.begin(), 4);
	EXPECT_EQ(rows.end() - rows.begin(), 8);
	EXPECT_EQ(rows.get(1, 1), 9);

	const Span2D<int> window(values, 4, 3, 1, 1, 2, 2);
	EXPECT_FALSE(window.isViewContiguous());
	EXPECT_EQ(window.get(0, 0), 5);
	EXPECT_EQ(window.get(1, 1), 10);
}

TEST(Singleton, OneInstance)
{
	Library &first = Singleton<Library>::getInstance();
	first.value = 12;
	EXPECT_EQ(&first, &Singleton<Library>::getInstance());
	EXPECT_EQ(Singleton<Library>::getInstance().value, 12);
}

using ContainerDeathTest = testing::Test;

TEST_F(ContainerDeathTest, AssertionTexts)
{
	Debug::setMessageBoxEnabled(false);

	struct Case
	{
		void (*access)();
		const char *condition;
	};

	const Case cases[] =
	{
		{ []() { Buffer<int> b; b.get(0); }, "this->isValid()" },
		{ []() { Buffer<int> b(0); b.get(0); }, "index < this->count" },
		{ []() { Buffer<int> b(2); b.get(-1); }, "index >= 0" },
		{ []() { Buffer<int> b(-1); }, "count >= 0" },
		{ []() { Buffer2D<int> b(2, -1); }, "height >= 0" },
		{ []() { Buffer2D<int> b(2, 2); b.get(2, 0); }, "x < this->width" },
		{ []() { Buffer2D<int> b(2, 2); b.get(0, -1); }, "y >= 0" },
		{ []() { Buffer2D<int> b; b.get(0, 0); }, "this->isValid()" },
		{ []() { Buffer3D<int> b(2, 2, 2); b.get(0, 0, 2); }, "z < this->depth" },
		{ []() { Buffer3D<int> b(2, 2, 2); b.get(0, 0, -1); }, "z >= 0" },
		{ []() { Span<int> s(nullptr, -1); }, "count >= 0" },
		{ []() { int v[2]; Span<int> s(v, 2); s[2]; }, "index < this->count" },
		{ []() { int v[4]; Span2D<int> s(v, 2, 2, 1, 0, 2, 1); }, "(viewX + viewWidth) <= width" },
		{ []() { int v[4]; Span2D<int> s(v, 2, 2, -1, 0, 1, 1); }, "viewX >= 0" },
		{ []() { int v[4]; Span2D<int> s(v, 2, 2, 0, 1, 1, 1); s.begin(); }, "this->isContiguous" },
		{ []() { int v[4]; Span2D<int> s(v, 2, 2); s.get(0, 2); }, "y < this->viewHeight" },
		{ []() { int v[8]; Span3D<int> s(v, 2, 2, 2); s.get(-1, 0, 0); }, "x >= 0" },
		{ []() { int v[8]; Span3D<int> s(v, 2, 2, 2); s.get(0, 2, 0); }, "y < this->viewHeight" },
	};

	for (const Case &c : cases)
	{
		EXPECT_EXIT(c.access(), testing::ExitedWithCode(1), TestKit::assertionPattern(c.condition)) << c.condition;
	}
}
