#include <cstdint>
#include <vector>

#include "gtest/gtest.h"

#include "Assets/RCIFile.h"
#include "kit/ByteFile.h"
#include "kit/RawTileWriter.h"

TEST(RCIFileTest, ScreensFollowTheSize)
{
	std::vector<std::vector<uint8_t>> screens(2, std::vector<uint8_t>(320 * 100));
	for (size_t i = 0; i < screens[0].size(); i++)
	{
		screens[0][i] = static_cast<uint8_t>(i % 251);
		screens[1][i] = static_cast<uint8_t>(i % 241);
	}

	const std::vector<uint8_t> file = TestKit::RawTileWriter::writeRci(screens);
	RCIFile rci;
	ASSERT_TRUE(rci.initFromBytes("WATER.RCI", TestKit::asByteSpan(file)));
	ASSERT_EQ(2, rci.getImageCount());
	const Span2D<const uint8_t> second = rci.getPixels(1);
	EXPECT_EQ(320, second.getWidth());
	EXPECT_EQ(100, second.getHeight());
	EXPECT_EQ(screens[1][(57 * 320) + 300], second.get(300, 57));
	EXPECT_EQ(screens[1].back(), second.get(319, 99));

	const std::vector<uint8_t> short1(file.begin(), file.begin() + 31999);
	ASSERT_TRUE(rci.initFromBytes("SHORT.RCI", TestKit::asByteSpan(short1)));
	EXPECT_EQ(0, rci.getImageCount());

	Debug::setMessageBoxEnabled(false);
	EXPECT_EXIT(rci.getPixels(0), testing::ExitedWithCode(1), "Assertion failed: index < this->images.getCount\\(\\)");
}
