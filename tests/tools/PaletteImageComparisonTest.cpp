#include <vector>

#include "gtest/gtest.h"

#include "../../tools/PaletteImageComparison.h"

namespace
{
	using Pixel = PaletteImageComparison::Pixel;

	// A 4 x 3 picture: two bands of 10 and 20 split between columns 1 and 2.
	const std::vector<uint8_t> BANDS = { 10, 10, 20, 20, 10, 10, 20, 20, 10, 10, 20, 20 };

	// Two rows of a light table: row 1 maps every texel t to t + 1.
	std::vector<uint8_t> makeLightTable()
	{
		std::vector<uint8_t> texels(2 * 256);
		for (int t = 0; t < 256; t++)
		{
			texels[static_cast<size_t>(t)] = static_cast<uint8_t>(t);
			texels[static_cast<size_t>(256 + t)] = static_cast<uint8_t>(t + 1);
		}

		return texels;
	}
} // namespace

TEST(PaletteImageComparison, EdgeShiftsAreExplainedAndForeignValuesAreNot)
{
	const PaletteImageComparison same(BANDS, BANDS, 4, 3, {});
	EXPECT_EQ(same.sameCount, 12);
	EXPECT_DOUBLE_EQ(same.getSamePercent(), 100.0);
	EXPECT_TRUE(same.isWithin(100.0));

	// The band edge moved one column to the left in the top row: found one pixel away.
	std::vector<uint8_t> shifted = BANDS;
	shifted[1] = 20;
	const PaletteImageComparison edge(BANDS, shifted, 4, 3, {});
	EXPECT_EQ(edge.pixels[1], Pixel::Explained);
	EXPECT_EQ(edge.explainedCount, 1);
	EXPECT_EQ(edge.unexplainedCount, 0);
	EXPECT_TRUE(edge.isWithin(90.0));
	EXPECT_FALSE(edge.isWithin(95.0)); // 11 of 12 the same.

	// A value neither picture has near the pixel.
	std::vector<uint8_t> foreign = BANDS;
	foreign[4] = 99;
	const PaletteImageComparison wrong(BANDS, foreign, 4, 3, {});
	EXPECT_EQ(wrong.pixels[4], Pixel::Unexplained);
	EXPECT_EQ(wrong.unexplainedCount, 1);
	EXPECT_FALSE(wrong.isWithin(0.0));

	// Near a triangle edge any value may differ: a crack shows what lies behind.
	std::vector<bool> edges(12, false);
	edges[4] = true;
	EXPECT_EQ(PaletteImageComparison(BANDS, foreign, 4, 3, {}, edges).pixels[4], Pixel::Explained);
	edges[4] = false;
	edges[5] = true;
	EXPECT_EQ(PaletteImageComparison(BANDS, foreign, 4, 3, {}, edges).pixels[4], Pixel::Unexplained);

	// Two pixels away from the other band is too far.
	std::vector<uint8_t> farShift = BANDS;
	farShift[0] = 20;
	EXPECT_EQ(PaletteImageComparison(BANDS, farShift, 4, 3, {}).pixels[0], Pixel::Unexplained);
}

TEST(PaletteImageComparison, OneLightRowApartCountsOnlyWithTheLightTable)
{
	// 10 lit one row darker is 11 in this table; 12 is two rows away.
	std::vector<uint8_t> darker = BANDS;
	darker[0] = 11;
	darker[8] = 12;
	const PaletteImageComparison withoutRows(BANDS, darker, 4, 3, {});
	EXPECT_EQ(withoutRows.pixels[0], Pixel::Unexplained);

	const PaletteImageComparison withRows(BANDS, darker, 4, 3, makeLightTable());
	EXPECT_EQ(withRows.pixels[0], Pixel::Explained);
	EXPECT_EQ(withRows.pixels[8], Pixel::Unexplained);
}
