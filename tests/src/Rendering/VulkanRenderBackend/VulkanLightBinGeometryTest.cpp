#include "gtest/gtest.h"

#include "Rendering/VulkanRenderBackend/VulkanLightBinGeometry.h"

TEST(VulkanLightBinGeometry, BinSizesAndCounts)
{
	struct Case
	{
		int width, height;
		int expectedBinWidth, expectedBinHeight;
		int expectedBinCountX, expectedBinCountY;
	};

	// One extra bin per row and column, also when the size divides exactly; bins grow to 32 pixels from a
	// width of 1020 and a height of 578.
	const Case cases[] =
	{
		{ 320, 200, 16, 16, 21, 13 },
		{ 640, 400, 16, 16, 41, 26 },
		{ 1019, 577, 16, 16, 64, 37 },
		{ 1020, 578, 32, 32, 32, 19 },
		{ 3840, 2160, 32, 32, 121, 68 },
		{ 8, 8, 16, 16, 1, 1 }
	};

	for (const Case &c : cases)
	{
		const VulkanLightBinGeometry geometry = VulkanLightBinGeometry::make(c.width, c.height);
		EXPECT_EQ(geometry.binWidth, c.expectedBinWidth) << c.width;
		EXPECT_EQ(geometry.binHeight, c.expectedBinHeight) << c.height;
		EXPECT_EQ(geometry.binCountX, c.expectedBinCountX) << c.width;
		EXPECT_EQ(geometry.binCountY, c.expectedBinCountY) << c.height;
		EXPECT_EQ(geometry.getBinCount(), c.expectedBinCountX * c.expectedBinCountY);
	}
}
