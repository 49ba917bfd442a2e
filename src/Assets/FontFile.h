#ifndef FONT_FILE_H
#define FONT_FILE_H

#include <cstddef>
#include <cstdint>

#include "utilities/Buffer2D.h"
#include "utilities/Span.h"
#include "utilities/Span2D.h"

// A bitmap font .DAT file: 96 glyphs (character codes 32 to 127) of one height, one byte per pixel (1 ink,
// 0 background). Each glyph is as wide as its ink plus one blank column for spacing.
class FontFile
{
public:
	static constexpr int GLYPH_COUNT = 96;
	static constexpr int MAX_ROWS = 16; // Rows are 16-bit words, so glyphs are at most 16 pixels of ink wide too.
private:
	Buffer2D<uint8_t> glyphs[GLYPH_COUNT];
	int characterHeight;
public:
	FontFile();

	bool init(const char *filename);

	// As init() on the file's bytes, read by the caller. A height above 16 ends the program.
	bool initFromBytes(const char *filename, Span<const std::byte> bytes);

	int getCharacterHeight() const;

	// Glyph of character code 32 + index.
	Span2D<const uint8_t> getGlyph(int index) const;
};

#endif
