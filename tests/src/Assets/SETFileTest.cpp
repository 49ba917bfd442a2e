#include <cstdint>
#include <vector>

#include "gtest/gtest.h"

#include "Assets/SETFile.h"
#include "kit/ByteFile.h"
#include "kit/RawTileWriter.h"

namespace
{
	std::vector<uint8_t> makeImage(int seed)
	{
		std::vector<uint8_t> image(64 * 64);
		for (size_t i = 0; i < image.size(); i++)
		{
			image[i] = static_cast<uint8_t>((i * 13) + static_cast<size_t>(seed) * 101 + 1);
		}

		return image;
	}

	using TestKit::pixelsOf;
}

TEST(SETFileTest, ImageCountFollowsTheSize)
{
	const std::vector<std::vector<uint8_t>> images = { makeImage(0), makeImage(1), makeImage(2), makeImage(3) };
	const std::vector<uint8_t> full = TestKit::RawTileWriter::writeSet(images);

	struct Case
	{
		const char *filename;
		int byteCount;
		int imageCount;
	};

	const Case cases[] = {
		{ "WALLS.SET", 4 * 4096, 4 },
		{ "WALLS.SET", 8191, 1 }, // The remainder is ignored.
		{ "WALLS.SET", 4095, 0 },
		{ "TBS2.SET", 16383, 4 }, // The appended zero completes the last image.
		{ "tbs2.set", 16383, 3 }, // Only the exact name.
	};

	for (const Case &c : cases)
	{
		const std::vector<uint8_t> file(full.begin(), full.begin() + c.byteCount);
		SETFile set;
		ASSERT_TRUE(set.initFromBytes(c.filename, TestKit::asByteSpan(file))) << c.filename << " " << c.byteCount;
		ASSERT_EQ(c.imageCount, set.getImageCount()) << c.filename << " " << c.byteCount;
		for (int i = 0; i < c.imageCount; i++)
		{
			EXPECT_EQ(64, set.getPixels(i).getWidth());
			std::vector<uint8_t> expected = images[static_cast<size_t>(i)];
			if (((i + 1) * 4096) > c.byteCount)
			{
				expected.back() = 0;
			}

			EXPECT_EQ(expected, pixelsOf(set.getPixels(i))) << c.filename << " image " << i;
		}
	}
}

TEST(SETFileTest, OutOfRangeIndexIsFatal)
{
	Debug::setMessageBoxEnabled(false);
	const std::vector<uint8_t> file = TestKit::RawTileWriter::writeSet({ makeImage(0), makeImage(1) });
	SETFile set;
	ASSERT_TRUE(set.initFromBytes("A.SET", TestKit::asByteSpan(file)));
	EXPECT_EXIT(set.getPixels(-1), testing::ExitedWithCode(1), "Assertion failed: index >= 0");
	EXPECT_EXIT(set.getPixels(2), testing::ExitedWithCode(1), "Assertion failed: index < this->images.getCount\\(\\)");
}
