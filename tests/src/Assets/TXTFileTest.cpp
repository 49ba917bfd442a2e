#include <cstdint>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Assets/TXTFile.h"
#include "kit/ByteFile.h"
#include "kit/RawTileWriter.h"
#include "kit/TestPatterns.h"

TEST(TXTFileTest, SizesAndTexels)
{
	std::vector<uint16_t> texels(128 * 128);
	for (size_t i = 0; i < texels.size(); i++)
	{
		texels[i] = static_cast<uint16_t>((i * 40503u) & 0xFFFF);
	}

	std::vector<uint8_t> file = TestKit::RawTileWriter::writeTxt(texels);
	for (const int extra : { 0, 1 })
	{
		std::vector<uint8_t> sized = file;
		sized.resize(sized.size() + static_cast<size_t>(extra), 0xEE);
		TXTFile txt;
		ASSERT_TRUE(txt.initFromBytes("A.TXT", TestKit::asByteSpan(sized))) << extra;
		const Buffer2D<uint16_t> &pixels = txt.getPixels();
		EXPECT_EQ(128, pixels.getWidth());
		EXPECT_EQ(std::vector<uint16_t>(pixels.begin(), pixels.end()), texels) << extra;
	}

	for (const int size : { 32770, 32767, 0 })
	{
		std::vector<uint8_t> sized = file;
		sized.resize(static_cast<size_t>(size), 0);
		TXTFile txt;
		bool result = true;
		const std::string errors = TestKit::captureStderr([&]() { result = txt.initFromBytes("B.TXT", TestKit::asByteSpan(sized)); });
		EXPECT_FALSE(result) << size;
		const std::string expected = "Error: Invalid .TXT file pixel count (" + std::to_string(size / 2) + "), needs to be 128x128.";
		EXPECT_NE(std::string::npos, errors.find(expected)) << errors;
	}
}
