#ifndef TESTKIT_SYNTHETIC_FONTS_H
#define TESTKIT_SYNTHETIC_FONTS_H

#include <map>
#include <string>

namespace TestKit
{
	// The nine fonts of a synthetic installation, each as tall as the original's, for which the layouts are made:
	// FONT_A 11 pixels, DOVRAFNT 9, FONT_B 6, FONT_C 14, CHARFNT 8, FONT_D 7, FONT4 7, FONT_S 5 and TEENYFNT 8. Their
	// glyphs are as wide as a proportional font's letters, so that texts fit the layouts' columns as the original's
	// do: "i", "l" and the marks of punctuation narrow, most letters 4 or 5 pixels with the blank column after each,
	// "M" and "W" 6, every digit 4 (so that right-aligned numbers line up). The space is as wide as "!", 3 pixels.
	// Every glyph inks its top and bottom rows across its width, so a line's ink spans the font's height; in
	// between it shows its place among the characters of its width in bits, so that no two characters look alike.
	namespace SyntheticFonts
	{
		// Every font file by its name.
		std::map<std::string, std::string> writeFiles();
	} // namespace SyntheticFonts
} // namespace TestKit

#endif
