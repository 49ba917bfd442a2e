#include <cmath>
#include <cstring>
#include <string>

#include "gtest/gtest.h"

#include "Math/Constants.h"
#include "Math/Matrix4.h"

namespace
{
	// Rows as written on paper, stored column by column.
	Matrix4d fromRows(const double (&rows)[4][4])
	{
		Matrix4d m;
		for (int r = 0; r < 4; r++)
		{
			for (int c = 0; c < 4; c++)
			{
				m.set(r, c, rows[r][c]);
			}
		}

		return m;
	}

	void expectNear(const Matrix4d &actual, const Matrix4d &expected, double tolerance, const std::string &label)
	{
		for (int r = 0; r < 4; r++)
		{
			for (int c = 0; c < 4; c++)
			{
				EXPECT_NEAR(actual.get(r, c), expected.get(r, c), tolerance) << label << " at (" << r << ", " << c << ")";
			}
		}
	}

	void expectNear(const Double3 &actual, const Double3 &expected, double tolerance)
	{
		EXPECT_NEAR(actual.x, expected.x, tolerance);
		EXPECT_NEAR(actual.y, expected.y, tolerance);
		EXPECT_NEAR(actual.z, expected.z, tolerance);
	}
}

static_assert(sizeof(Matrix4d) == 128);
static_assert(alignof(Matrix4d) == 8);

TEST(Matrix4, StoredColumnByColumnWithTranslationLast)
{
	const Matrix4d m = Matrix4d::translation(3.0, 4.0, 5.0);
	double raw[16];
	std::memcpy(raw, &m, sizeof(raw));
	const double expected[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3, 4, 5, 1 };
	for (int i = 0; i < 16; i++)
	{
		EXPECT_EQ(raw[i], expected[i]) << i;
	}

	EXPECT_EQ(m.get(0, 3), 3.0);
	EXPECT_EQ(m.get(3, 0), 0.0);
	EXPECT_EQ(m.transformPoint(Double3(1.0, 1.0, 1.0)), Double3(4.0, 5.0, 6.0));
	EXPECT_EQ(m.transformDirection(Double3(1.0, 1.0, 1.0)), Double3(1.0, 1.0, 1.0));
	EXPECT_EQ(Matrix4d(), fromRows({ {}, {}, {}, {} }));
}

TEST(Matrix4, ProductKeepsThisMatrixOnTheLeft)
{
	const Matrix4d a = fromRows({ { 1, 2, 3, 4 }, { 5, 6, 7, 8 }, { 9, 10, 11, 12 }, { 13, 14, 15, 16 } });
	const Matrix4d b = fromRows({ { 2, 0, 1, 0 }, { 0, 3, 0, 1 }, { 1, 0, 0, 2 }, { 0, 1, 3, 0 } });
	EXPECT_EQ(a * b, fromRows({ { 5, 10, 13, 8 }, { 17, 26, 29, 20 }, { 29, 42, 45, 32 }, { 41, 58, 61, 44 } }));
	EXPECT_EQ(b * a, fromRows({ { 11, 14, 17, 20 }, { 28, 32, 36, 40 }, { 27, 30, 33, 36 }, { 32, 36, 40, 44 } }));
	EXPECT_EQ(a * Matrix4d::identity(), a);
	EXPECT_EQ(Matrix4d::transpose(a), fromRows({ { 1, 5, 9, 13 }, { 2, 6, 10, 14 }, { 3, 7, 11, 15 }, { 4, 8, 12, 16 } }));

	// The right-hand matrix applies to a point first.
	const Matrix4d scaleThenMove = Matrix4d::translation(10.0, 0.0, 0.0) * Matrix4d::scale(2.0, 3.0, 4.0);
	EXPECT_EQ(scaleThenMove.transformPoint(Double3(1.0, 1.0, 1.0)), Double3(12.0, 3.0, 4.0));
}

TEST(Matrix4, RotationsTurnAxesCounterClockwise)
{
	struct Case
	{
		Matrix4d rotation;
		Double3 from, to;
		const char *label;
	};

	const Case cases[] =
	{
		{ Matrix4d::xRotation(Constants::HALF_PI), Double3::UnitY, Double3::UnitZ, "x" },
		{ Matrix4d::yRotation(Constants::HALF_PI), Double3::UnitZ, Double3::UnitX, "y" },
		{ Matrix4d::zRotation(Constants::HALF_PI), Double3::UnitX, Double3::UnitY, "z" },
	};

	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.label);
		expectNear(c.rotation.transformPoint(c.from), c.to, 1e-15);
		expectNear(c.rotation * Matrix4d::transpose(c.rotation), Matrix4d::identity(), 1e-15, c.label);
	}
}

TEST(Matrix4, Inverse)
{
	EXPECT_EQ(Matrix4d::inverse(Matrix4d::translation(3.0, 4.0, 5.0)), Matrix4d::translation(-3.0, -4.0, -5.0));
	EXPECT_EQ(Matrix4d::inverse(Matrix4d::scale(2.0, 4.0, 0.5)), Matrix4d::scale(0.5, 0.25, 2.0));

	const Matrix4d matrices[] =
	{
		Matrix4d::translation(-7.5, 2.0, 100.0) * Matrix4d::yRotation(0.7) * Matrix4d::xRotation(-0.3) * Matrix4d::scale(1.0, 1.2, 3.0),
		fromRows({ { 2, -1, 0, 3 }, { 1, 4, -2, 0 }, { 0, 5, 1, -1 }, { 3, 0, 2, 2 } }),
		// A perspective projection of the kind the camera builds.
		fromRows({ { 1.2, 0, 0, 0 }, { 0, 1.7, 0, 0 }, { 0, 0, -1.0002, -0.20002 }, { 0, 0, -1, 0 } }),
	};

	for (const Matrix4d &m : matrices)
	{
		const Matrix4d inverse = Matrix4d::inverse(m);
		expectNear(m * inverse, Matrix4d::identity(), 1e-12, "m * inverse");
		expectNear(inverse * m, Matrix4d::identity(), 1e-12, "inverse * m");
	}

	const Matrix4d singular = fromRows({ { 1, 2, 3, 4 }, { 2, 4, 6, 8 }, { 0, 1, 0, 1 }, { 1, 0, 0, 1 } });
	EXPECT_FALSE(std::isfinite(Matrix4d::inverse(singular).get(0, 0)));
}

using Matrix4DeathTest = testing::Test;

TEST_F(Matrix4DeathTest, ElementIndicesAreChecked)
{
	Debug::setMessageBoxEnabled(false);
	const Matrix4d m = Matrix4d::identity();
	EXPECT_EXIT(m.get(4, 0), testing::ExitedWithCode(1), "Error: Index '4' out of bounds\\.\n");
	EXPECT_EXIT(m.get(0, -1), testing::ExitedWithCode(1), "Error: Index '-1' out of bounds\\.\n");
}
