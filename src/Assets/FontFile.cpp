#include <algorithm>

#include "ByteReader.h"
#include "FontFile.h"
#include "vfs/Manager.h"

// Layout:
//   0  u8 character height h
//   1  94 bytes not read
//  95  h little-endian u16 rows for each of the characters 33 to 127 in order; bit 15 is the leftmost
//      pixel. The space (32) has no rows: it is blank and as wide as character 33.

namespace
{
	constexpr int ROWS_OFFSET = 95;
	constexpr int STORED_GLYPH_COUNT = FontFile::GLYPH_COUNT - 1;

	struct GlyphRecord
	{
		uint16_t rows[FontFile::MAX_ROWS];
		int width, height;
	};
}

FontFile::FontFile()
{
	this->characterHeight = 0;
}

bool FontFile::init(const char *filename)
{
	Buffer<std::byte> bytes;
	if (!VFS::Manager::get().read(filename, &bytes))
	{
		DebugLogErrorFormat("Could not read \"%s\".", filename);
		return false;
	}

	return this->initFromBytes(filename, bytes);
}

bool FontFile::initFromBytes(const char *filename, Span<const std::byte> bytes)
{
	ByteReader reader(bytes);
	const int height = reader.readU8();
	if (reader.hasFailed())
	{
		DebugLogErrorFormat("\"%s\" is empty.", filename);
		return false;
	}

	// Glyph rows live in a fixed table of 16; the 17th row of a taller font has no place in it.
	if (height > MAX_ROWS)
	{
		DebugCrashFormat("Index '%d' out of bounds.", MAX_ROWS);
	}

	const int needed = ROWS_OFFSET + (2 * height * STORED_GLYPH_COUNT);
	if (bytes.getCount() < needed)
	{
		DebugLogErrorFormat("\"%s\" has %d bytes, needs %d for glyphs %d rows high.", filename, bytes.getCount(), needed, height);
		return false;
	}

	GlyphRecord records[GLYPH_COUNT] = {};
	reader.seek(ROWS_OFFSET);
	for (int c = 1; c < GLYPH_COUNT; c++)
	{
		GlyphRecord &record = records[c];
		record.height = height;
		if (height == 0)
		{
			record.width = 1;
			continue;
		}

		int inkBits = 0;
		for (int r = 0; r < height; r++)
		{
			record.rows[r] = reader.readU16();
			inkBits |= record.rows[r];
		}

		// The ink width is one past the rightmost inked column; a blank spacing column follows.
		int inkWidth = 0;
		for (int k = 16; k >= 1; k--)
		{
			if ((inkBits & (1 << (16 - k))) != 0)
			{
				inkWidth = k;
				break;
			}
		}

		record.width = inkWidth + 1;
	}

	DebugAssert(!reader.hasFailed());
	records[0].width = records[1].width;
	records[0].height = height;

	for (int i = 0; i < GLYPH_COUNT; i++)
	{
		const GlyphRecord &record = records[i];
		Buffer2D<uint8_t> &glyph = this->glyphs[i];
		glyph.init(record.width, record.height);
		for (int y = 0; y < record.height; y++)
		{
			for (int x = 0; x < record.width; x++)
			{
				const bool isInk = (x < 16) && (((record.rows[y] >> (15 - x)) & 1) != 0);
				glyph.set(x, y, isInk ? 1 : 0);
			}
		}
	}

	this->characterHeight = height;
	return true;
}

int FontFile::getCharacterHeight() const
{
	return this->characterHeight;
}

Span2D<const uint8_t> FontFile::getGlyph(int index) const
{
	DebugAssertIndex(index, GLYPH_COUNT);
	return Span2D<const uint8_t>(this->glyphs[index]);
}
