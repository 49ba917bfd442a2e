#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "ByteFile.h"
#include "FontWriter.h"
#include "SyntheticFonts.h"

#include "UI/DovraFontName.h"

namespace TestKit
{
	namespace
	{
		constexpr unsigned char FIRST_STORED = 33;

		// The pixels of ink across a character; a blank column follows each glyph. The space (not stored) is as wide as "!".
		int getInkWidth(unsigned char character)
		{
			if (std::strchr("il.,:;'|", character) != nullptr)
			{
				return 1;
			}

			if (std::strchr("!jt()[]`", character) != nullptr)
			{
				return 2; // "!" keeps a blank column before its stroke.
			}

			if (std::strchr("MWmw#%@", character) != nullptr)
			{
				return 5;
			}

			if ((std::strchr("&_~", character) != nullptr) || ((character >= 'A') && (character <= 'Z') && (character != 'I')))
			{
				return 4;
			}

			return 3;
		}

		// The character's place among the stored characters of its ink width, which tells it from them.
		int getIndexInWidth(unsigned char character)
		{
			int index = 0;
			for (unsigned char other = FIRST_STORED; other < character; other++)
			{
				index += (getInkWidth(other) == getInkWidth(character)) ? 1 : 0;
			}

			return index;
		}

		// Rows of one glyph, bit 15 the leftmost pixel.
		std::vector<uint16_t> makeGlyphRows(unsigned char character, int height)
		{
			const int width = getInkWidth(character);
			const int index = getIndexInWidth(character);
			const uint16_t full = static_cast<uint16_t>(0xFFFF << (16 - width));
			std::vector<uint16_t> rows;
			for (int row = 0; row < height; row++)
			{
				const bool isEdge = (row == 0) || (row == (height - 1));
				if (character == '!')
				{
					// A stroke in the second column, broken above the dot.
					rows.push_back((row == (height - 2)) ? 0 : 0x4000);
				}
				else if (isEdge)
				{
					rows.push_back(full);
				}
				else
				{
					// The index's bits, a row's width of them at a time, again every three rows: three rows hold more bits
					// than any width's characters need, and the smallest font has three rows between its edges.
					const int bits = (index >> (((row - 1) % 3) * width)) & ((1 << width) - 1);
					rows.push_back(static_cast<uint16_t>(bits << (16 - width)));
				}
			}

			return rows;
		}
	} // namespace

	std::map<std::string, std::string> SyntheticFonts::writeFiles()
	{
		std::map<std::string, std::string> files;
		const std::pair<const char *, int> fonts[] = {
			{ DovraFontName::A, 11 },   { DovraFontName::Dovra, 9 }, { DovraFontName::B, 6 },
			{ DovraFontName::C, 14 },   { DovraFontName::Char, 8 },  { DovraFontName::D, 7 },
			{ DovraFontName::Four, 7 }, { DovraFontName::S, 5 },     { DovraFontName::Teeny, 8 }
		};
		for (const auto &[fontName, height] : fonts)
		{
			std::vector<std::vector<uint16_t>> glyphs;
			for (int glyph = 0; glyph < FontWriter::STORED_GLYPH_COUNT; glyph++)
			{
				glyphs.push_back(makeGlyphRows(static_cast<unsigned char>(FIRST_STORED + glyph), height));
			}

			files[fontName] = asString(FontWriter::write(height, glyphs));
		}

		return files;
	}
} // namespace TestKit
