#ifndef FONT_DEFINITION_H
#define FONT_DEFINITION_H

#include <string>
#include <unordered_map>

#include "utilities/Buffer.h"
#include "utilities/Buffer2D.h"

class FontFile;

// One bitmap font: a glyph per character code 32 to 127 (glyph ID = code - 32), all of one height.
class FontDefinition
{
private:
	Buffer<Buffer2D<bool>> characters;
	std::unordered_map<std::string, int> charLookup;
	int byteCharIDs[128]; // The look-up's answer for each one-byte character, -1 where it has none.
	std::string name;
	int characterHeight;
public:
	FontDefinition();

	// Copies the glyphs of a read font file. Characters that get no look-up string are warned about and
	// stay unmapped.
	bool init(const FontFile &fontFile, const char *filename);

	const std::string &getName() const;
	int getCharacterHeight() const;
	int getCharacterCount() const;

	// One UTF-8 character; false when it has no glyph (warned when it can't be looked up at all).
	bool tryGetCharacterID(const char *character, int *outID) const;

	// Glyph ID of one byte, -1 when the byte has no glyph. The fast path for measuring and drawing.
	int getCharacterIdOfByte(unsigned char byte) const;

	// An ID at or above the glyph count is fatal.
	const Buffer2D<bool> &getCharacter(int id) const;

	// The look-up string of a UTF-8 character; false, with a warning, for an empty or multi-byte one.
	static bool tryMakeCharLookupString(const char *character, std::string *outString);
};

#endif
