#include <cstdint>
#include <cstring>
#include <vector>

#include "gtest/gtest.h"

#include "Assets/TextureBuilder.h"

TEST(TextureBuilderTest, KindsAndTexelLayout)
{
	TextureBuilder builder;
	const std::vector<uint8_t> big(5 * 4, 0xAA);
	builder.initPaletted(5, 4, big.data());

	// A second init replaces the texels; the buffer is exactly width x height.
	const std::vector<uint8_t> paletted = { 1, 2, 3, 4, 5, 6 };
	builder.initPaletted(3, 2, paletted.data());
	EXPECT_EQ(1, builder.getBytesPerTexel());
	EXPECT_EQ(6, builder.getTexels().getCount());
	EXPECT_EQ(6, builder.getTexels8().get(2, 1));
	EXPECT_EQ(4, builder.getTexels8().get(0, 1));

	const std::vector<uint16_t> high = { 0x1234, 0xABCD, 0x0001, 0xFFFF };
	builder.initHighColor(2, 2, high.data());
	EXPECT_EQ(2, builder.getBytesPerTexel());
	EXPECT_EQ(8, builder.getTexels().getCount());
	EXPECT_EQ(0xABCD, builder.getTexels16().get(1, 0));
	EXPECT_EQ(0x0001, builder.getTexels16().get(0, 1));

	const std::vector<uint32_t> trueColor = { 0xFF332211, 0x80665544 };
	builder.initTrueColor(2, 1, trueColor.data());
	EXPECT_EQ(4, builder.getBytesPerTexel());
	EXPECT_EQ(8, builder.getTexels().getCount());
	const uint32_t second = trueColor[1];
	EXPECT_EQ(0, std::memcmp(builder.getTexels().get() + 4, &second, 4)); // Machine byte order, unchanged.

	TextureBuilder empty;
	empty.initPaletted(0, 0, nullptr);
	EXPECT_EQ(0, empty.getTexels().getCount());
	EXPECT_EQ(1, empty.getBytesPerTexel());
}

TEST(TextureBuilderTest, ViewOfTheWrongKindIsFatal)
{
	Debug::setMessageBoxEnabled(false);
	const std::vector<uint8_t> texels(4, 0);
	TextureBuilder paletted;
	paletted.initPaletted(2, 2, texels.data());
	EXPECT_EXIT(paletted.getTexels16(), testing::ExitedWithCode(1), "Assertion failed: this->bytesPerTexel == 2");

	const std::vector<uint16_t> high(4, 0);
	TextureBuilder highColor;
	highColor.initHighColor(2, 2, high.data());
	EXPECT_EXIT(highColor.getTexels8(), testing::ExitedWithCode(1), "Assertion failed: this->bytesPerTexel == 1");

	const std::vector<uint32_t> full(4, 0);
	TextureBuilder trueColor;
	trueColor.initTrueColor(2, 2, full.data());
	EXPECT_EXIT(trueColor.getTexels8(), testing::ExitedWithCode(1), "Assertion failed: this->bytesPerTexel == 1");
}
