#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <unordered_map>

#include "gtest/gtest.h"

#include "Math/Vector2f.h"
#include "Math/Vector2i.h"
#include "Math/Vector3f.h"
#include "Math/Vector3i.h"
#include "Math/Vector4f.h"

TEST(Vector, IntegerHashFollowsTheCombineFormula)
{
	// Expected values worked out in 64-bit unsigned arithmetic with sign-extended components.
	struct Case2
	{
		Int2 v;
		uint64_t hash;
	};

	const Case2 cases2[] =
	{
		{ Int2(0, 0), 175247769566ULL },
		{ Int2(3, -4), 175247769240ULL },
		{ Int2(-1, -1), 175247769502ULL },
	};

	for (const Case2 &c : cases2)
	{
		EXPECT_EQ(std::hash<Int2>()(c.v), c.hash) << c.v.toString();
	}

	struct Case3
	{
		Int3 v;
		uint64_t hash;
	};

	const Case3 cases3[] =
	{
		{ Int3(1, 2, 3), 11093822460243ULL },
		{ Int3(-5, 0, 7), 11093822894582ULL },
		{ Int3(INT_MAX, INT_MIN, 0), 19290096414463ULL },
	};

	for (const Case3 &c : cases3)
	{
		EXPECT_EQ(std::hash<Int3>()(c.v), c.hash) << c.v.toString();
	}

	std::unordered_map<Int3, int> map;
	map[Int3(1, 2, 3)] = 1;
	map[Int3(3, 2, 1)] = 2;
	map[Int3(1, 2, 3)] += 10;
	EXPECT_EQ(map.size(), 2u);
	EXPECT_EQ(map.at(Int3(1, 2, 3)), 11);
}

TEST(Vector, IntegerToString)
{
	EXPECT_EQ(Int2(3, -4).toString(), "3, -4");
	EXPECT_EQ(Int2::Zero.toString(), "0, 0");
	EXPECT_EQ(Int3(1, 2, 3).toString(), "1, 2, 3");
	EXPECT_EQ(Int3(INT_MIN, 0, INT_MAX).toString(), "-2147483648, 0, 2147483647");
}

TEST(Vector, ComponentArithmetic)
{
	EXPECT_EQ(Int2(1, 2) + Int2(10, -20), Int2(11, -18));
	EXPECT_EQ(Int3(1, 2, 3) - Int3(3, 2, 1), Int3(-2, 0, 2));
	EXPECT_EQ(Int3(1, -2, 3) * 3, Int3(3, -6, 9));
	EXPECT_EQ(-Int2(1, -2), Int2(-1, 2));
	EXPECT_EQ(Double3(1.0, 2.0, 3.0) / 2.0, Double3(0.5, 1.0, 1.5));
	EXPECT_EQ(Double2(1.5, 2.0) * 2.0 - Double2(1.0, 1.0), Double2(2.0, 3.0));
	EXPECT_EQ(Double4(1.0, 2.0, 3.0, 4.0).dot(Double4(1.0, 1.0, 1.0, 0.5)), 8.0);

	Int3 accumulated;
	accumulated += Int3(1, 1, 1);
	accumulated -= Int3(0, 2, 0);
	EXPECT_EQ(accumulated, Int3(1, -1, 1));
}

TEST(Vector, CrossProductIsRightHanded)
{
	EXPECT_EQ(Double3::UnitX.cross(Double3::UnitY), Double3::UnitZ);
	EXPECT_EQ(Double3::UnitY.cross(Double3::UnitZ), Double3::UnitX);
	EXPECT_EQ(Double3::UnitZ.cross(Double3::UnitX), Double3::UnitY);
	EXPECT_EQ(Double3(1.0, 2.0, 3.0).cross(Double3(4.0, 5.0, 6.0)), Double3(-3.0, 6.0, -3.0));
	EXPECT_EQ(Double2(1.0, 0.0).cross(Double2(0.0, 1.0)), 1.0);
	EXPECT_EQ(Double3(1.0, 2.0, 3.0).dot(Double3(4.0, -5.0, 6.0)), 12.0);
}

TEST(Vector, NormalizeMultipliesByTheReciprocalLength)
{
	// For (3, 3, 2) the reciprocal product and the quotient differ in the last bit.
	const Double3 v(3.0, 3.0, 2.0);
	const double length = std::sqrt(22.0);
	const Double3 n = v.normalized();
	EXPECT_EQ(n.x, 3.0 * (1.0 / length));
	EXPECT_NE(n.x, 3.0 / length);
	EXPECT_EQ(n.z, 2.0 * (1.0 / length));
	EXPECT_TRUE(n.isNormalized());

	EXPECT_EQ(Double3(0.0, 3.0, 4.0).length(), 5.0);
	EXPECT_EQ(Double2(3.0, 4.0).normalized(), Double2(3.0 * 0.2, 4.0 * 0.2));

	const Double3 zero = Double3::Zero.normalized();
	EXPECT_FALSE(std::isfinite(zero.x));
	EXPECT_FALSE(std::isfinite(zero.y));
	EXPECT_FALSE(zero.isNormalized());
}

TEST(Vector, IsNormalizedTolerance)
{
	struct Case
	{
		double length;
		bool normalized;
	};

	const Case cases[] =
	{
		{ 1.0, true },
		{ 1.000005, true },
		{ 0.999995, true },
		{ 1.00002, false },
		{ 0.99998, false },
		{ 0.0, false },
	};

	for (const Case &c : cases)
	{
		const Double3 v = Double3(0.6, 0.0, 0.8) * c.length;
		EXPECT_EQ(v.isNormalized(), c.normalized) << c.length;
		EXPECT_EQ(Double2(0.0, c.length).isNormalized(), c.normalized) << c.length;
	}
}
