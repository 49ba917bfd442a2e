#ifndef FONT_WRITER_H
#define FONT_WRITER_H

#include <cstdint>
#include <vector>

namespace TestKit
{
	// Writes bitmap font .DAT files: the height byte, 94 unused bytes, then `height` little-endian row words
	// for each of the characters 33 to 127 (bit 15 the leftmost pixel).
	class FontWriter
	{
	public:
		static constexpr int STORED_GLYPH_COUNT = 95;

		// `glyphRows` holds 95 glyphs of `height` words each.
		static std::vector<uint8_t> write(int height, const std::vector<std::vector<uint16_t>> &glyphRows);
	};
}

#endif
