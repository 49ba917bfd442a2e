#ifndef FONT_LIBRARY_H
#define FONT_LIBRARY_H

#include <vector>

#include "FontDefinition.h"
#include "utilities/Singleton.h"

// The original game's fonts; a font's position is its definition index. The process-wide one is
// Singleton<FontLibrary>::getInstance(), filled once at start-up and read-only afterwards.
class FontLibrary
{
private:
	std::vector<FontDefinition> definitions;
public:
	// Reads the fonts of DovraFontName::FontPtrs in order through the virtual file system. Stops at the
	// first font that can't be read (after its warnings) and returns false.
	bool init();

	// As init() with other file names, in that order.
	bool init(const char *const *filenames, int count);

	// Appends a font made elsewhere (tools that draw without the game's font files).
	void add(FontDefinition &&definition);

	int getCount() const;

	// Case-insensitive name match, first in order; false for a null or empty name.
	bool tryGetDefinitionIndex(const char *name, int *outIndex) const;

	// An index outside the list is fatal.
	const FontDefinition &getDefinition(int index) const;

	void clear();
};

#endif
