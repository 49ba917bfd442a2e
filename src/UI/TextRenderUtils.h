#ifndef TEXT_RENDER_UTILS_H
#define TEXT_RENDER_UTILS_H

#include <cstdint>
#include <string_view>
#include <vector>

#include "TextRenderShadowInfo.h"
#include "TextRenderTextureGenInfo.h"
#include "Assets/Palette.h"
#include "utilities/Buffer2D.h"
#include "utilities/Span2D.h"

class FontDefinition;

// Measuring and drawing text in the original fonts. Lines hold no line breaks. Within a line, a tab
// followed by one byte switches the text colour from the byte after that one on; neither byte is drawn
// or measured. Texels are 32-bit colours (Color::toBits).
namespace TextRenderUtils
{
	// One glyph ID per byte, -1 for bytes without one (including colour codes and the tab before them).
	std::vector<int> getLineFontCharIDs(std::string_view line, const FontDefinition &font);

	// Sum of the glyph widths, plus |shadow x offset| with a shadow.
	int getLinePixelWidth(std::string_view line, const FontDefinition &font, const TextRenderShadowInfo *shadow);

	// The widest line and the height of all lines (split at '\n'; empty lines count) with the spacing
	// between them and |shadow y offset|.
	TextRenderTextureGenInfo makeTextureGenInfo(std::string_view text, const FontDefinition &font, const TextRenderShadowInfo *shadow,
		int lineSpacing);

	// Writes the colour where the glyph is set; texels outside the span are dropped, others stay.
	void drawChar(const Buffer2D<bool> &glyph, int x, int y, const Color &color, Span2D<uint32_t> texels);

	// Draws the line with its (and its shadow's) top-left at or right/below (x, y). Colour codes index
	// the table, or give magenta without one.
	void drawTextLine(std::string_view line, const FontDefinition &font, int x, int y, const Color &textColor, const Palette *colorTable,
		const TextRenderShadowInfo *shadow, Span2D<uint32_t> texels);
}

#endif
