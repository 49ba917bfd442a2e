#include <stdexcept>

#include "FontWriter.h"

namespace TestKit
{
	std::vector<uint8_t> FontWriter::write(int height, const std::vector<std::vector<uint16_t>> &glyphRows)
	{
		if ((height < 0) || (height > 255) || (glyphRows.size() != STORED_GLYPH_COUNT))
		{
			throw std::invalid_argument("A font file has a height byte and 95 glyphs.");
		}

		std::vector<uint8_t> bytes(95, 0);
		bytes[0] = static_cast<uint8_t>(height);
		for (const std::vector<uint16_t> &rows : glyphRows)
		{
			if (rows.size() != static_cast<size_t>(height))
			{
				throw std::invalid_argument("Every glyph has one word per row.");
			}

			for (const uint16_t row : rows)
			{
				bytes.push_back(static_cast<uint8_t>(row & 0xFF));
				bytes.push_back(static_cast<uint8_t>(row >> 8));
			}
		}

		return bytes;
	}
}
