#include <bit>
#include <cstdint>
#include <cstring>

#include "gtest/gtest.h"

#include "Math/Color.h"

TEST(Color, LittleEndianWordHasAlphaOnTop)
{
	const Color color(0x11, 0x22, 0x33, 0x44);
	EXPECT_EQ(color.toBits(), 0x44332211u);
	EXPECT_EQ(Color::fromBits(0x44332211u), color);

	const unsigned char *bytes = reinterpret_cast<const unsigned char *>(&color);
	EXPECT_EQ(bytes[0], 0x11);
	EXPECT_EQ(bytes[3], 0x44);

	if constexpr (std::endian::native == std::endian::little)
	{
		uint32_t word;
		std::memcpy(&word, &color, sizeof(word));
		EXPECT_EQ(word, color.toBits());
	}

	EXPECT_EQ(Color(1, 2, 3).a, 255);
}
