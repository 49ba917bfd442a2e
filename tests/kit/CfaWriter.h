#ifndef CFA_WRITER_H
#define CFA_WRITER_H

#include <cstdint>
#include <vector>

namespace TestKit
{
	// Writes .CFA animations: the 76-byte header, the lookup table and the packed rows of every frame,
	// RLE compressed together.
	class CfaWriter
	{
	public:
		struct Animation
		{
			int width = 0;
			int height = 0;
			int xOffset = 0;
			int yOffset = 0;
			int bitsPerPixel = 8;
			std::vector<uint8_t> lookup; // Palette index of each packed value (2^bitsPerPixel below 8 bits).
			std::vector<std::vector<uint8_t>> frames; // width x height packed values (palette indices at 8 bits).
		};

		// The values of one row as a bit string, `bitsPerPixel` bits each, most significant bit first, padded
		// with zero bits to whole bytes.
		static std::vector<uint8_t> packRow(const std::vector<uint8_t> &values, int bitsPerPixel);

		static std::vector<uint8_t> write(const Animation &animation);
	};
}

#endif
