#ifndef IMG_WRITER_H
#define IMG_WRITER_H

#include <cstdint>
#include <optional>
#include <vector>

namespace TestKit
{
	// Writes .IMG and .MNU files: a 12-byte header, the pixels raw (0), type 04 (4) or type 08 (8)
	// compressed, and optionally a 768-byte palette of 6-bit components.
	class ImgWriter
	{
	public:
		struct Image
		{
			int xOffset = 0;
			int yOffset = 0;
			int width = 0;
			int height = 0;
			int compression = 0;
			std::vector<uint8_t> pixels; // width x height, row-major.
			std::optional<std::vector<uint8_t>> palette; // 768 bytes: red, green, blue per entry.
		};

		static std::vector<uint8_t> write(const Image &image);

		// An uncompressed image of one palette index throughout, as the kit's stand-in flats are.
		static std::vector<uint8_t> writeSolid(int width, int height, uint8_t paletteIndex);

		// A headerless image is its pixels alone.
		static std::vector<uint8_t> writeHeaderless(const std::vector<uint8_t> &pixels);
	};
}

#endif
